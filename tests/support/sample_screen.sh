# shellcheck shell=bash
# Sourced by the players' window tests after xvfb_game.sh: what a screenshot
# of the sample game shows, where to click it, and how the players ask
# before they close.

# pixels_of FILE COLOUR: how many pixels of FILE are exactly COLOUR.
pixels_of() {
  convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info: \
    2>/dev/null
}

# shows_mina FILE: Mina stands fully faded in (her dress colour covers a good
# part of the screen above the text window).
shows_mina() { (($(pixels_of "$1" 'rgb(150,196,232)') > 20000)); }

# A click on the text window of the player's window, which moves the game
# to its next message.
click_text() { click_window "$WINDOW" 1 400 300; }

# True when a shot shows Mina; else one click.
mina_or_click() {
  shot seen_mina.png && shows_mina "$WORK/seen_mina.png" && return 0
  click_text
  return 1
}

# Clicks through the opening pages until a shot of the player's window
# shows Mina; her picture must not show the key's green around her. (The
# shot is not named mina.png: that is the picture the game reads.) Clicks
# past her are harmless: the page after her waits for the letter, which is
# not where click_text clicks. The start-up boxes are answered between the
# rounds, however late they come.
click_to_mina() {
  local green
  wait_for 1800 mina_or_click || fail "Mina did not come on the screen"
  green=$(pixels_of "$WORK/seen_mina.png" 'rgb(0,255,0)')
  ((green == 0)) || fail "$green pixels of the key's green around Mina"
}

# The close question's box, named as a message box of the player.
QUESTION='^確認$'

# Alt+F4 in the player's window and the question it brings up: its window
# in box.
ask() {
  timeout 20 xdotool key --window "$WINDOW" alt+F4
  expect_within 120 "the question after Alt+F4" has_box "$QUESTION"
  box=$(windows_named "$QUESTION" | head -n1)
}

# Alt+F4 asks "終了しますか？": No keeps the player drawing, Yes ends it with
# exit code 0 after saving its files.
alt_f4_no_then_yes() {
  ask
  timeout 20 xdotool key --window "$box" Escape
  expect_within 120 "the question to go after No" no_box "$QUESTION"
  # A player that No ended would draw no more frames.
  frames_pass "$WINDOW" 3
  player_runs || fail "the player ended after No"
  ask
  timeout 20 xdotool key --window "$box" Return
  player_exit_within 120
  ((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after Yes"
  expect_saved_files
  no_player_left
}
