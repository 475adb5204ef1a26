#!/usr/bin/env bash
# Alt+F4 on a virtual X display without a window manager, where the keys
# reach the player's window itself: it asks "終了しますか？" as the close box
# does; No keeps the player running, Yes ends it with exit code 0 after
# saving its files. Exit code 77 (skipped) when the X tools are not
# installed.
#   xvfb_alt_f4.sh PLAYER LINKER SAMPLE_FOLDER TITLE
set -uo pipefail
source "$(dirname "$0")/xvfb_game.sh"
source "$(dirname "$0")/sample_screen.sh"

TITLE=$4
xvfb_game_start "$1" "$2" "$3"
# The debug player reports the plug-in it loads in boxes at start-up.
startup_boxes='^(メッセージ|警告！|エラー！)'
ANSWER_BOXES=$startup_boxes
question='^確認$'

window=
shows_window() {
  window=$(timeout 20 xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | tail -n1)
  [[ -n $window ]]
}
shot() { timeout 20 import -window "$window" "$WORK/$1" 2>/dev/null; }
click() { click_window "$window" 1 400 300; }
ask() {
  timeout 20 xdotool key --window "$window" alt+F4
  expect_within 120 "the question after Alt+F4" has_box "$question"
  box=$(windows_named "$question" | head -n1)
}

forget_saved_files
player_start
expect_within 240 "a window named $TITLE" shows_window
# The game runs once Mina is seen; the keys then reach the game's window.
click_to_mina click shot
ask
timeout 20 xdotool key --window "$box" Escape
expect_within 120 "the question to go after No" no_box "$question"
# A player that No ended would draw no more frames.
frames_pass "$window" 3
player_runs || fail "the player ended after No"
ask
timeout 20 xdotool key --window "$box" Return
player_exit_within 120
((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after Yes"
expect_saved_files
no_player_left
PLAYER_PID=
echo "ok: Alt+F4 asked, No kept $TITLE running, Yes closed it and saved"
