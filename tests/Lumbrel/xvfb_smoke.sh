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
source "$(dirname "$0")/../support/xvfb_game.sh"
source "$(dirname "$0")/../support/sample_screen.sh"
xclose=${4:-}

xvfb_game_start "$1" "$2" "$3"
# The debug build reports the plug-in it loads in boxes at start-up.
startup_boxes='^メッセージ'
ANSWER_BOXES=$startup_boxes

window=
shows_window() {
  window=$(timeout 20 xdotool search --onlyvisible --name '^Lumbrel$' 2>/dev/null | head -n1)
  [[ -n $window ]]
}
# import can hang on a window that is still being set up: it is bounded and
# the callers poll.
shot() { timeout 20 import -window "$window" "$WORK/$1" 2>/dev/null; }
colours() { convert "$WORK/$1" -format '%k' info: 2>/dev/null; }
changed() { shot now.png && ! cmp -s <(convert "$WORK/first.png" rgb:-) <(convert "$WORK/now.png" rgb:-); }
click_text() { click_window "$window" 1 400 300; }

# Ends the player with a stop signal while the box $2 is up: exit code 0,
# the box gone, the files saved (how long it took is printed).
stop_during_box() {
  local signal=$1 caption=$2
  kill "-$signal" "$PLAYER_PID"
  player_exit_within 60
  ((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after SIG$signal with '$caption' up"
  expect_within 30 "the box '$caption' to go" no_box "$caption"
  no_player_left
  expect_saved_files
  echo "SIG$signal with '$caption' up: ended after $PLAYER_ENDED_AFTER s and saved"
}

# Play: the window, a picture, a click.
player_start
expect_within 240 "a window named Lumbrel" shows_window
player_runs || fail "the player ended early"
size=$(timeout 20 xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[[ $size == 800x600 ]] || fail "client area is $size, not 800x600"
expect_within 120 "a picture of more than one colour" eval 'shot first.png && (( $(colours first.png) > 1 ))'
click_text
expect_within 120 "the picture to change after a click" changed
click_to_mina click_text shot

if [[ -n $xclose ]]; then
  # A close asks; No keeps the game. A SIGTERM with the question up closes
  # as Yes would.
  expect_within 120 "the start-up boxes to be answered" no_box "$startup_boxes"
  "$xclose" "$window" || fail "the close request could not be sent"
  expect_within 120 "the question after a close" has_box '^確認$'
  ANSWER_BOXES='^確認$'
  expect_within 120 "the question to go after No" no_box '^確認$'
  ANSWER_BOXES=$startup_boxes
  # A player that went on after No draws on; the second close proves it
  # still answers.
  frames_pass "$window" 2
  player_runs || fail "the player ended after No"
  "$xclose" "$window" || fail "the close request could not be sent"
  expect_within 120 "the question after a second close" has_box '^確認$'
  forget_saved_files
  stop_during_box TERM '^確認$'
  expect_saved_files CmdList.log
else
  kill -TERM "$PLAYER_PID"
  player_exit_within 120
  ((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after SIGTERM"
  expect_saved_files CmdList.log
fi

# A stop signal while a start-up box is up.
for signal in TERM INT; do
  forget_saved_files
  ANSWER_BOXES=
  player_start
  expect_within 240 "a start-up box" has_box "$startup_boxes"
  stop_during_box "$signal" "$startup_boxes"
done

# A player killed outright takes its box with it.
player_start
expect_within 240 "a start-up box" has_box "$startup_boxes"
kill -KILL "$PLAYER_PID"
player_exit_within 60
expect_within 60 "the box of the killed player to go" no_box "$startup_boxes"
no_player_left
PLAYER_PID=
echo "ok: window 800x600, $(colours now.png) colours, click answered, Mina keyed, boxes taken down by signals"
