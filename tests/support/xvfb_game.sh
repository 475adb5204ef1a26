# Sourced by the players' smoke tests: links the sample game into a fresh
# folder, starts a virtual X display of its own and plays the game there.
# Exits 77 (skipped) when the X tools are not installed.
#   xvfb_game_start PLAYER LINKER SAMPLE_FOLDER   the folder and the display
#   player_start                 the player in a session of its own: PLAYER_PID
#   expect_within SECONDS WHAT COMMAND...   polls COMMAND; fails on time out
#   player_exit_within SECONDS   waits for the player's end: PLAYER_STATUS
#   no_player_left               nothing of the player's session runs on
#   wait_for TENTHS COMMAND...   polls COMMAND; false on time out
# Every wait is bounded, answers the boxes whose caption matches
# ANSWER_BOXES (an extended regex; empty: none) with their default button
# (a test may define answer_boxes itself), and on failure prints what it
# waited for, the window tree, what is left of the player's session and the
# player's standard error. XVFB_SCREEN sets another screen than 1024x768x24,
# BEFORE_PLAYER a function run once the display is up.

WORK= XVFB_PID= PLAYER_PID= PLAYER_STATUS= WAITING= ANSWER_BOXES= BEFORE_PLAYER=:

cleanup() {
  # The player's session leads its own group; its box helpers end with it.
  [[ -n $PLAYER_PID ]] && kill -KILL -- "-$PLAYER_PID" 2>/dev/null
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null
    for ((i = 0; i < 50; i++)); do kill -0 "$XVFB_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$XVFB_PID" 2>/dev/null
  fi
  [[ -n $WORK ]] && rm -rf "$WORK"
}
trap cleanup EXIT

# Top-level windows, one a line: id "name" geometry.
window_tree() { timeout 5 xwininfo -root -tree 2>/dev/null | grep -E '^ +0x'; }

# Processes of the player's session that still run (the dead aside).
session_left() {
  [[ -n $PLAYER_PID ]] || return 0
  ps -o pid=,stat=,args= -s "$PLAYER_PID" 2>/dev/null | awk '$2 !~ /^Z/'
}

fail() {
  echo "FAIL: $*"
  [[ -n $WAITING ]] && echo "waited for: $WAITING"
  if [[ -n ${DISPLAY:-} ]]; then
    echo "window tree of $DISPLAY:"
    window_tree | head -40
  fi
  if [[ -n ${XVFB_PID:-} ]]; then
    kill -0 "$XVFB_PID" 2>/dev/null || echo "Xvfb is no longer running"
    [[ -s $WORK/xvfb.err ]] && sed 's/^/Xvfb: /' "$WORK/xvfb.err" | tail -20
  fi
  if [[ -n $(session_left) ]]; then
    echo "the player's session:"
    session_left
  fi
  [[ -f $WORK/player.err ]] && sed 's/^/player: /' "$WORK/player.err" | tail -40
  exit 1
}

# Ids of the top-level windows whose name matches the extended regex $1.
windows_named() { window_tree | awk -v pattern="$1" '{ name = $0; sub(/^ +0x[0-9a-f]+ "/, "", name); sub(/".*/, "", name); if (name ~ pattern) print $1 }'; }

# Answers each box whose caption matches ANSWER_BOXES with its default
# button (Escape: No, Cancel, or the only OK).
answer_boxes() {
  [[ -n $ANSWER_BOXES ]] || return 0
  local box
  for box in $(windows_named "$ANSWER_BOXES"); do
    timeout 5 xdotool key --window "$box" Escape 2>/dev/null
  done
}

# Polls a command every tenth of a second for at most $1 seconds; on time
# out the test fails naming $2.
expect_within() {
  local seconds=$1 what=$2
  shift 2
  wait_for $((seconds * 10)) "$@" || { WAITING="$what (at most ${seconds} s)"; fail "time out"; }
}

# Polls a command every tenth of a second, $1 times at most; the caller
# fails on time out, and fail then names what was waited for.
wait_for() {
  local tries=$1
  shift
  WAITING="$* (at most $tries tenths of a second)"
  for ((i = 0; i < tries; i++)); do
    if "$@"; then
      WAITING=
      return 0
    fi
    answer_boxes
    sleep 0.1
  done
  return 1
}

player_runs() { kill -0 "$PLAYER_PID" 2>/dev/null; }

# Waits at most $1 seconds for the player's end and takes its exit code.
player_exit_within() {
  local started=$EPOCHREALTIME
  expect_within "$1" "the player's end" eval '! player_runs'
  wait "$PLAYER_PID"
  PLAYER_STATUS=$?
  PLAYER_ENDED_AFTER=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
}

no_player_left() { expect_within 10 "no process left of the player's session" eval '[[ -z $(session_left) ]]'; }

xvfb_game_start() {
  local player linker sample tool
  player=$(realpath "$1") linker=$(realpath "$2") sample=$(realpath "$3")
  for tool in Xvfb xdotool xwininfo import convert setsid; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
  PLAYER=$player

  WORK=$(mktemp -d)
  cp "$sample"/*.obj "$sample"/link.mak "$WORK"/ || fail "no sample objects in $sample"
  # The pictures and sounds, read from the working folder.
  cp "$sample"/*.png "$sample"/*.wav "$WORK"/ 2>/dev/null
  (cd "$WORK" && timeout 60 "$linker" link.mak </dev/null >/dev/null 2>&1)
  [[ -f $WORK/scenario.dat ]] || fail "the linker wrote no scenario.dat"

  # Xvfb picks a free display itself and writes its number. It must not
  # reset when its last client goes (a player that ended, a box helper): for
  # a moment after such a reset it refuses new connections, and the next
  # player would find no display.
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$WORK/display" 2>"$WORK/xvfb.err" &
  XVFB_PID=$!
  expect_within 30 "Xvfb's display number" test -s "$WORK/display"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  # Xvfb has no graphics card: the players draw through SDL's software
  # path. The GL driver would draw the same, but leaks from code it has
  # unloaded by the exit, which no leak suppression can name.
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  # The single-instance lock of this run, apart from any other player.
  export XDG_RUNTIME_DIR=$WORK
  $BEFORE_PLAYER
}

# Starts the player in the game folder, in a session of its own.
player_start() {
  PLAYER_STATUS=
  (cd "$WORK" && exec setsid "$PLAYER") 2>"$WORK/player.err" &
  PLAYER_PID=$!
  # setsid forks only from a group leader, which a job of a script is not.
  [[ $(ps -o sid= -p "$PLAYER_PID" 2>/dev/null | tr -d ' ') == "$PLAYER_PID" ]] ||
    expect_within 5 "the player's own session" eval '[[ $(ps -o sid= -p "$PLAYER_PID" | tr -d " ") == "$PLAYER_PID" ]]'
}

# Removes the files that a player writes on its way out.
forget_saved_files() { rm -f "$WORK"/global.dat "$WORK"/kidoku.dat "$WORK"/env.dat "$WORK"/*.log; }

expect_saved_files() {
  local file
  for file in global.dat kidoku.dat env.dat "$@"; do
    [[ -f $WORK/$file ]] || fail "$file was not written"
  done
}
