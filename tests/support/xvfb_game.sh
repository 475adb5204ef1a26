# shellcheck shell=bash
# Sourced by the players' window tests: links the sample game into a fresh
# folder, starts a virtual X display of its own and plays the game there.
# Exits 77 (skipped) when the X tools are not installed.
#   xvfb_game_start PLAYER LINKER SAMPLE_FOLDER   the folder and the display
#   player_start                 the player in a session of its own: PLAYER_PID
#   find_window TITLE            the player's window: WINDOW
#   shot FILE / colours FILE     its picture in the game folder / its colours
#   first_shot_coloured          a shot first.png of more than one colour
#   changed                      a new shot now.png differs from first.png
#   window_geometry / window_size   where it is "X,Y WxH" / its size "WxH"
#   wait_for TENTHS COMMAND...   polls COMMAND; false on time out
#   expect_within SECONDS WHAT COMMAND...   polls COMMAND; fails on time out
#   frames_pass WINDOW [COUNT]   waits until the player has drawn COUNT (1)
#                                whole frames in WINDOW after the call
#   within_frames WINDOW COUNT COMMAND...   polls COMMAND for the player's
#                                next COUNT frames; false if it never held
#   click_window WINDOW BUTTON [X Y]   a click a frame of the player sees:
#                                the pointer rests, the button is held, each
#                                for a frame (first moved to X Y of WINDOW)
#   player_exit_within SECONDS   waits for the player's end: PLAYER_STATUS
#   stop_player SIGNAL SECONDS [WHAT]   the signal ends it with exit code 0
#   stop_during_box SIGNAL REGEX WHAT   the same with a box up: the box goes,
#                                the session ends and the files are saved
#   kill_during_box REGEX WHAT   SIGKILL with a box up: the box goes with it
#   no_player_left               nothing of the player's session runs on
#   has_box / no_box REGEX       a window whose name matches is up / is not
# wait_for is the one wait: every other wait goes through it. Every half
# second of waiting it answers the boxes whose caption matches ANSWER_BOXES
# (an extended regex; empty: none) with their default button, so no wait
# can stall behind a box that comes late. Its limit is of time, not of
# rounds; on failure the test prints what it waited for, the window tree,
# what is left of the player's session and the player's standard error.
# Limits are for a machine several times slower than a busy developer's
# one: they only bound a failure.
# XVFB_SCREEN sets another screen than 1024x768x24, BEFORE_PLAYER a
# function run once the display is up.

WORK='' XVFB_PID='' PLAYER_PID='' PLAYER_STATUS='' WAITING='' ANSWER_BOXES='' BEFORE_PLAYER=:
XFRAMES='' FRAMES_WINDOW='' FRAMES_PID='' WINDOW=''

cleanup() {
  # The player's session leads its own group; its box helpers end with it.
  if [[ -n $PLAYER_PID ]]; then
    kill -KILL -- "-$PLAYER_PID" 2>/dev/null
    wait "$PLAYER_PID" 2>/dev/null
  fi
  [[ -n $FRAMES_PID ]] && kill "$FRAMES_PID" 2>/dev/null
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null
    for ((i = 0; i < 50; i++)); do kill -0 "$XVFB_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$XVFB_PID" 2>/dev/null
  fi
  [[ -n $WORK ]] && rm -rf "$WORK"
}
trap cleanup EXIT

# Microseconds of the clock.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# Top-level windows, one a line: id "name" geometry. False when the tree
# could not be read, so that no caller takes that for "no window".
window_tree() {
  local tree
  tree=$(timeout 20 xwininfo -root -tree 2>/dev/null) || return 1
  grep -E '^ +0x' <<<"$tree"
  return 0
}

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
  [[ -s $WORK/xframes.err ]] && sed 's/^/frames: /' "$WORK/xframes.err" | tail -5
  [[ -f $WORK/player.err ]] && sed 's/^/player: /' "$WORK/player.err" | tail -40
  exit 1
}

# Ids of the top-level windows whose name matches the extended regex $1;
# false when the tree could not be read.
windows_named() {
  local tree
  tree=$(window_tree) || return 1
  awk -v pattern="$1" '{ name = $0; sub(/^ +0x[0-9a-f]+ "/, "", name); sub(/".*/, "", name); if (name ~ pattern) print $1 }' \
    <<<"$tree"
}
has_box() { local ids; ids=$(windows_named "$1") && [[ -n $ids ]]; }
no_box() { local ids; ids=$(windows_named "$1") && [[ -z $ids ]]; }

# Answers each box whose caption matches ANSWER_BOXES with its default
# button (Escape: No, Cancel, or the only OK).
answer_boxes() {
  [[ -n $ANSWER_BOXES ]] || return 0
  local box
  for box in $(windows_named "$ANSWER_BOXES"); do
    timeout 10 xdotool key --window "$box" Escape 2>/dev/null
  done
  return 0
}

# Polls a command every tenth of a second until it holds or $1 tenths of a
# second have passed, answering boxes between the rounds; the caller fails
# on time out, and fail then names what was waited for.
wait_for() {
  local tenths=$1 deadline outer=$WAITING mine answered now
  shift
  answered=$(now_us)
  deadline=$((answered + tenths * 100000))
  mine="$* (at most $((tenths / 10)).$((tenths % 10)) s)"
  while :; do
    WAITING=$mine
    if "$@"; then
      # A wait inside another one's command leaves the outer one named.
      WAITING=$outer
      return 0
    fi
    # Reading the window tree is slow on a busy machine: a wait that is
    # over within half a second has no box to answer.
    now=$(now_us)
    if ((now - answered >= 500000)); then
      answer_boxes
      answered=$now
    fi
    if ((now >= deadline)); then
      WAITING=$mine
      return 1
    fi
    sleep 0.1
  done
}

# Polls a command for at most $1 seconds; on time out the test fails
# naming $2.
expect_within() {
  local seconds=$1 what=$2
  shift 2
  wait_for $((seconds * 10)) "$@" || { WAITING="$what (at most ${seconds} s)"; fail "time out"; }
}

# The frames drawn in the watched window since it was first watched.
frames_drawn() { stat -c %s "$WORK/frames" 2>/dev/null || echo 0; }

# Counts the frames of window $1 from now on (the counter of another window
# ends).
watch_frames() {
  [[ $1 == "$FRAMES_WINDOW" ]] && kill -0 "$FRAMES_PID" 2>/dev/null && return 0
  [[ -n $FRAMES_PID ]] && kill "$FRAMES_PID" 2>/dev/null
  : >"$WORK/frames"
  "$XFRAMES" "$1" >>"$WORK/frames" 2>>"$WORK/xframes.err" &
  FRAMES_PID=$! FRAMES_WINDOW=$1
}

# Waits until the player has drawn $2 (1) whole frames in window $1 after
# the call: the first drawing counted may have begun before, the second
# ends a frame that may have read its input before; only those after them
# saw all that came before the call. A player that draws no more fails the
# test.
frames_pass() {
  local window=$1 frames=${2:-1} from
  watch_frames "$window"
  from=$(frames_drawn)
  expect_within 60 "$frames frame(s) drawn in window $window" eval "(( \$(frames_drawn) >= $from + 2 + $frames ))"
}

# Polls a command until it holds or the player has drawn $2 more frames in
# window $1; false in the second case. A round that began after the last of
# the frames decides it, so a slow command cannot see too early a picture.
# Bounded by time only where the player draws no more.
within_frames() {
  local window=$1 frames=$2 from
  shift 2
  watch_frames "$window"
  from=$(frames_drawn)
  FRAMES_HELD='' FRAMES_OVER=$((from + 2 + frames))
  wait_for 1200 held_or_frames_over "$@" || fail "no more frames drawn in window $window"
  [[ -n $FRAMES_HELD ]]
}
held_or_frames_over() {
  local seen
  seen=$(frames_drawn)
  if "$@"; then
    FRAMES_HELD=1
    return 0
  fi
  ((seen >= FRAMES_OVER))
}

# A click that a frame of the player sees, whether the player reads the
# button's events or only its state once a frame: the pointer rests for a
# frame (first moved to X Y of the window when given), the button is held
# for a frame and let go for one.
click_window() {
  local window=$1 button=$2
  if (($# >= 4)); then
    timeout 10 xdotool mousemove --window "$window" "$3" "$4"
  fi
  frames_pass "$window"
  timeout 10 xdotool mousedown "$button"
  frames_pass "$window"
  timeout 10 xdotool mouseup "$button"
  frames_pass "$window"
}

# The player's window: the visible window named exactly $1. Should there be
# several (one going while the next comes), the topmost: xdotool lists them
# bottom to top.
find_window() {
  WINDOW=$(timeout 20 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1)
  [[ -n $WINDOW ]]
}

# The picture of the player's window, in the game folder as $1. import can
# hang on a window that is still being set up: it is bounded and the
# callers poll.
shot() { timeout 20 import -window "$WINDOW" "$WORK/$1" 2>/dev/null; }

# The number of colours in the picture $1 of the game folder.
colours() { convert "$WORK/$1" -format '%k' info: 2>/dev/null; }

# A shot first.png of more than one colour.
first_shot_coloured() { shot first.png && (($(colours first.png) > 1)); }

# A new shot, now.png, differs in its pixels from first.png.
changed() { shot now.png && ! cmp -s <(convert "$WORK/first.png" rgb:-) <(convert "$WORK/now.png" rgb:-); }

# Where the player's window is and its client area: "X,Y WxH".
window_geometry() {
  timeout 20 xwininfo -id "$WINDOW" 2>/dev/null |
    awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
         /Width:/ {w = $2} /Height:/ {h = $2} END {print x "," y " " w "x" h}'
}
window_size() {
  local geometry
  geometry=$(window_geometry)
  echo "${geometry#* }"
}

player_runs() { kill -0 "$PLAYER_PID" 2>/dev/null; }

# Waits at most $1 seconds for the player's end and takes its exit code.
player_exit_within() {
  local started=$EPOCHREALTIME
  expect_within "$1" "the player's end" eval '! player_runs'
  wait "$PLAYER_PID" 2>/dev/null
  PLAYER_STATUS=$?
  PLAYER_ENDED_AFTER=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
}

session_over() { [[ -z $(session_left) ]]; }
no_player_left() { expect_within 40 "no process left of the player's session" session_over; }

# Sends the player the signal $1 and waits at most $2 seconds for its end
# with exit code 0; $3, when given, names what was up, for the failure.
stop_player() {
  local signal=$1 seconds=$2 up=${3:+ with $3 up}
  kill "-$signal" "$PLAYER_PID"
  player_exit_within "$seconds"
  ((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after SIG$signal$up"
}

# Ends the player with the stop signal $1 while a box matching $2 ($3 names
# it) is up: exit code 0, the box gone, nothing of the session left, the
# files saved (how long it took is printed).
stop_during_box() {
  local signal=$1 caption=$2 what=$3
  stop_player "$signal" 60 "$what"
  expect_within 30 "$what to go" no_box "$caption"
  no_player_left
  expect_saved_files
  echo "SIG$signal with $what up: ended after $PLAYER_ENDED_AFTER s and saved"
}

# A player killed outright while a box matching $1 ($2 names it) is up
# takes the box with it.
kill_during_box() {
  local caption=$1 what=$2
  kill -KILL "$PLAYER_PID"
  player_exit_within 60
  expect_within 60 "$what of the killed player to go" no_box "$caption"
  no_player_left
}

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
  XFRAMES=$(dirname "$player")/tovrel_xframes
  if [[ ! -x $XFRAMES ]]; then
    echo "skipped: no $XFRAMES (it needs the X DAMAGE library, libxdamage-dev)"
    exit 77
  fi

  WORK=$(mktemp -d)
  cp "$sample"/*.obj "$sample"/link.mak "$WORK"/ || fail "no sample objects in $sample"
  # The pictures and sounds, read from the working folder.
  cp "$sample"/*.png "$sample"/*.wav "$WORK"/ 2>/dev/null
  (cd "$WORK" && timeout 240 "$linker" link.mak </dev/null >/dev/null 2>&1)
  [[ -f $WORK/scenario.dat ]] || fail "the linker wrote no scenario.dat"

  # Xvfb picks a free display itself and writes its number. It must not
  # reset when its last client goes (a player that ended, a box helper): for
  # a moment after such a reset it refuses new connections, and the next
  # player would find no display.
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$WORK/display" 2>"$WORK/xvfb.err" &
  XVFB_PID=$!
  expect_within 120 "Xvfb's display number" test -s "$WORK/display"
  DISPLAY=":$(head -n1 "$WORK/display")"
  export DISPLAY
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
  leads_own_session || expect_within 20 "the player's own session" leads_own_session
}
leads_own_session() { [[ $(ps -o sid= -p "$PLAYER_PID" 2>/dev/null | tr -d ' ') == "$PLAYER_PID" ]]; }

# Removes the files that a player writes on its way out.
forget_saved_files() { rm -f "$WORK"/global.dat "$WORK"/kidoku.dat "$WORK"/env.dat "$WORK"/*.log; }

# The files a player writes on its way out are there, with the further
# files named.
# shellcheck disable=SC2120 # the scripts that source this name further files
expect_saved_files() {
  local file
  for file in global.dat kidoku.dat env.dat "$@"; do
    [[ -f $WORK/$file ]] || fail "$file was not written"
  done
}
