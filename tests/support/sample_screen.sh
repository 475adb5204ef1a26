# Sourced by the players' smoke tests after xvfb_game.sh: what a screenshot
# of the sample game shows, and how the players ask before they close.

# pixels_of FILE COLOUR: how many pixels of FILE are exactly COLOUR.
pixels_of() {
  convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info: \
    2>/dev/null
}

# shows_mina FILE: Mina stands fully faded in (her dress colour covers a good
# part of the screen above the text window).
shows_mina() { (($(pixels_of "$1" 'rgb(150,196,232)') > 20000)); }

# mina_or_click CLICK SHOT: true when a shot shows Mina; else one click.
mina_or_click() {
  $2 seen_mina.png && shows_mina "$WORK/seen_mina.png" && return 0
  $1
  return 1
}

# click_to_mina CLICK SHOT: clicks through the opening pages with the command
# CLICK until the command SHOT, which writes the window's picture to the game
# folder under the name it is given, shows Mina; her picture must not show
# the key's green around her. (The shot is not named mina.png: that is the
# picture the game reads.) Clicks past her are harmless: the page after her
# waits for the letter, which is not where CLICK clicks. The start-up boxes
# are answered between the rounds, however late they come.
click_to_mina() {
  local green
  wait_for 1800 mina_or_click "$1" "$2" || fail "Mina did not come on the screen"
  green=$(pixels_of "$WORK/seen_mina.png" 'rgb(0,255,0)')
  ((green == 0)) || fail "$green pixels of the key's green around Mina"
}

# The close question's box, named as a message box of the player.
QUESTION='^確認$'

# Alt+F4 in the player's window $window and the question it brings up: its
# window in box.
ask() {
  timeout 20 xdotool key --window "$window" alt+F4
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
  frames_pass "$window" 3
  player_runs || fail "the player ended after No"
  ask
  timeout 20 xdotool key --window "$box" Return
  player_exit_within 120
  ((PLAYER_STATUS == 0)) || fail "exit code $PLAYER_STATUS after Yes"
  expect_saved_files
  no_player_left
}
