#!/usr/bin/env bash
# Start, open windows, quit, start again: the program writes its desktop file when it ends and
# reads it at the next start, and every window must come back where it was. Three runs: the
# first places the windows for the first time, the second and third restore them; the frames the
# window manager shows and the files the program writes must not move from run to run.
# usage: restart_test.sh PROGRAM EXAMPLES_DIR PROBLEM STEPS (PROBLEM "-": none)
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1 examples=$2 problem=$3 steps=$4

desk_begin "$program"
# Read at start-up, but holding no placement yet: the first run places every window itself.
desk_write_desktop_file 1
args=()
[ "$problem" != - ] && desk_copy_problem "$examples" "$problem" && args=("$problem")

# Frames of the shown windows, "title|left top width height", sorted by title.
frames() {
    local line title geo frame x y w h l r t b
    desk_read
    for line in "${DESK_SHOWN[@]}"; do
        IFS='|' read -r _ title _ geo frame <<<"$line"
        read -r x y w h <<<"$geo"
        read -r l r t b <<<"$frame"
        echo "$title|$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
    done | sort
}

for run in 1 2 3; do
    desk_start_program "${args[@]}"
    desk_wait_title "$DESK_MAIN"
    desk_settle
    desk_steps "$steps"
    desk_settle
    frames >"$DESK_WORK/frames$run"
    desk_quit_program
    tr -d '\r' <"$DESK_RUN/FENTO.DES" >"$DESK_WORK/desktop$run"
done
# The first run's file may differ from the one the program was started with; after that
# nothing may move.
for run in 2 3; do
    diff -u "$DESK_WORK/frames$((run - 1))" "$DESK_WORK/frames$run" >&2 ||
        desk_fail "windows moved between run $((run - 1)) and run $run (frames: title|left top width height)"
    diff -u "$DESK_WORK/desktop$((run - 1))" "$DESK_WORK/desktop$run" >&2 ||
        desk_fail "the desktop file changed between run $((run - 1)) and run $run"
done
echo "ok: every window came back where it was"
