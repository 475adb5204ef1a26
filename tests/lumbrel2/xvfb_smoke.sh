#!/usr/bin/env bash
# Smoke test of Lumbrel2 on a virtual X display: the sample game is linked
# into a fresh folder and played there; the window must come up with an
# 800 x 600 client area, show more than one colour and answer a click; Alt+F4
# asks before it closes: No keeps it running, Yes ends it with exit code 0
# after saving its files. Exit code 77 (skipped) when the X tools are not
# installed.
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
  echo "FAIL: $*"
  [[ -f $WORK/player.err ]] && sed 's/^/player: /' "$WORK/player.err" | tail -20
  exit 1
}
# Polls a condition for at most $1 tenths of a second.
wait_for() {
  local tries=$1
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

cp "$SAMPLE"/*.obj "$SAMPLE"/link.mak "$WORK"/ || fail "no sample objects in $SAMPLE"
# The pictures and sounds the game shows and plays.
cp "$SAMPLE"/*.png "$SAMPLE"/*.wav "$WORK"/ 2>/dev/null
(cd "$WORK" && "$LINKER" link.mak </dev/null >/dev/null 2>&1)
[[ -f $WORK/scenario.dat ]] || fail "the linker wrote no scenario.dat"

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.err" &
XVFB_PID=$!
wait_for 100 test -s "$WORK/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The single-instance lock of this run, apart from any other.
export XDG_RUNTIME_DIR=$WORK

(cd "$WORK" && exec "$PLAYER") 2>"$WORK/player.err" &
PLAYER_PID=$!

# The window may be made again once the device takes it, so it is looked
# up afresh until one answers with its size and shows the game.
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
echo "ok: window 800x600, $(colours now.png) colours, click answered, No kept it, Yes closed and saved"
