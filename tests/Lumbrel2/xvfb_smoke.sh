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
# shellcheck source=../support/xvfb_game.sh
source "$(dirname "$0")/../support/xvfb_game.sh"
# shellcheck source=../support/sample_screen.sh
source "$(dirname "$0")/../support/sample_screen.sh"
xvfb_game_start "$@"
# Nothing but the question is expected; any other box is answered.
ANSWER_BOXES='^(メッセージ|警告！|エラー！|終了)'

shows_game() {
  find_window Lumbrel2 && [[ $(window_size) == 800x600 ]] && first_shot_coloured
}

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
click_to_mina

# Alt+F4 asks "終了しますか？": No keeps the game, Yes closes it and saves.
alt_f4_no_then_yes

# A stop signal with the question up closes as Yes does.
for signal in TERM HUP; do
  start_game
  ask
  stop_during_box "$signal" "$QUESTION" "the question"
done

# A player killed outright takes its question with it.
start_game
ask
kill_during_box "$QUESTION" "the question"
PLAYER_PID=
echo "ok: window 800x600, $(colours now.png) colours, click answered, Mina keyed, No kept it, Yes and stop signals closed and saved"
