#!/usr/bin/env bash
# Smoke test of Lumbrel2 on a virtual X display: the sample game is linked
# into a fresh folder and played there. The window must come up with an
# 800 x 600 client area, show more than one colour, answer a click and show
# Mina without the key's green around her; Alt+F4 asks before it closes: No
# keeps it running, Yes ends it with exit code 0 after saving its files. A
# stop signal with the question up takes it down and ends the player as Yes
# does; a SIGKILL leaves no box behind.
# Exit code 77 (skipped) when the X tools are not installed.
#   xvfb_smoke.sh PLAYER LINKER SAMPLE_FOLDER
set -uo pipefail
source "$(dirname "$0")/../support/xvfb_game.sh"
source "$(dirname "$0")/../support/sample_screen.sh"
xvfb_game_start "$@"
# Nothing but the question is expected; any other box is answered.
ANSWER_BOXES='^(メッセージ|警告！|エラー！|終了)'

window= size=
# import can hang on a window that is still being set up: it is bounded and
# the callers poll.
shot() { timeout 20 import -window "$window" "$WORK/$1" 2>/dev/null; }
colours() { convert "$WORK/$1" -format '%k' info: 2>/dev/null; }
shows_game() {
  window=$(timeout 20 xdotool search --onlyvisible --name '^Lumbrel2$' 2>/dev/null | tail -n1)
  [[ -n $window ]] || return 1
  size=$(timeout 20 xwininfo -id "$window" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  [[ $size == 800x600 ]] && shot first.png && (($(colours first.png) > 1))
}
changed() { shot now.png && ! cmp -s <(convert "$WORK/first.png" rgb:-) <(convert "$WORK/now.png" rgb:-); }
# The player reads the button once a frame: a click is held for one.
click_text() { click_window "$window" 1 400 300; }

start_game() {
  forget_saved_files
  player_start
  expect_within 240 "a window named Lumbrel2 of 800x600 showing more than one colour" shows_game
  player_runs || fail "the player ended early"
}

start_game
# A click on the text moves the game to its next message.
click_text
expect_within 120 "the picture to change after a click" changed
click_to_mina click_text shot

# Alt+F4 asks "終了しますか？": No keeps the game, Yes closes it and saves.
alt_f4_no_then_yes

# A stop signal with the question up closes as Yes does.
for signal in TERM HUP; do
  start_game
  ask
  kill "-$signal" "$PLAYER_PID"
  player_exit_within 60
  ((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after SIG$signal with the question up"
  expect_within 30 "the question to go" no_box "$QUESTION"
  no_player_left
  expect_saved_files
  echo "SIG$signal with the question up: ended after $PLAYER_ENDED_AFTER s and saved"
done

# A player killed outright takes its question with it.
start_game
ask
kill -KILL "$PLAYER_PID"
player_exit_within 60
expect_within 60 "the question of the killed player to go" no_box "$QUESTION"
no_player_left
PLAYER_PID=
echo "ok: window 800x600, $(colours now.png) colours, click answered, Mina keyed, No kept it, Yes and stop signals closed and saved"
