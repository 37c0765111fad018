#!/usr/bin/env bash
# One row of question-paths.table: starts the program on a virtual desktop, takes the path a
# person takes (windows shown, then the command that asks), and checks what the window manager
# shows: the asking window is the topmost window of the program, it is the active window and its
# frame lies on the screen. When the row names one, Escape closes it and the focus must go back
# to the window that asked.
# usage: question_path_test.sh PROGRAM TABLE ROW EXAMPLES_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_lib.sh
. "$here/desktop_lib.sh"
program=$1 table=$2 row=$3 examples=$4

desk_read_row "$table" "$row"
desk_fields problem steps asks back

desk_begin "$program"
# A desktop file that is not read at start-up: no first-start question, every window at its
# first place. "fresh" rows start without one.
[ "$problem" = fresh ] || desk_write_desktop_file 0
args=()
if [ "$problem" != - ] && [ "$problem" != fresh ]; then
    desk_copy_problem "$examples" "$problem"
    args=("$problem")
fi
desk_start_program "${args[@]}"
desk_wait_title "$DESK_MAIN"
# Start-up ends with the message window and its tips; a window shown after the row's first
# click would take the focus from it.
[ "$problem" = fresh ] || desk_wait_title "Message window"
desk_settle
desk_steps "$steps"
desk_wait_title "$asks"
desk_settle

desk_read
[ ${#DESK_SHOWN[@]} -gt 0 ] || desk_fail "no window of the program is shown"
IFS='|' read -r topId topTitle _ geo frame <<<"${DESK_SHOWN[-1]}"
# shellcheck disable=SC2053
[[ $topTitle == $asks ]] || desk_fail "'$asks' is not the topmost window of the program (top: '$topTitle')"
active=$DESK_ACTIVE_TITLE
[ "$DESK_ACTIVE_ID" != 0 ] || active="(none)"
[ "$DESK_ACTIVE_ID" = "$topId" ] ||
    desk_fail "'$asks' is on top but not the active window (active: '$active')"
read -r x y w h <<<"$geo"
read -r l r t b <<<"$frame"
[ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le "$DESK_SCREEN_W" ] &&
    [ $((y + h + b)) -le "$DESK_SCREEN_H" ] || desk_fail "the frame of '$asks' is not wholly on the screen"

if [ -n "$back" ]; then
    xdotool key --clearmodifiers Escape
    desk_wait_gone "$asks"
    desk_settle
    desk_active_is "$back" || desk_fail "after '$asks' closed the active window is '$(desk_active_title)', not '$back'"
fi
echo "ok: $row"
