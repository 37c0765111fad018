#!/bin/sh
# Batch jobs that cannot do what they were asked, run as a new user would without a display:
#   a job that succeeds prints nothing on standard error, and a damaged window line in
#   FENTO.DES neither fails it nor is touched by it (its windows were on no screen);
#   a job whose batch log, output file or requested field cannot be written, whose problem is
#   refused, or whose start field cannot be used, exits non-zero with the reason (and the
#   problem's place) on standard error;
#   SIGINT, SIGTERM or SIGHUP stops a running job as the stop button does: the run writes its
#   stop line and closes its output file with whole lines, the log says why, and the job exits 1;
#   so does a signal in the job's first moments, before its run has started.
# Usage: batch_failure_test.sh <program> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
sample=$2
root=$(mktemp -d)
job=
# A job left running by a failed check is ended with the test.
trap 'test -z "$job" || kill -KILL "$job" 2>/dev/null; rm -rf "$root"' EXIT
batch_headless_with_own_settings "$root"

# A fresh folder with the sample as wall.dat.
fresh() { work="$root/$1"; mkdir -p "$work"; cp "$sample" "$work/wall.dat"; cd "$work"; }

# Success: quiet, and the desktop file, damaged here, is left as it was; without one, none is
# made.
fresh quiet
"$program" wall.dat s nowait 2> err.txt || fail "a job without a desktop file exited with $?"
test ! -e FENTO.DES || fail "a job without windows on a screen wrote a desktop file"
printf 'FENTO 6.03 \r\n3921\r\n1 (x)\r\nten 20 30 40 1  b\r\n' > FENTO.DES
cp FENTO.DES desktop.kept
"$program" wall.dat s nowait 2> err.txt || fail "a job with a damaged desktop file exited with $?"
test ! -s err.txt || fail "a successful job wrote to standard error"
cmp -s FENTO.DES desktop.kept || fail "a job without windows on a screen changed the desktop file"

# Failures: each case is a folder set up by a command, the job's arguments and a text that the
# reason on standard error must hold.
check_failure() {
    name=$1 setup=$2 expected=$3
    shift 3
    fresh "$name"
    eval "$setup"
    if "$program" "$@" 2> err.txt; then fail "$name: the job exited 0"; fi
    grep -q "$expected" err.txt || fail "$name: no reason \"$expected\" on standard error"
}
check_failure log 'mkdir BatchLog.txt' 'batch log could not be written' wall.dat s nowait
check_failure field ':' 'temperature field .*none/x.ijk cannot be written: its folder .*none cannot be reached' wall.dat s nowait y none/x.ijk
check_failure output \
    '"$program" wall.dat s nowait 2>/dev/null; sed -i "s/WRITETOFILE=0/WRITETOFILE=1/" WALL.OPT; mkdir WALL.OUT' \
    'output file' wall.dat s nowait
check_failure place \
    'sed "s/^1 2\r\$/1 7\r/" wall.dat > bad.dat' 'bad.dat:39: Allowed range is 1 - 2' bad.dat s nowait
log | grep -q 'bad.dat:39: Allowed range is 1 - 2' || fail "place: not in the batch log"
# A start field ("x") whose time is NaN would make the transient run go on for ever: the field
# is refused and the job fails before any run.
check_failure field-time \
    '"$program" wall.dat s nowait y start.ijk 2>/dev/null
     size=$(wc -c < start.ijk)
     printf "\000\000\300\177" | dd of=start.ijk bs=1 seek=$((size - 12)) conv=notrunc 2>/dev/null' \
    'temperature field .*start.ijk could not be read' wall.dat t 2h nowait x start.ijk
log | grep -q 'holds no usable time' || fail "field-time: no reason in the batch log"
test "$(log | grep -c '^    Calculation started at ')" = 1 || fail "field-time: a run started"

# A signal as soon as the job has its handlers, before its windows and its run are there (the
# job's first moments): the job ends as for a later signal, with the reason after the argument
# line in the log and no run started. The handlers are seen in the process's caught signals.
fresh early
"$program" wall.dat s nowait 2> err.txt &
job=$!
until caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$job/status" 2>/dev/null) &&
      test -n "$caught" && test $(((0x$caught >> 14) & 1)) = 1; do
    kill -0 $job 2>/dev/null || fail "early: the job ended before it had its handlers"
done
kill -TERM $job
status=0
wait $job || status=$?
job=
test $status = 1 || fail "early: the job exited with $status"
grep -q "Batch job stopped by SIGTERM." err.txt || fail "early: no reason on standard error"
test "$(log | tail -n 1)" = "Batch job stopped by SIGTERM." || fail "early: the log does not end with the reason"
log | grep -q '^WALL.DAT S NOWAIT$' || fail "early: no argument line"
if log | grep -q "^    Calculation started at "; then fail "early: a run started after the signal"; fi

# Signals stop a long transient run that writes its output file; SIGHUP (a closed terminal or
# session) as SIGTERM does.
for signal in INT TERM HUP; do
    fresh "signal$signal"
    "$program" wall.dat s nowait 2>/dev/null || fail "$signal: the first job failed"
    sed -i 's/WRITETOFILE=0/WRITETOFILE=1/' WALL.OPT
    # As from a terminal: a script's background job would have SIGINT ignored, and keep it so.
    env --default-signal=INT "$program" wall.dat t 100y nowait 2> err.txt &
    job=$!
    tries=0
    until log | grep -q "^    Calculation started at " && test -s WALL.OUT; do
        tries=$((tries + 1))
        test $tries -lt 300 || fail "$signal: the run did not start"
        sleep 0.2
    done
    sleep 1
    kill -$signal $job
    tries=0
    while kill -0 $job 2>/dev/null; do
        tries=$((tries + 1))
        test $tries -lt 300 || fail "$signal: the job went on running"
        sleep 0.2
    done
    status=0
    wait $job || status=$?
    job=
    test $status = 1 || fail "$signal: the stopped job exited with $status"
    grep -q "Batch job stopped by SIG$signal." err.txt || fail "$signal: no reason on standard error"
    log | tail -n 2 | head -n 1 | grep -q "^    Calculation stopped at .* Iter=" \
        || fail "$signal: no stop line before the reason"
    test "$(log | tail -n 1)" = "Batch job stopped by SIG$signal." || fail "$signal: no reason in the log"
    test "$(tail -c 2 WALL.OUT | od -An -c | tr -d ' ')" = '\r\n' || fail "$signal: output file cut mid-line"
    tr -d '\r' < WALL.OUT | tail -n 2 | head -n 1 | grep -q "^Calculation stopped at " \
        || fail "$signal: output file not closed by the run"
done
echo "batch failures ok"
