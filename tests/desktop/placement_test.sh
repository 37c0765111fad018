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
desk_fields problem desktop steps expected

desk_begin "$program"
case $desktop in
    fresh) ;;
    quiet) desk_write_desktop_file 0 ;;
    *)
        IFS=';' read -ra lines <<<"$desktop"
        for n in "${!lines[@]}"; do desk_trim "${lines[n]}" "lines[$n]"; done
        desk_write_desktop_file 1 "${lines[@]}" ;;
esac
args=()
[ "$problem" != - ] && desk_copy_problem "$examples" "$problem" && args=("$problem")
desk_start_program "${args[@]}"
desk_wait_title "$DESK_MAIN"
desk_steps "$steps"
desk_settle

# The main window, also while it is solving ("FENTO - solving WALL.DAT").
desk_find "$DESK_MAIN" || desk_lookup "FENTO - solving*" || desk_fail "no main window"
mx=$DESK_X my=$DESK_Y mw=$DESK_W mh=$DESK_H main_id=$DESK_ID
faults=()
for line in "${DESK_SHOWN[@]}"; do
    IFS='|' read -r id title hidden geo frame <<<"$line"
    read -r x y w h <<<"$geo"
    read -r l r t b <<<"$frame"
    fl=$((x - l)) ft=$((y - t)) fr=$((x + w + r)) fb=$((y + h + b))
    [ "$fl" -ge 0 ] && [ "$ft" -ge 0 ] && [ "$fr" -le "$DESK_SCREEN_W" ] && [ "$fb" -le "$DESK_SCREEN_H" ] ||
        faults+=("'$title': frame $fl,$ft to $fr,$fb is not wholly on the ${DESK_SCREEN_W}x$DESK_SCREEN_H screen")
    [ "$id" = "$main_id" ] && continue
    [ "$desktop" = fresh ] || [ "$desktop" = quiet ] || continue
    # The menu bar: the top DESK_MENU_H pixels of the main window's client area.
    if [ "$fl" -lt $((mx + mw)) ] && [ "$fr" -gt "$mx" ] && [ "$ft" -lt $((my + DESK_MENU_H)) ] && [ "$fb" -gt "$my" ]; then
        faults+=("'$title': frame $fl,$ft to $fr,$fb covers the main menu bar ($mx,$my to $((mx + mw)),$((my + DESK_MENU_H)))")
    fi
    # The status bar: the bottom DESK_STATUS_H pixels of the main window's client area.
    if [ "$fl" -lt $((mx + mw)) ] && [ "$fr" -gt "$mx" ] && [ "$ft" -lt $((my + mh)) ] && [ "$fb" -gt $((my + mh - DESK_STATUS_H)) ]; then
        faults+=("'$title': frame $fl,$ft to $fr,$fb covers the main status bar ($mx,$((my + mh - DESK_STATUS_H)) to $((mx + mw)),$((my + mh)))")
    fi
done

# Expected places: "TITLE@L,T" or "TITLE@L,T WxH" (with the client size) separated by ";".
IFS=';' read -ra wants <<<"$expected"
for want in "${wants[@]}"; do
    desk_trim "$want" want
    [ -n "$want" ] || continue
    title=${want%@*} at=${want##*@} size=
    [[ $at == *' '* ]] && size=${at#* } at=${at%% *}
    desk_lookup "$title" || { faults+=("'$title' is not shown"); continue; }
    x=$DESK_X y=$DESK_Y l=$DESK_L t=$DESK_T
    # The stored corner is the frame's or the client area's: either shows the line was applied.
    [ "$((x - l)),$((y - t))" = "$at" ] || [ "$x,$y" = "$at" ] ||
        faults+=("'$title': frame at $((x - l)),$((y - t)), client at $x,$y, stored at $at")
    [ -z "$size" ] || [ "${DESK_W}x$DESK_H" = "$size" ] ||
        faults+=("'$title': client area ${DESK_W}x$DESK_H, stored $size")
done

if [ ${#faults[@]} -gt 0 ]; then
    printf '%s\n' "${faults[@]}" >&2
    desk_fail "$row: ${#faults[@]} window(s) misplaced"
fi
echo "ok: $row"
