#!/bin/sh
# Runs the sample wall as a project in batch jobs on a machine without a display: the project
# (written by the program's own project writer, with its material file) opened by name without
# extension must exit 0 and give the set flows of the sample text within a part in a thousand;
# a transient job reads its start field ("x"); a damaged project must fail with its reason. The
# project is found whatever the case of its name, and lands in the recent files of the test's
# own settings folder.
# Usage: batch_project_test.sh <program> <project writer> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
writer=$2
sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$sample" "$work/wall.dat"
cd "$work"
batch_headless_with_own_settings "$work"
"$writer" "$work" || { echo "FAIL: project not written" >&2; exit 1; }

# The set flows of the sets text in the log: "<set> <Q>" per line.
flows() {
    tr -d '\r' < BatchLog.txt |
        awk '/^     Set +Q\[W\]/ {take = 1; next} take && $1 ~ /^[0-9]+$/ {print $1, $2; next} {take = 0}'
}

# The text, at the same flow criterion as the project.
printf '\\VERSION=6.03\r\n\\STOPCRIT_TYPE=1 (1=Q 2=T 3=ITER)\r\n\\STOPCRIT_FLOW=1e-06\r\n' > WALL.OPT
"$program" wall.dat s nowait || fail "text batch job exited with $?"
flows > text.flows
: > BatchLog.txt
"$program" WALL s nowait y wall.ijk || fail "project batch job exited with $?"
flows > project.flows
test -s wall.ijk || fail "field not written"
# The opened project goes into the recent-file list of the test's own settings folder.
grep -q 'WALL\.Q7P' "$XDG_CONFIG_HOME/FENTO/RecFile.ini" \
    || fail "the opened project is not in the recent files of the test's settings folder"
# The project is found whatever the case of the name typed.
"$program" wall.q7p s nowait noshowflows || fail "a project named in lower case: exit $?"
test "$(wc -l < project.flows)" = 2 || fail "no two set flows in the project's log"
paste text.flows project.flows | awk '{
    d = $2 - $4; if (d < 0) d = -d; r = $2 < 0 ? -$2 : $2
    if ($1 != $3 || d > 1e-3 * r) { print "set " $1 ": text " $2 ", project " $4; bad = 1 }
} END { exit bad }' >&2 || fail "the project's flows differ from the text's"

# A transient job from the stored field ("x") ends elsewhere than one from the start temperatures.
"$program" WALL t 1h nowait y fresh.ijk || fail "transient project job exited with $?"
"$program" WALL.Q7P t 1h x wall.ijk nowait y continued.ijk || fail "transient job from a field exited with $?"
test -s fresh.ijk && test -s continued.ijk || fail "transient fields not written"
if cmp -s fresh.ijk continued.ijk; then fail "the start field made no difference"; fi

head -c $(($(wc -c < WALL.Q7P) - 100)) WALL.Q7P > cut.q7p
if "$program" cut.q7p s nowait 2> cut.err; then fail "a cut project exited 0"; fi
test -s cut.err || fail "no reason on standard error"
echo "project batch runs ok"
