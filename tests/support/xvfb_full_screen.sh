#!/usr/bin/env bash
# Full screen of a player on a virtual X display of another shape than the
# picture (1280 x 1024), with or without a window manager (openbox). From
# the settings scene: the window goes full screen and covers the display,
# the monitor keeps its size, the whole picture shows scaled with black bars,
# a click on "ウインドウ" (mapped into the scaled picture) brings the window
# back at its place; the pointer alone lights a menu button. A second start,
# with the flag saved in env.dat, is full screen at once and its settings
# are reached again. Exit code 77 (skipped) when the tools are not installed.
#   xvfb_full_screen.sh PLAYER LINKER SAMPLE_FOLDER TITLE none|openbox
set -uo pipefail
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"

TITLE=$4 WM=$5 WM_PID=''
if [[ $WM == openbox ]] && ! command -v openbox >/dev/null 2>&1; then
  echo "skipped: openbox is not installed"
  exit 77
fi
trap '[[ -n $WM_PID ]] && kill "$WM_PID" 2>/dev/null; cleanup' EXIT

start_wm() {
  [[ $WM == openbox ]] || return 0
  mkdir -p "$WORK/home"
  HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home XDG_CACHE_HOME=$WORK/home openbox >"$WORK/wm.err" 2>&1 &
  WM_PID=$!
  wait_for 1200 wm_runs || fail "openbox did not start: $(tail -n 5 "$WORK/wm.err")"
}
# A window manager has said on the root window that it runs.
wm_runs() { [[ $(timeout 20 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]]; }

# The debug build reports the plug-in it loads in message boxes.
ANSWER_BOXES='^メッセージ'
BEFORE_PLAYER=start_wm
XVFB_SCREEN=1280x1024x24
xvfb_game_start "$1" "$2" "$3"
player_start
SCREEN_W=1280 SCREEN_H=1024

windowed() { [[ $(window_size) == 800x600 ]]; }
covering() { [[ $(window_geometry) == "0,0 ${SCREEN_W}x${SCREEN_H}" ]]; }
screen_unchanged() { [[ $(timeout 20 xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}') == "${SCREEN_W}x${SCREEN_H}" ]]; }
# The window at the start: 800 x 600 with a picture; full screen at once
# at the second start.
shows_picture() { find_window "$TITLE" && windowed && picture first.png && (($(colours first.png) > 1)); }
starts_covering() { find_window "$TITLE" && covering; }
# Back where it was before full screen.
at_place() { [[ $(window_geometry) == "$place" ]]; }

# Where a picture pixel is on the screen in full screen: scaled to fill with
# its aspect kept, centred.
read -r SCALE OX OY < <(awk -v w=$SCREEN_W -v h=$SCREEN_H 'BEGIN {
  s = w / 800 < h / 600 ? w / 800 : h / 600
  printf "%s %d %d\n", s, (w - 800 * s) / 2, (h - 600 * s) / 2 }')
to_screen() { awk -v s="$SCALE" -v ox="$OX" -v oy="$OY" -v x="$1" -v y="$2" \
  'BEGIN { printf "%d %d\n", ox + x * s + s / 2, oy + y * s + s / 2 }'; }

# The picture as an 800 x 600 image: the window's own, or in full screen
# the scaled part of the screen brought back to its size. Bounded: import
# can hang on a window being set up.
picture() {
  if covering; then
    timeout 20 import -window root "$WORK/screen.png" 2>/dev/null &&
      convert "$WORK/screen.png" -crop "$(awk -v s="$SCALE" 'BEGIN { printf "%dx%d", 800 * s, 600 * s }')+$OX+$OY" \
        +repage -resize '800x600!' "$WORK/$1" 2>/dev/null
  else
    shot "$1"
  fi
}
# Normalised difference of two pictures, optionally of one region WxH+X+Y.
difference() {
  local a=$WORK/$1 b=$WORK/$2
  if [[ -n ${3:-} ]]; then
    convert "$a" -crop "$3" +repage "$WORK/a.png" && convert "$b" -crop "$3" +repage "$WORK/b.png"
    a=$WORK/a.png b=$WORK/b.png
  fi
  compare -metric RMSE "$a" "$b" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'
}
near() { awk -v d="$(difference "$@")" 'BEGIN { exit !(d != "" && d < 0.08) }'; }
apart() { awk -v d="$(difference "$@")" 'BEGIN { exit !(d != "" && d > 0.02) }'; }
# The brightness (0..255) of one pixel of a picture.
brightness() { convert "$WORK/$1" -crop "1x1+$2+$3" -format '%[fx:int(255*(r+g+b)/3)]' info: 2>/dev/null; }

# A click that a frame sees, after the pointer rested on the spot for one
# (the buttons answer a press on them once they know the pointer is there).
click_at() {  # X Y BUTTON, picture pixels
  if covering; then
    read -r sx sy < <(to_screen "$1" "$2")
    timeout 10 xdotool mousemove "$sx" "$sy"
    click_window "$WINDOW" "$3"
  else
    click_window "$WINDOW" "$3" "$1" "$2"
  fi
}
# Clicks until a condition holds, at most $1 times; each click has the
# player's next 120 frames to show its effect (a scene may fade in), so a
# slow player is not clicked again before it could answer.
click_until() {
  local tries=$1 x=$2 y=$3 button=$4 t
  shift 4
  for ((t = 0; t < tries; t++)); do
    click_at "$x" "$y" "$button"
    within_frames "$WINDOW" 120 "$@" && return 0
  done
  return 1
}
# The menu's first button has a white frame on black; the settings scene's
# "戻る" too. Checked on the window's own pixels.
menu_shown() { picture menu.png && (($(brightness menu.png 639 25) > 200 && $(brightness menu.png 645 25) < 40)); }
settings_shown() { picture settings.png && (($(brightness settings.png 619 510) > 200)) && \
  (($(brightness settings.png 639 25) < 200 || $(brightness settings.png 645 25) > 40)); }
# In full screen, against the pictures the window showed.
like() { picture now.png && near now.png "$@"; }
bars_black() {
  ((OY == 0 && OX == 0)) && return 0
  local bar
  if ((OY > 0)); then bar="${SCREEN_W}x${OY}+0+0"; else bar="${OX}x${SCREEN_H}+0+0"; fi
  (($(convert "$WORK/screen.png" -crop "$bar" +repage -format '%[fx:int(255*maxima)]' info: 2>/dev/null) < 8))
}

wait_for 2400 shows_picture ||
  fail "no window named $TITLE of 800x600 showing a picture (geometry '$(window_geometry)')"
place=$(window_geometry)
screen_unchanged || fail "the screen is not ${SCREEN_W}x${SCREEN_H} to begin with"

# The menu, then the pointer alone lights its settings button.
click_until 30 400 300 2 menu_shown || fail "the menu did not open"
timeout 10 xdotool mousemove --window "$WINDOW" 400 300
frames_pass "$WINDOW" 2
picture away.png
timeout 10 xdotool mousemove --window "$WINDOW" 715 165
wait_for 1200 eval 'picture over.png && apart over.png away.png 150x30+640+150' ||
  fail "a pointer move alone does not light the button under it (difference $(difference over.png away.png 150x30+640+150))"
click_until 10 715 165 1 settings_shown || fail "the settings did not open"

# Full screen shows the whole picture over the display, with black bars.
click_until 10 315 455 1 covering || fail "no full screen after フルスクリーン (geometry '$(window_geometry)')"
screen_unchanged || fail "the monitor's size changed"
wait_for 1200 like settings.png || fail "full screen does not show the whole picture (difference $(difference now.png settings.png))"
bars_black || fail "the bars beside the picture are not black"

# "ウインドウ" in the scaled picture brings the window back at its place.
click_until 10 145 455 1 windowed || fail "no window after ウインドウ (geometry '$(window_geometry)')"
wait_for 1200 at_place || fail "the window came back at $(window_geometry), not $place"
wait_for 1200 like settings.png || fail "the window does not show the settings again"

# Full screen again, then a close that saves it in env.dat.
click_until 10 315 455 1 covering || fail "no full screen the second time"
stop_player TERM 120
[[ -f $WORK/env.dat ]] || fail "env.dat was not written"

# The next start is full screen at once, and the settings are reached.
player_start
wait_for 2400 starts_covering || fail "the second start is not full screen (geometry '$(window_geometry)')"
click_until 30 400 300 2 eval 'like menu.png 170x260+630+0' || fail "the menu did not open in full screen"
click_until 10 715 165 1 eval 'like settings.png 320x30+410+440' || fail "the settings did not open in full screen"
bars_black || fail "the bars beside the picture are not black at the second start"
click_until 10 145 455 1 windowed || fail "no window after ウインドウ at the second start"
echo "ok ($WM): full screen over ${SCREEN_W}x${SCREEN_H} without a mode change, whole picture, window back at $place, started in full screen and back"
