#!/usr/bin/env bash
# Alt+F4 on a virtual X display without a window manager, where the keys
# reach the player's window itself: it asks "終了しますか？" as the close box
# does; No keeps the player running, Yes ends it with exit code 0 after
# saving its files. Exit code 77 (skipped) when the X tools are not
# installed.
#   xvfb_alt_f4.sh PLAYER LINKER SAMPLE_FOLDER TITLE
set -uo pipefail
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
# shellcheck source=sample_screen.sh
source "$(dirname "$0")/sample_screen.sh"

TITLE=$4
xvfb_game_start "$1" "$2" "$3"
# The debug player reports the plug-in it loads in boxes at start-up.
startup_boxes='^(メッセージ|警告！|エラー！)'
ANSWER_BOXES=$startup_boxes

forget_saved_files
player_start
expect_within 240 "a window named $TITLE" find_window "$TITLE"
# The game runs once Mina is seen; the keys then reach the game's window.
click_to_mina
alt_f4_no_then_yes
PLAYER_PID=
echo "ok: Alt+F4 asked, No kept $TITLE running, Yes closed it and saved"
