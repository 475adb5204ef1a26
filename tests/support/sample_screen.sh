# Sourced by the players' smoke tests after xvfb_game.sh: what a screenshot
# of the sample game shows.

# pixels_of FILE COLOUR: how many pixels of FILE are exactly COLOUR.
pixels_of() {
  convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info: \
    2>/dev/null
}

# shows_mina FILE: Mina stands fully faded in (her dress colour covers a good
# part of the screen above the text window).
shows_mina() { (($(pixels_of "$1" 'rgb(150,196,232)') > 20000)); }

# click_to_mina CLICK SHOT: clicks through the opening pages with the command
# CLICK until the command SHOT, which writes the window's picture to the game
# folder under the name it is given, shows Mina; her picture must not show
# the key's green around her. (The shot is not named mina.png: that is the
# picture the game reads.)
click_to_mina() {
  local click=$1 shot=$2 seen=$WORK/seen_mina.png i green
  for ((i = 0; i < 40; i++)); do
    $shot seen_mina.png && shows_mina "$seen" && break
    $click
    # A wait like any other: a start-up box that came late holds the game.
    answer_boxes
    sleep 0.3
  done
  shows_mina "$seen" || fail "Mina did not come on the screen"
  green=$(pixels_of "$seen" 'rgb(0,255,0)')
  ((green == 0)) || fail "$green pixels of the key's green around Mina"
}
