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
before=$(desk_windows)
shownBefore=$(awk -F'|' '$3 == 0 {print $2}' <<<"$before" | sort)
id=$(desk_find_title "$title")
read -r x0 y0 _ <<<"$(awk -F'|' -v id="$id" '$1 == id {print $4}' <<<"$before")"
# Down and to the left, where the screen has room for any window of the first placements.
dx=-60 dy=40
[ "$x0" -lt 100 ] && dx=60
desk_drag_title "$title" "$dx" "$dy"
desk_settle

after=$(desk_windows)
hidden=$(awk -F'|' '$3 == 1 {print "  " $2}' <<<"$after")
[ -z "$hidden" ] || desk_fail "dragging '$title' minimised or hid:"$'\n'"$hidden"
shownAfter=$(awk -F'|' '$3 == 0 {print $2}' <<<"$after" | sort)
[ "$shownBefore" = "$shownAfter" ] ||
    desk_fail "the shown windows changed: before"$'\n'"$shownBefore"$'\n'"after"$'\n'"$shownAfter"
for other in $(cut -d'|' -f1 <<<"$after"); do
    xprop -id "$other" WM_STATE 2>/dev/null | grep -q 'window state: Iconic' &&
        desk_fail "window $other is iconic after the drag"
done
read -r x1 y1 _ <<<"$(awk -F'|' -v id="$id" '$1 == id {print $4}' <<<"$after")"
[ "$((x1 - x0)),$((y1 - y0))" = "$dx,$dy" ] ||
    desk_fail "'$title' moved by $((x1 - x0)),$((y1 - y0)), dragged by $dx,$dy"
echo "ok: dragging '$title' minimised nothing"
