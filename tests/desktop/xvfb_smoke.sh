#!/usr/bin/env bash
# Smoke test of Lumbrel_d on a virtual X display: the sample game is linked
# into a fresh folder and played there; the window must come up with an
# 800 x 600 client area, show more than one colour, answer a click, and close
# on SIGTERM with exit code 0 after saving its files. Exit code 77 (skipped)
# when the X tools are not installed.
#   xvfb_smoke.sh PLAYER LINKER SAMPLE_FOLDER
set -uo pipefail
PLAYER=$(realpath "$1") LINKER=$(realpath "$2") SAMPLE=$(realpath "$3")

for tool in Xvfb xdotool xwininfo import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

WORK=$(mktemp -d)
XVFB_PID= PLAYER_PID=
cleanup() {
  [[ -n $PLAYER_PID ]] && kill -KILL "$PLAYER_PID" 2>/dev/null
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  [[ -n ${DISPLAY:-} ]] && xwininfo -root -tree 2>&1 | grep -E "^ +0x" | head -5
  echo "FAIL: $*"
  [[ -f $WORK/player.err ]] && sed 's/^/player: /' "$WORK/player.err" | tail -20
  exit 1
}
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
# Polls a condition for at most $1 tenths of a second.
wait_for() {
  local tries=$1
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    answer_boxes
    sleep 0.1
  done
  return 1
}

cp "$SAMPLE"/*.obj "$SAMPLE"/link.mak "$WORK"/ || fail "no sample objects in $SAMPLE"
# The pictures and sounds, read from the working folder.
cp "$SAMPLE"/*.png "$SAMPLE"/*.wav "$WORK"/ 2>/dev/null
(cd "$WORK" && "$LINKER" link.mak </dev/null >/dev/null 2>&1)
[[ -f $WORK/scenario.dat ]] || fail "the linker wrote no scenario.dat"

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.err" &
XVFB_PID=$!
wait_for 300 test -s "$WORK/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

(cd "$WORK" && exec "$PLAYER") 2>"$WORK/player.err" &
PLAYER_PID=$!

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

kill -TERM "$PLAYER_PID"
wait "$PLAYER_PID"
status=$?
PLAYER_PID=
((status == 0)) || fail "exit code $status after SIGTERM"
for file in global.dat kidoku.dat env.dat CmdList.log; do
  [[ -f $WORK/$file ]] || fail "$file was not written"
done
echo "ok: window 800x600, $(colours now.png) colours, click answered, closed and saved"
