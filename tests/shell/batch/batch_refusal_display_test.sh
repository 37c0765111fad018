#!/bin/sh
# Batch jobs refused at their start, run on a display as a person starts them: a message box
# (window "FENTO") says why; once it is closed the job ends with a non-zero status and the
# reason on standard error. Cases: a problem file that is not there, and a value after "optstep"
# that is not a number.
# Usage: batch_refusal_display_test.sh <program> <sample .dat>
set -eu
program=$1
sample=$2
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v xprop >/dev/null; then
    echo "Xvfb, xdotool and xprop are needed"
    exit 77
fi
root=$(mktemp -d)
xvfb=
job=
# A job that has ended already must not stop the clean-up before the display goes.
trap 'test -z "$job" || kill -KILL "$job" 2>/dev/null || true; test -z "$xvfb" || kill "$xvfb" 2>/dev/null || true; rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$root"/*/err.txt >&2 2>/dev/null || true; exit 1; }

# A display of our own; Xvfb writes its number once it accepts clients.
# -noreset: the server must not start over each time a job, the last client, goes.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$root/display" 2>/dev/null &
xvfb=$!
tries=0
until [ -s "$root/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || fail "Xvfb did not start"
    sleep 0.1
done
DISPLAY=:$(cat "$root/display")
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM || true

# The id of the program's visible message box: a dialog window named "FENTO" (a window that is
# not named yet carries the program's name too); empty while there is none.
message_box() {
    for window in $(xdotool search --onlyvisible --name '^FENTO$' 2>/dev/null); do
        if xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            echo "$window"
            return
        fi
    done
}

# Runs a job in a fresh folder, waits for its message box, closes it with Enter and checks the
# status and the reason.
check() {
    name=$1 expected=$2
    shift 2
    work="$root/$name"
    mkdir -p "$work"
    cp "$sample" "$work/wall.dat"
    cd "$work"
    "$program" "$@" 2> err.txt &
    job=$!
    tries=0
    box=
    while [ -z "$box" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || fail "$name: no message box"
        kill -0 "$job" 2>/dev/null || fail "$name: the job ended without a message box"
        sleep 0.1
        box=$(message_box)
    done
    xdotool windowfocus --sync "$box" key Return
    tries=0
    while kill -0 "$job" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || fail "$name: the job did not end when its box was closed"
        sleep 0.1
    done
    status=0
    wait "$job" || status=$?
    job=
    [ "$status" -ne 0 ] || fail "$name: the job exited 0"
    grep -q "$expected" err.txt || fail "$name: no reason \"$expected\" on standard error"
}
check missing 'Could not find nothere.dat' nothere.dat s
check optstep 'optstep Wrong parameter' wall.dat s optstep abc
