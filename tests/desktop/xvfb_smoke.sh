#!/usr/bin/env bash
# Smoke test of Lumbrel_d on a virtual X display: the sample game is linked
# into a fresh folder and played there; the window must come up with an
# 800 x 600 client area, show more than one colour, answer a click, and close
# on SIGTERM with exit code 0 after saving its files. Clicked on, it shows
# Mina without the key's green around her. Exit code 77 (skipped)
# when the X tools are not installed.
#   xvfb_smoke.sh PLAYER LINKER SAMPLE_FOLDER
set -uo pipefail
source "$(dirname "$0")/../support/xvfb_game.sh"
source "$(dirname "$0")/../support/sample_screen.sh"

# The debug build reports the plug-in it loads in message boxes: each is
# answered with its default button whenever one shows.
answer_boxes() {
  # Boxes are found by their caption in the window tree and answered with a
  # real click on their one button, centred at their foot.
  local w h x y
  xwininfo -root -tree 2>/dev/null | grep 'メッセージ' |
    sed -E 's/.* ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) .*/\1 \2 \3 \4/' |
    while read -r w h x y; do
      xdotool mousemove $((x + w / 2)) $((y + h - 26)) click 1 2>/dev/null
    done
}
POLL_HOOK=answer_boxes
xvfb_game_start "$@"

window=
for ((i = 0; i < 900; i++)); do
  answer_boxes
  window=$(xdotool search --onlyvisible --name '^Lumbrel$' 2>/dev/null | head -n1)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "no window named Lumbrel"
kill -0 "$PLAYER_PID" 2>/dev/null || fail "the player ended early"

size=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[[ $size == 800x600 ]] || fail "client area is $size, not 800x600"

# import can hang on a window that is still being set up: it is bounded and
# the callers poll.
shot() { timeout 5 import -window "$window" "$WORK/$1" 2>/dev/null; }
colours() { convert "$WORK/$1" -format '%k' info: 2>/dev/null; }
wait_for 300 eval 'shot first.png && (( $(colours first.png) > 1 ))' || fail "the window shows a single colour"

# A click on the text moves the game to its next message.
xdotool mousemove --window "$window" 400 300 click 1
changed() { shot now.png && ! cmp -s <(convert "$WORK/first.png" rgb:-) <(convert "$WORK/now.png" rgb:-); }
wait_for 300 changed || fail "the picture did not change after a click"

click_text() { xdotool mousemove --window "$window" 400 300 click 1; }
click_to_mina click_text shot

kill -TERM "$PLAYER_PID"
wait "$PLAYER_PID"
status=$?
PLAYER_PID=
((status == 0)) || fail "exit code $status after SIGTERM"
for file in global.dat kidoku.dat env.dat CmdList.log; do
  [[ -f $WORK/$file ]] || fail "$file was not written"
done
echo "ok: window 800x600, $(colours now.png) colours, click answered, Mina keyed, closed and saved"
