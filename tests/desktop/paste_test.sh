#!/usr/bin/env bash
# A person pastes with nothing to paste: on a fresh desktop no program owns the clipboard or the
# X11 selection. Ctrl+V and a middle click (which pastes the selection) in each text of the
# program, the input-data editor, the message window, the record and the project notes, leave
# the program running with all its windows.
# usage: paste_test.sh PROGRAM EXAMPLES_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1 examples=$2

running() { [ -d "/proc/$DESK_PID" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$DESK_PID/status"; }

desk_begin "$program"
desk_write_desktop_file 0
desk_copy_problem "$examples" wall-with-thermal-bridge.dat
desk_start_program wall-with-thermal-bridge.dat
desk_wait_title "$DESK_MAIN"
desk_wait_title "Post-3D*"
desk_wait_title "Message window"
desk_settle
# The 3-D view covers the main window's editor.
desk_minimise_title "Post-3D*"
desk_settle

# Ctrl+V and a middle click in the middle of the text of the window titled $1, then checks that
# the program runs on with the window and the main window shown.
paste_into() {
    desk_activate_title "$1"
    desk_must_find "$1" "to paste into"
    desk_click_in "$1" $((DESK_W / 2)) $((DESK_H / 2)) 2
    xdotool key --clearmodifiers ctrl+v
    desk_settle
    running || desk_fail "the program ended at a paste into '$1'"
    desk_lookup "$1" || desk_fail "'$1' has gone after a paste into it"
    desk_lookup "$DESK_MAIN" || desk_fail "the main window has gone after a paste into '$1'"
}

paste_into "$DESK_MAIN"
paste_into "Message window"
# Output > Recorder, then Output > Project notes, each closed after the paste.
desk_steps "front $DESK_MAIN; key alt+o Down Down Down Return; wait Record*; settle"
paste_into "Record*"
desk_close_title "Record*"
desk_steps "front $DESK_MAIN; key alt+o Down Down Down Down Down Down Return; wait Project notes; settle"
paste_into "Project notes"
echo "ok: pasting nothing into every text left the program running"
