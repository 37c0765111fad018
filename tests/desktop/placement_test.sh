#!/usr/bin/env bash
# One row of placements.table: starts the program on a virtual desktop, from a fresh start or
# from a desktop file, opens the row's windows and checks every window of the program as the
# window manager shows it: the whole frame, title bar included, lies on the screen, and no window
# but the main window covers the main window's menu bar or its status bar (where input errors
# are shown). Where the row names them, frames must stand where the desktop file put them.
# usage: placement_test.sh PROGRAM TABLE ROW EXAMPLES_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1 table=$2 row=$3 examples=$4

desk_read_row "$table" "$row"
problem=$(desk_field 2) desktop=$(desk_field 3) steps=$(desk_field 4) expected=$(desk_field 5)

desk_begin "$program"
case $desktop in
    fresh) ;;
    quiet) desk_write_desktop_file 0 ;;
    *)
        IFS=';' read -ra lines <<<"$desktop"
        for n in "${!lines[@]}"; do lines[n]=$(sed 's/^ *//; s/ *$//' <<<"${lines[n]}"); done
        desk_write_desktop_file 1 "${lines[@]}" ;;
esac
args=()
[ "$problem" != - ] && desk_copy_problem "$examples" "$problem" && args=("$problem")
desk_start_program "${args[@]}"
desk_wait_title "$DESK_MAIN"
desk_steps "$steps"
desk_settle

windows=$(desk_windows | awk -F'|' '$3 == 0')
IFS='|' read -r _ _ _ mainGeo _ <<<"$(awk -F'|' -v re="^$DESK_MAIN_RE\$" '$2 ~ re' <<<"$windows" | head -n1)"
[ -n "$mainGeo" ] || desk_fail "no main window"
read -r mx my mw mh <<<"$mainGeo"
faults=()
while IFS='|' read -r id title hidden geo frame; do
    read -r x y w h <<<"$geo"
    read -r l r t b <<<"$frame"
    fl=$((x - l)) ft=$((y - t)) fr=$((x + w + r)) fb=$((y + h + b))
    [ "$fl" -ge 0 ] && [ "$ft" -ge 0 ] && [ "$fr" -le "$DESK_SCREEN_W" ] && [ "$fb" -le "$DESK_SCREEN_H" ] ||
        faults+=("'$title': frame $fl,$ft to $fr,$fb is not wholly on the ${DESK_SCREEN_W}x$DESK_SCREEN_H screen")
    [[ $title =~ ^$DESK_MAIN_RE$ ]] && continue
    [ "$desktop" = fresh ] || [ "$desktop" = quiet ] || continue
    # The menu bar: the top DESK_MENU_H pixels of the main window's client area.
    if [ "$fl" -lt $((mx + mw)) ] && [ "$fr" -gt "$mx" ] && [ "$ft" -lt $((my + DESK_MENU_H)) ] && [ "$fb" -gt "$my" ]; then
        faults+=("'$title': frame $fl,$ft to $fr,$fb covers the main menu bar ($mx,$my to $((mx + mw)),$((my + DESK_MENU_H)))")
    fi
    # The status bar: the bottom DESK_STATUS_H pixels of the main window's client area.
    if [ "$fl" -lt $((mx + mw)) ] && [ "$fr" -gt "$mx" ] && [ "$ft" -lt $((my + mh)) ] && [ "$fb" -gt $((my + mh - DESK_STATUS_H)) ]; then
        faults+=("'$title': frame $fl,$ft to $fr,$fb covers the main status bar ($mx,$((my + mh - DESK_STATUS_H)) to $((mx + mw)),$((my + mh)))")
    fi
done <<<"$windows"

# Expected places: "TITLE@L,T" separated by ";".
IFS=';' read -ra wants <<<"$expected"
for want in "${wants[@]}"; do
    want=$(sed 's/^ *//; s/ *$//' <<<"$want")
    [ -n "$want" ] || continue
    title=${want%@*} at=${want##*@}
    found=$(while IFS='|' read -r id name rest; do
        # shellcheck disable=SC2053
        [[ $name == $title ]] && echo "$id|$name|$rest"; done <<<"$windows" | tail -n1)
    if [ -z "$found" ]; then faults+=("'$title' is not shown"); continue; fi
    IFS='|' read -r _ _ _ geo frame <<<"$found"
    read -r x y _ <<<"$geo"
    read -r l _ t _ <<<"$frame"
    # The stored corner is the frame's or the client area's: either shows the line was applied.
    [ "$((x - l)),$((y - t))" = "$at" ] || [ "$x,$y" = "$at" ] ||
        faults+=("'$title': frame at $((x - l)),$((y - t)), client at $x,$y, stored at $at")
done

if [ ${#faults[@]} -gt 0 ]; then
    printf '%s\n' "${faults[@]}" >&2
    desk_fail "$row: ${#faults[@]} window(s) misplaced"
fi
echo "ok: $row"
