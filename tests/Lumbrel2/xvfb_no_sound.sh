#!/usr/bin/env bash
# Lumbrel2 on a virtual X display of a machine without a sound device (SDL's
# audio driver is one that does not exist): the sample game plays as it does
# with sound. No box comes up; one line on standard error says there is no
# sound device; the music's feeder is woken again and again by the silent
# device as the music plays; the first pages are clicked through to Mina;
# Alt+F4 and Yes end it with exit code 0 and its files saved.
# Exit code 77 (skipped) when the X tools are not installed.
#   xvfb_no_sound.sh PLAYER LINKER SAMPLE_FOLDER
set -uo pipefail
# shellcheck source=../support/xvfb_game.sh
source "$(dirname "$0")/../support/xvfb_game.sh"
# shellcheck source=../support/sample_screen.sh
source "$(dirname "$0")/../support/sample_screen.sh"
xvfb_game_start "$@"
export SDL_AUDIODRIVER=no-such-driver
# No box is expected: none is answered, so that one shows.
ANSWER_BOXES=''
ERROR_BOX='^エラー！$'

# How often the player's thread named $1 gave up the processor to wait; -1
# while it has none.
thread_waits() {
  local task
  for task in /proc/"$PLAYER_PID"/task/*; do
    [[ $(cat "$task/comm" 2>/dev/null) == "$1" ]] || continue
    awk '/^voluntary_ctxt_switches:/ { print $2 }' "$task/status" 2>/dev/null
    return 0
  done
  echo -1
}
has_feeder() { FEEDER_WAITS=$(thread_waits 'bgm feeder') && ((FEEDER_WAITS >= 0)); }
# The feeder waits for the device's notifications, so it waits again and
# again only while the silent device's cursor moves on.
feeder_woken() { (($(thread_waits 'bgm feeder') >= FEEDER_WAITS + 3)); }
shows_game() { find_window Lumbrel2 && [[ $(window_size) == 800x600 ]] && first_shot_coloured; }
game_or_box() { shows_game || has_box "$ERROR_BOX"; }

forget_saved_files
player_start
expect_within 240 "a window named Lumbrel2 of 800x600 showing more than one colour" game_or_box
no_box "$ERROR_BOX" || fail "a box came up"
player_runs || fail "the player ended early"
expect_within 120 "the music's feeder" has_feeder
expect_within 120 "the music's feeder woken by the silent device" feeder_woken
(($(thread_waits 'silent sound') >= 0)) || fail "no silent device"

click_text
expect_within 120 "the picture to change after a click" changed
click_to_mina
no_box "$ERROR_BOX" || fail "a box came up"

ask
timeout 20 xdotool key --window "$box" Return
player_exit_within 120
((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after Yes"
expect_saved_files
no_player_left
notes=$(grep -c '^Lumbrel2: no sound device (.*): playing without sound$' "$WORK/player.err")
((notes == 1)) || fail "$notes lines saying there is no sound device"
! grep -q 'エラー！' "$WORK/player.err" || fail "an error on standard error"
PLAYER_PID=
echo "ok: no sound device, no box, the music fed on the silent device, Mina shown, closed and saved"
