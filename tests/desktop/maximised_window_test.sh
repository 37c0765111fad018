#!/usr/bin/env bash
# A window maximised (a double click on its title bar, as a person does) when the program ends:
# the desktop file keeps the place the window has when not maximised, and the next start puts the
# window there. "closed": the window is closed after it was maximised, then the program ends (the
# line keeps the place, marked not shown). With DX DY the window is first dragged by its title bar
# and comes to rest there before it is maximised: the place kept is the one after the drag.
# usage: maximised_window_test.sh PROGRAM TITLE LINE shown|closed [DX DY]
#   TITLE: the window's title (a glob); LINE: its line in the desktop file (4 = pre-processor,
#   14 = message window)
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1 title=$2 line=$3 how=$4 dx=${5:-0} dy=${6:-0}

desk_begin "$program"
# Read at start-up, holding no placement yet: the first run places every window itself.
desk_write_desktop_file 1
desk_start_program
desk_wait_title "$DESK_MAIN"
desk_wait_title "$title"
desk_wait_title "Message window"
desk_settle
desk_must_find "$title" "to maximise"
normal="$((DESK_X - DESK_L + dx)) $((DESK_Y - DESK_T + dy)) $DESK_W $DESK_H"
if [ "$dx" != 0 ] || [ "$dy" != 0 ]; then
    desk_click_pause
    desk_drag_title "$title" "$dx" "$dy"
    dragged() { desk_find "$title" && [ "$((DESK_X - DESK_L)) $((DESK_Y - DESK_T)) $DESK_W $DESK_H" = "$normal" ]; }
    desk_poll 60 "'$title' dragged to $normal" dragged
    desk_settle
fi
desk_click_pause
xdotool mousemove $((DESK_X + DESK_W / 2)) $((DESK_Y - DESK_T / 2)) click --repeat 2 --delay 80 1
maximised() { desk_find "$title" && [ "$((DESK_W + DESK_L + DESK_R))" -eq "$DESK_SCREEN_W" ]; }
desk_poll 60 "'$title' maximised" maximised
desk_settle
visible=1
if [ "$how" = closed ]; then
    desk_close_title "$title"
    visible=0
fi
# The maximised window covers the main window's title bar: the main window is brought to the
# front as a taskbar does, and the program ends by its menu.
desk_must_find "$DESK_MAIN" "to end the program from"
xdotool windowactivate "$DESK_ID"
desk_wait_active "$DESK_MAIN"
xdotool key --clearmodifiers --delay 100 alt+f x
desk_wait 60 "timed out waiting: the program to end" exited
wait "$DESK_PID" 2>/dev/null

IFS= read -r written < <(sed -n "${line}p" "$DESK_RUN/FENTO.DES" | tr -d '\r')
[[ $written == "$normal $visible "* ]] ||
    desk_fail "line $line of the desktop file is '$written', not the place before the maximise ('$normal $visible')"

# Within the screen, the line is taken at the next start: the shown window comes back there.
[ "$how" = closed ] && { echo "ok: line $line keeps the place from before the maximise"; exit 0; }
desk_start_program
desk_wait_title "$DESK_MAIN"
desk_wait_title "$title"
desk_settle
desk_must_find "$title" "after the restart"
[ "$((DESK_X - DESK_L)) $((DESK_Y - DESK_T)) $DESK_W $DESK_H" = "$normal" ] ||
    desk_fail "'$title' is at $((DESK_X - DESK_L)) $((DESK_Y - DESK_T)) ${DESK_W}x$DESK_H after the restart, not at $normal"
echo "ok: '$title' came back where it was before it was maximised"
