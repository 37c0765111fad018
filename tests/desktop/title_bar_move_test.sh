#!/usr/bin/env bash
# A person drags a window of the program by its title bar: the window goes where it was dragged,
# and no window of the program is minimised or hidden by it; the main window stays shown.
# usage: title_bar_move_test.sh PROGRAM EXAMPLES_DIR PROBLEM TITLE (PROBLEM "-": none; TITLE a glob)
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1 examples=$2 problem=$3 title=$4

desk_begin "$program"
desk_write_desktop_file 0
args=()
[ "$problem" != - ] && desk_copy_problem "$examples" "$problem" && args=("$problem")
desk_start_program "${args[@]}"
desk_wait_title "$DESK_MAIN"
desk_wait_title "Message window"
desk_wait_title "$title"
desk_settle
# The titles of the shown windows of the last read, one a line, sorted.
shown_titles() {
    local line name
    for line in "${DESK_SHOWN[@]}"; do
        IFS='|' read -r _ name _ <<<"$line"
        echo "$name"
    done | sort
}
desk_find "$title" || desk_fail "no window titled '$title'"
shownBefore=$(shown_titles)
id=$DESK_ID x0=$DESK_X y0=$DESK_Y
# Down and to the left, where the screen has room for any window of the first placements.
dx=-60 dy=40
[ "$x0" -lt 100 ] && dx=60
desk_drag_title "$title" "$dx" "$dy"
desk_settle

desk_read
[ ${#DESK_HIDDEN[@]} -eq 0 ] ||
    desk_fail "dragging '$title' minimised or hid:"$'\n'"$(printf '  %s\n' "${DESK_HIDDEN[@]}")"
shownAfter=$(shown_titles)
[ "$shownBefore" = "$shownAfter" ] ||
    desk_fail "the shown windows changed: before"$'\n'"$shownBefore"$'\n'"after"$'\n'"$shownAfter"
for line in "${DESK_SHOWN[@]}"; do
    other=${line%%|*}
    xprop -id "$other" WM_STATE 2>/dev/null | grep -q 'window state: Iconic' &&
        desk_fail "window $other is iconic after the drag"
done
desk_lookup "$title" || desk_fail "'$title' has gone after the drag"
[ "$DESK_ID" = "$id" ] || desk_fail "another window titled '$title' stands on top after the drag"
x1=$DESK_X y1=$DESK_Y
[ "$((x1 - x0)),$((y1 - y0))" = "$dx,$dy" ] ||
    desk_fail "'$title' moved by $((x1 - x0)),$((y1 - y0)), dragged by $dx,$dy"
echo "ok: dragging '$title' minimised nothing"
