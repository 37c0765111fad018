#!/usr/bin/env bash
# Another application's window becomes the active window: every window of the program is
# minimised, the main window and the secondary windows alike.
# usage: another_application_test.sh PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1

desk_begin "$program"
desk_write_desktop_file 0
desk_start_program
desk_wait_title "$DESK_MAIN"
desk_wait_title "Message window"
desk_settle
desk_activate_title "DEFAULT.MTL*"
xmessage -geometry +700+400 "another application" >/dev/null 2>&1 &
DESK_PIDS+=($!)
other_shown() { other=$(xdotool search --onlyvisible --classname '^xmessage$' 2>/dev/null | head -n1) && [ -n "$other" ]; }
desk_poll 60 "the other application's window" other_shown
xdotool windowactivate "$other"
desk_settle
desk_read
[ ${#DESK_SHOWN[@]} -eq 0 ] || desk_fail "windows of the program stand shown while another application is active:"$'\n'"$(printf '  %s\n' "${DESK_SHOWN[@]}")"
echo "ok: every window is minimised"
