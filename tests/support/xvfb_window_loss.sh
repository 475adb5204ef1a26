#!/usr/bin/env bash
# A player whose window goes away under it, on a virtual X display without a
# window manager: another client destroys the window (xdotool windowclose),
# or the server cuts the player's connection (xkill -id). Either way the
# player ends as a close the user confirmed: exit code 0, no crash, no X
# error left to Xlib's own handlers, and global.dat, kidoku.dat and env.dat
# written (with any further FILE the player writes on its way out). Each way
# is tried RUNS times, the music playing. The player presents as it chooses
# itself, and must do so without loading OpenGL. Exit code 77 (skipped) when
# the X tools are not installed.
#   xvfb_window_loss.sh PLAYER LINKER SAMPLE_FOLDER TITLE RUNS [FILE...]
set -uo pipefail
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
# shellcheck source=sample_screen.sh
source "$(dirname "$0")/sample_screen.sh"

PLAYER_ARG=$1 LINKER_ARG=$2 SAMPLE_ARG=$3 TITLE=$4 RUNS=$5
shift 5
EXTRA_FILES=("$@")
if ! command -v xkill >/dev/null 2>&1; then
  echo "skipped: xkill is not installed"
  exit 77
fi
xvfb_game_start "$PLAYER_ARG" "$LINKER_ARG" "$SAMPLE_ARG"
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
# Only the start-up boxes of the debug player are expected; any box is answered.
ANSWER_BOXES='^(メッセージ|警告！|エラー！|終了|確認)'

shows_window() { find_window "$TITLE" && no_box "$ANSWER_BOXES"; }

# Mesa's libraries in the player: an OpenGL stack, a software one on Xvfb.
opengl_loaded() { grep -qE 'libGLX?[._]|libEGL|_dri\.so|libLLVM|swrast|llvmpipe' "/proc/$PLAYER_PID/maps"; }

# The player ignores SIGPIPE (signal 13: bit 12 of its mask of ignored
# signals). Xlib writes to a connection the server has cut, and the signal
# would end the player before the loss is seen; whether a write or a read
# meets the cut first is a race, so it is checked apart from the xkill.
ignores_sigpipe() {
  local mask
  mask=$(awk '/^SigIgn:/ {print $2}' "/proc/$PLAYER_PID/status" 2>/dev/null)
  [[ -n $mask ]] && (((16#$mask >> 12) & 1))
}

# The file $1 holds a player's file of the magic $2.
has_magic() { [[ $(head -c 4 "$WORK/$1" 2>/dev/null) == "$2" ]]; }
saved_files_whole() { has_magic global.dat .gsv && has_magic kidoku.dat .ksv && has_magic env.dat .env; }

lose_window() {
  local way=$1 run=$2
  forget_saved_files
  player_start
  expect_within 240 "a window named $TITLE, the start-up boxes answered" shows_window
  # A window is not cleared before its first frame, and what a box left on
  # it looks like a picture: the game runs once Mina is seen. The clicks
  # read on, so that the read-text list has something to keep.
  click_to_mina
  player_runs || fail "the player ended before its window was taken"
  opengl_loaded && fail "the player loaded OpenGL to present its frames"
  ignores_sigpipe || fail "the player does not ignore SIGPIPE: a write to a cut connection would end it"
  case $way in
    windowclose) timeout 20 xdotool windowclose "$WINDOW" ;;
    xkill) timeout 20 xkill -id "$WINDOW" >/dev/null ;;
  esac
  player_exit_within 120
  ((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after $way (run $run)"
  no_player_left
  expect_saved_files "${EXTRA_FILES[@]}"
  saved_files_whole || fail "a persistent file after $way is not whole (run $run)"
  if grep -qE 'X Error of failed request|XIO: +fatal' "$WORK/player.err"; then
    fail "an X error reached Xlib's own handler after $way (run $run)"
  fi
  echo "$way, run $run: ended after $PLAYER_ENDED_AFTER s with exit code 0 and saved"
}

for way in windowclose xkill; do
  for ((run = 1; run <= RUNS; run++)); do lose_window "$way" "$run"; done
done
PLAYER_PID=
echo "ok: $TITLE closed and saved after every lost window ($RUNS runs of windowclose and of xkill)"
