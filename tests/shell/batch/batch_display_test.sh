#!/bin/sh
# Batch jobs and their display, on displays of the test's own (Xvfb, ended by its process id):
#   a job whose DISPLAY (or WAYLAND_DISPLAY) names a display that cannot be opened runs as one
#   without a display and says so: exit 0, its field written;
#   the program started for its windows without a usable display says in one line that it needs
#   one and how a batch job runs instead: exit 1;
#   a job whose display goes away during its run stops as a closed terminal stops it: exit 1, the
#   stop line and the reason in the log and on standard error, the output file ending with its
#   CPU-time line, no field and no record;
#   a job whose display goes away in the wait after a run that ended by itself keeps its
#   results: exit 0, field and record written.
# Usage: batch_display_test.sh <program> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
sample=$2
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is needed"
    exit 77
fi
root=$(mktemp -d)
xvfb=
job=
trap 'test -z "$job" || kill -KILL "$job" 2>/dev/null || true; test -z "$xvfb" || kill "$xvfb" 2>/dev/null || true; rm -rf "$root"' EXIT
batch_headless_with_own_settings "$root"

# Starts a display of our own; sets xvfb (its process id) and display (":n").
start_display() {
    rm -f "$root/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$root/display" 2>/dev/null &
    xvfb=$!
    tries=0
    until [ -s "$root/display" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || fail "Xvfb did not start"
        sleep 0.1
    done
    display=:$(cat "$root/display")
}
stop_display() {
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=
}
fresh() { work="$root/$1"; mkdir -p "$work"; cp "$sample" "$work/wall.dat"; cd "$work"; }
# Waits (with a deadline) until the log holds a line matching $1.
wait_for_log() {
    tries=0
    until log 2>/dev/null | grep -q "$1"; do
        tries=$((tries + 1))
        [ "$tries" -le 1200 ] || fail "no \"$1\" in the log"
        kill -0 "$job" 2>/dev/null || fail "the job ended before \"$1\""
        sleep 0.1
    done
}
# Waits (with a deadline) for the job to end; its status in $status.
wait_for_job() {
    tries=0
    while kill -0 "$job" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || fail "$1: the job did not end"
        sleep 0.1
    done
    status=0
    wait "$job" || status=$?
    job=
}

# A display that cannot be opened: a number far above those that servers take first, with no
# server (no socket, no lock) behind it.
n=$((600 + $$ % 300))
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
gone=:$n

fresh unopenable
for variables in "DISPLAY=$gone" "WAYLAND_DISPLAY=wayland-$$" "DISPLAY=$gone QT_QPA_PLATFORM=xcb"; do
    rm -f D.IJK
    status=0
    env $variables "$program" wall.dat s nowait y D.IJK 2> err.txt || status=$?
    test $status = 0 || fail "$variables: the job exited with $status"
    test -s D.IJK || fail "$variables: no field"
    grep -q '^FENTO: The display could not be opened (.*): the batch job runs without one' err.txt ||
        fail "$variables: standard error does not say that the display could not be opened"
    if grep -q 'platform plugin' err.txt; then fail "$variables: Qt's plugin message"; fi
done
log | grep -q '^The display could not be opened' || fail "unopenable: the log does not say it"
for variables in "DISPLAY=$gone" "WAYLAND_DISPLAY=wayland-$$" "DISPLAY="; do
    for args in "" "wall.dat"; do
        status=0
        env -u DISPLAY -u WAYLAND_DISPLAY $variables "$program" $args > out.txt 2> err.txt || status=$?
        test $status = 1 || fail "windows $variables $args: exit $status"
        test "$(wc -l < err.txt)" = 1 || fail "windows $variables $args: not one line on standard error"
        grep -q "^FENTO: FENTO needs a display for its windows, and there is none (.*)\. A batch job runs without one, for example: fento ${args:-problem.dat} s nowait$" err.txt ||
            fail "windows $variables $args: $(cat err.txt)"
    done
done

# The display goes away while the run goes on: the run stops, its files whole.
fresh lost
printf '\\VERSION=6.03\r\n\\OUTPUT_WRITETOFILE=1\r\n\\STOPCRIT_TIME=31536000\r\n' > WALL.OPT
start_display
DISPLAY=$display "$program" wall.dat t nowait y END.IJK r 2> err.txt &
job=$!
wait_for_log '^    Calculation started at '
stop_display
wait_for_job lost
test $status = 1 || fail "lost: the job exited with $status"
grep -qx "FENTO: Batch job stopped: its display $display was lost." err.txt || fail "lost: no reason on standard error"
test "$(log | tail -n 1)" = "Batch job stopped: its display $display was lost." || fail "lost: the log does not end with the reason"
log | tail -n 2 | head -n 1 | grep -q '^    Calculation stopped at .* Iter=' || fail "lost: no stop line before the reason"
tr -d '\r' < WALL.OUT | tail -n 1 | grep -q '^CPU time=' || fail "lost: the output file does not end with its CPU-time line"
test ! -e END.IJK || fail "lost: a field was written"
test ! -e WALL.REC || fail "lost: a record was written"

# The display goes away in the wait after a run that ended by itself: the results count.
fresh wait
start_display
DISPLAY=$display "$program" wall.dat s y END.IJK r 2> err.txt &
job=$!
wait_for_log '^    Calculation stopped at '
stop_display
wait_for_job wait
test $status = 0 || fail "wait: the job exited with $status: $(cat err.txt)"
test -s END.IJK || fail "wait: no field"
test -s WALL.REC || fail "wait: no record"
log | grep -q "^The display $display was lost after the run had ended by itself" || fail "wait: the log does not say it"
echo "batch display ok"
