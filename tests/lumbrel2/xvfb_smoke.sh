#!/usr/bin/env bash
# Smoke test of Lumbrel2 on a virtual X display: the sample game is linked
# into a fresh folder and played there; the window must come up with an
# 800 x 600 client area, show more than one colour, answer a click and show
# Mina without the key's green around her; Alt+F4
# asks before it closes: No keeps it running, Yes ends it with exit code 0
# after saving its files. Exit code 77 (skipped) when the X tools are not
# installed.
#   xvfb_smoke.sh PLAYER LINKER SAMPLE_FOLDER
set -uo pipefail
source "$(dirname "$0")/../support/xvfb_game.sh"
source "$(dirname "$0")/../support/sample_screen.sh"
xvfb_game_start "$@"

window= size=
# import can hang on a window that is still being set up: it is bounded and
# the callers poll.
shot() { timeout 5 import -window "$window" "$WORK/$1" 2>/dev/null; }
colours() { convert "$WORK/$1" -format '%k' info: 2>/dev/null; }
shows_game() {
  window=$(timeout 5 xdotool search --onlyvisible --name '^Lumbrel2$' 2>/dev/null | tail -n1)
  [[ -n $window ]] || return 1
  size=$(xwininfo -id "$window" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  [[ $size == 800x600 ]] && shot first.png && (($(colours first.png) > 1))
}
wait_for 300 shows_game || fail "no window named Lumbrel2 of 800x600 showing more than one colour (window '$window', size '$size')"
kill -0 "$PLAYER_PID" 2>/dev/null || fail "the player ended early"

# A click on the text moves the game to its next message. The button is
# read once a frame, so it is held long enough for a frame to see it.
xdotool mousemove --window "$window" 400 300 mousedown 1
sleep 0.5
xdotool mouseup 1
changed() { shot now.png && ! cmp -s <(convert "$WORK/first.png" rgb:-) <(convert "$WORK/now.png" rgb:-); }
wait_for 100 changed || fail "the picture did not change after a click"

click_text() {
  xdotool mousemove --window "$window" 400 300 mousedown 1
  sleep 0.3
  xdotool mouseup 1
}
click_to_mina click_text shot

# Alt+F4 asks "終了しますか？": No keeps the game, Yes closes it and saves.
question() { xwininfo -root -tree 2>/dev/null | awk '/"確認"/ {print $1; exit}'; }
ask_and_answer() {
  local key=$1 box=
  xdotool key --window "$window" alt+F4
  wait_for 100 eval 'box=$(question); [[ -n $box ]]' || fail "no question after Alt+F4"
  xdotool key --window "$box" "$key"
  wait_for 100 eval '[[ -z $(question) ]]' || fail "the question stayed after $key"
}
ask_and_answer Escape
sleep 0.5
kill -0 "$PLAYER_PID" 2>/dev/null || fail "the player ended after No"
ask_and_answer Return
wait_for 300 eval '! kill -0 "$PLAYER_PID" 2>/dev/null' || fail "the player did not end after Yes"
wait "$PLAYER_PID"
status=$?
PLAYER_PID=
((status == 0)) || fail "exit code $status after Yes"
for file in global.dat kidoku.dat env.dat; do
  [[ -f $WORK/$file ]] || fail "$file was not written"
done
echo "ok: window 800x600, $(colours now.png) colours, click answered, Mina keyed, No kept it, Yes closed and saved"
