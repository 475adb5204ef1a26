#!/usr/bin/env bash
# Smoke test of Lumbrel_d on a virtual X display: the sample game is linked
# into a fresh folder and played there. The window must come up with an
# 800 x 600 client area, show more than one colour, answer a click and,
# clicked on, show Mina without the key's green around her; a close asks
# "終了しますか？", and No keeps the game. A stop signal, with the question
# or a start-up box up, takes the box down and ends the player with exit
# code 0 after saving its files; a SIGKILL leaves no box behind. Exit code
# 77 (skipped) when the X tools are not installed.
#   xvfb_smoke.sh PLAYER LINKER SAMPLE_FOLDER [XCLOSE]
set -uo pipefail
# shellcheck source=../support/xvfb_game.sh
source "$(dirname "$0")/../support/xvfb_game.sh"
# shellcheck source=../support/sample_screen.sh
source "$(dirname "$0")/../support/sample_screen.sh"
xclose=${4:-}

xvfb_game_start "$1" "$2" "$3"
# The debug build reports the plug-in it loads in boxes at start-up.
startup_boxes='^メッセージ'
ANSWER_BOXES=$startup_boxes

# Play: the window, a picture, a click.
player_start
expect_within 240 "a window named Lumbrel" find_window Lumbrel
player_runs || fail "the player ended early"
size=$(window_size)
[[ $size == 800x600 ]] || fail "client area is $size, not 800x600"
expect_within 120 "a picture of more than one colour" first_shot_coloured
click_text
expect_within 120 "the picture to change after a click" changed
click_to_mina

if [[ -n $xclose ]]; then
  # A close asks; No keeps the game. A SIGTERM with the question up closes
  # as Yes would.
  expect_within 120 "the start-up boxes to be answered" no_box "$startup_boxes"
  "$xclose" "$WINDOW" || fail "the close request could not be sent"
  expect_within 120 "the question after a close" has_box "$QUESTION"
  ANSWER_BOXES=$QUESTION
  expect_within 120 "the question to go after No" no_box "$QUESTION"
  ANSWER_BOXES=$startup_boxes
  # A player that went on after No draws on; the second close proves it
  # still answers.
  frames_pass "$WINDOW" 2
  player_runs || fail "the player ended after No"
  "$xclose" "$WINDOW" || fail "the close request could not be sent"
  expect_within 120 "the question after a second close" has_box "$QUESTION"
  forget_saved_files
  stop_during_box TERM "$QUESTION" "the question"
  expect_saved_files CmdList.log
else
  stop_player TERM 120
  expect_saved_files CmdList.log
fi

# A stop signal while a start-up box is up.
for signal in TERM INT; do
  forget_saved_files
  ANSWER_BOXES=
  player_start
  expect_within 240 "a start-up box" has_box "$startup_boxes"
  stop_during_box "$signal" "$startup_boxes" "a start-up box"
done

# A player killed outright takes its box with it.
player_start
expect_within 240 "a start-up box" has_box "$startup_boxes"
kill_during_box "$startup_boxes" "the box"
PLAYER_PID=
echo "ok: window 800x600, $(colours now.png) colours, click answered, Mina keyed, boxes taken down by signals"
