#!/usr/bin/env bash
# A batch job started with "min" runs minimised: once its run has started, no window of the
# program stands shown on the desktop, neither those shown before the run (main window,
# pre-processor, batch window) nor those the run opens (solve window, 3-D view, messages).
# usage: batch_minimise_test.sh PROGRAM EXAMPLES_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1 examples=$2

desk_begin "$program"
desk_write_desktop_file 0
desk_copy_problem "$examples" wall-with-thermal-bridge.dat
# A run of a hundred years goes on while the windows are read; the job is ended by the driver.
desk_start_program wall-with-thermal-bridge.dat t 100y min nowait
run_started() {
    [ -f "$DESK_RUN/BatchLog.txt" ] && tr -d '\r' <"$DESK_RUN/BatchLog.txt" | grep -q '^    Calculation started at '
}
desk_poll 60 "the batch run to start" run_started
windows_listed() { desk_read; [ $((${#DESK_SHOWN[@]} + ${#DESK_HIDDEN[@]})) -gt 0 ]; }
desk_poll 60 "a window of the program" windows_listed
desk_settle
desk_read
[ ${#DESK_SHOWN[@]} -eq 0 ] || desk_fail "windows of a minimised batch job stand shown:"$'\n'"$(printf '  %s\n' "${DESK_SHOWN[@]}")"
echo "ok: every window of the batch job is minimised"
