# Sourced by the players' smoke tests: links the sample game into a fresh
# folder, starts a virtual X display of its own and the player in that
# folder. Exits 77 (skipped) when the X tools are not installed.
#   xvfb_game_start PLAYER LINKER SAMPLE_FOLDER
# leaves WORK (the game folder), DISPLAY and PLAYER_PID set. A test may set
# POLL_HOOK to a function that wait_for runs between its tries, XVFB_SCREEN
# to another screen than 1024x768x24, and BEFORE_PLAYER to a function run
# once the display is up, before the player starts.

WORK= XVFB_PID= PLAYER_PID= POLL_HOOK=: BEFORE_PLAYER=:

cleanup() {
  [[ -n $PLAYER_PID ]] && kill -KILL "$PLAYER_PID" 2>/dev/null
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [[ -n $WORK ]] && rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  [[ -n ${DISPLAY:-} ]] && xwininfo -root -tree 2>&1 | grep -E "^ +0x" | head -5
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
    $POLL_HOOK
    sleep 0.1
  done
  return 1
}

xvfb_game_start() {
  local player linker sample tool
  player=$(realpath "$1") linker=$(realpath "$2") sample=$(realpath "$3")
  for tool in Xvfb xdotool xwininfo import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done

  WORK=$(mktemp -d)
  cp "$sample"/*.obj "$sample"/link.mak "$WORK"/ || fail "no sample objects in $sample"
  # The pictures and sounds, read from the working folder.
  cp "$sample"/*.png "$sample"/*.wav "$WORK"/ 2>/dev/null
  (cd "$WORK" && "$linker" link.mak </dev/null >/dev/null 2>&1)
  [[ -f $WORK/scenario.dat ]] || fail "the linker wrote no scenario.dat"

  # Xvfb picks a free display itself and writes its number.
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.err" &
  XVFB_PID=$!
  wait_for 300 test -s "$WORK/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  # The single-instance lock of this run, apart from any other player.
  export XDG_RUNTIME_DIR=$WORK
  $BEFORE_PLAYER

  (cd "$WORK" && exec "$player") 2>"$WORK/player.err" &
  PLAYER_PID=$!
}
