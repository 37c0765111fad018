#!/usr/bin/env bash
# "Notify when solved" with the main window maximised: Reset (F8), a transient run (F10) and at
# once another application made active. The program minimises every window of its own; at the
# run's end it comes back active, and the main window is maximised as it was. All through, the
# window manager must never see the main window un-maximised (a normal window flashed on the way
# down, or left behind at the end).
# usage: notify_when_solved_test.sh PROGRAM EXAMPLES_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1 examples=$2

desk_begin "$program"
# The other application is there before the program starts.
xmessage -geometry +700+400 "another application" >/dev/null 2>&1 &
DESK_PIDS+=($!)
other_shown() { other=$(xdotool search --onlyvisible --classname '^xmessage$' 2>/dev/null | head -n1) && [ -n "$other" ]; }
desk_poll 60 "the other application's window" other_shown
desk_write_desktop_file 0
desk_copy_problem "$examples" wall-with-thermal-bridge.dat
desk_start_program wall-with-thermal-bridge.dat
desk_wait_title "$DESK_MAIN"
desk_wait_title "Post-3D*"
desk_wait_title "Message window"
desk_settle

main_maximised() {
    desk_find "$DESK_MAIN" && [ "$((DESK_W + DESK_L + DESK_R))" -eq "$DESK_SCREEN_W" ] && [ "$((DESK_Y - DESK_T))" -eq 0 ]
}
main_maximised || desk_fail "the main window is not maximised at the start"
main_id=$DESK_ID
# Every change of the main window's state the window manager makes, from here on.
xprop -spy -id "$main_id" _NET_WM_STATE >"$DESK_WORK/main-states" 2>&1 &
DESK_PIDS+=($!)
spy_started() { [ -s "$DESK_WORK/main-states" ]; }
desk_poll 30 "the main window's states" spy_started

desk_activate_title "$DESK_MAIN"
xdotool key --clearmodifiers F8
desk_wait_title "Reset (F8)"
desk_answer "Reset (F8)" Return
desk_activate_title "$DESK_MAIN"
xdotool key --clearmodifiers F10
xdotool windowactivate "$other"
# The run ends by itself and the program comes back.
desk_wait 300 "timed out waiting: the program back in front at the run's end" active "$DESK_MAIN"
desk_settle

grep -q '_NET_WM_STATE_HIDDEN' "$DESK_WORK/main-states" ||
    desk_fail "the program was not minimised when the other application became active"
while IFS= read -r line; do
    [[ $line == *_NET_WM_STATE_MAXIMIZED_HORZ* && $line == *_NET_WM_STATE_MAXIMIZED_VERT* ]] ||
        desk_fail "the window manager saw the main window un-maximised: '$line'"$'\n'"$(cat "$DESK_WORK/main-states")"
done <"$DESK_WORK/main-states"
main_maximised || desk_fail "the main window came back un-maximised (client ${DESK_W}x$DESK_H at $DESK_X,$DESK_Y)"
echo "ok: the main window came back maximised"
