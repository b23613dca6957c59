#!/usr/bin/env bash
# Vantorel among other programs, under Xvfb with openbox and the trayer tray
# host: one running program per folder through the session bus (real
# processes started one after the other, calls and garbage on the bus, a
# stopped program, no bus at all), the error box's frame and width, a later start bringing the box
# forward, a window restored from maximized
# inside the available area while a panel reserves space and without any
# panel (also by a pager after the error box and a key the window manager
# leaves to the window), and the program started through the link of an
# install.
# Usage: desktop_test.sh VANTOREL_PROGRAM BUILD_DIR PROBE_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: desktop_test.sh VANTOREL_PROGRAM BUILD_DIR PROBE_PROGRAM"
program=$(realpath "${1:?$usage}")
build_dir=$(realpath "${2:?$usage}")
probe=$(realpath "${3:?$usage}")
source "$here/xsession.sh"
source "$here/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-desktop.XXXXXX")
scratch=
finish() {
    xs_stop
    [[ -z $scratch ]] || userdel "$scratch" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# A program folder: the program under NAME, with a home list unless told.
make_folder() {
    local dir=$1 name=${2:-vantorel}
    mkdir -p "$dir"
    cp "$program" "$dir/$name"
    cp "$(dirname "$program")/libvantorel-window.so" "$dir/"
    printf 'Debian\r\nhttp://www.debian.org/\r\nQt\r\nhttp://doc.qt.io/\r\n' >"$dir/vtsy.txt"
}
make_folder "$work/app"
make_folder "$work/other"

main_title='^Vantorel2013预览版$'
window_count() { xs_find_window "$main_title" | grep -c . || true; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
# The folders' names that programs own on the session's bus.
owners() { busctl --user list --acquired --no-legend 2>/dev/null | awk '$1 ~ /^org\.vantorel\.Vantorel\.Folder\./ { print $1 }' | sort; }
# Starts a program once more; sets again_status to its exit status (124 while
# it still runs after 10 s).
start_again() {
    xs_launch "$@"
    again_status=0
    xs_wait_exit "$XS_PID" 10 || again_status=$?
}

xs_start --tray
trap finish EXIT
xs_record_open

# ---- one running program per folder ------------------------------------------
xs_launch "$work/app/vantorel"
first_pid=$XS_PID
window=$(xs_wait_window "$main_title" 20) || true
check "the first start opens its window" test -n "$window"
xs_wait_until 10 xs_maximized "$window" || true
same "it owns one name of its own on the session bus" 1 "$(owners | grep -c . || true)"

xs_minimize "$window"
check "minimized into the tray" xs_wait_tray_icons 1
xs_wait_hidden "$window" || true
start_again "$work/app/vantorel"
same "a second start in the same folder ends at once with status 0" 0 "$again_status"
check "the first window comes back from the tray" xs_wait_viewable "$window"
check "its tray icon is removed" xs_wait_tray_icons 0
check "still maximized" xs_wait_until 5 xs_maximized "$window"
same "one window" 1 "$(window_count)"

# Shown but covered by another window: a start brings it to the front.
xmessage -name cover -geometry 700x500+100+100 "a window on top" >/dev/null 2>&1 &
cover_pid=$!
cover=$(xs_wait_window '^cover$' 10) || true
xs_wait_until 5 eval '[[ $(active_window) == "$cover" ]]' || true
check "the covering window is active first" test "$(active_window)" = "$cover"
start_again "$work/app/vantorel"
same "a start while the window is shown ends with status 0" 0 "$again_status"
check "the running window is activated" xs_wait_until 10 eval '[[ $(active_window) == "$window" ]]'
kill "$cover_pid" 2>/dev/null || true
wait "$cover_pid" 2>/dev/null || true

# Another folder holds other data: its program runs on its own.
xs_launch "$work/other/vantorel"
other_pid=$XS_PID
check "a start in another folder opens a window of its own" \
    xs_wait_until 20 eval '(( $(window_count) == 2 ))'
check "and keeps running" xs_running "$other_pid"
same "two names, one per folder" 2 "$(owners | grep -c . || true)"
other_window=$(xs_find_window "$main_title" | grep -vx "$window" | head -n 1) || true
xs_close "$other_window"
status=0
xs_wait_exit "$other_pid" 10 || status=$?
same "closing it ends only that program" 0 "$status"
check "the first one still runs" xs_running "$first_pid"

# Two starts at once in a folder of their own, the second while the first
# still loads its window: one window, and the second start ends.
make_folder "$work/twin"
xs_launch "$work/twin/vantorel"
twin_a=$XS_PID
xs_launch "$work/twin/vantorel"
twin_b=$XS_PID
check "two starts at once open one window" xs_wait_until 20 eval '(( $(window_count) == 2 ))'
check "and one of them ends" xs_wait_until 10 eval '! xs_running "$twin_a" || ! xs_running "$twin_b"'
twin_status=0
if xs_running "$twin_a"; then twin_ended=$twin_b twin_runs=$twin_a; else twin_ended=$twin_a twin_runs=$twin_b; fi
xs_wait_exit "$twin_ended" 1 || twin_status=$?
same "with status 0" 0 "$twin_status"
sleep 1
same "still one window for that folder" 2 "$(window_count)"
xs_close "$(xs_find_window "$main_title" | grep -vx "$window" | head -n 1)"
xs_wait_exit "$twin_runs" 10 || true

# A program killed lets go of its name; the next start runs as usual and
# later starts hand over to it.
name=$(owners)
kill -KILL "$first_pid"
xs_wait_exit "$first_pid" 10 || true
check "the killed program's name is free" xs_wait_until 5 eval '[[ -z $(owners) ]]'
xs_launch "$work/app/vantorel"
restarted_pid=$XS_PID
check "a start after it opens its window" xs_wait_until 20 eval '(( $(window_count) == 1 ))'
sleep 1
check "and keeps running" xs_running "$restarted_pid"
same "under the same name" "$name" "$(owners)"
start_again "$work/app/vantorel"
same "a further start hands over to it" 0 "$again_status"

# ---- calls on the bus: a flood, garbage, a stopped program ----------------------
object=/${name//.//}
app_call() { busctl --user --timeout=10 call "$name" "$object" org.freedesktop.Application "$@"; }
descriptors() { find "/proc/$1/fd" -mindepth 1 -maxdepth 1 | wc -l; }
before=$(descriptors "$restarted_pid")
# Calls without waiting for the answers, and calls the program has no
# method for, with the wrong arguments or with tokens that are no strings.
callers=()
for ((i = 0; i < 40; ++i)); do
    busctl --user --expect-reply=no call "$name" "$object" org.freedesktop.Application \
        Activate 'a{sv}' 1 activation-token s "flood-$i" &
    callers+=($!)
    app_call Quit >/dev/null 2>&1 &
    callers+=($!)
    app_call Activate s garbage >/dev/null 2>&1 &
    callers+=($!)
done
wait "${callers[@]}" || true
check "a call without its dictionary is refused" eval '! app_call Activate s garbage 2>/dev/null'
check "a token that is no string is passed over" \
    app_call Activate 'a{sv}' 2 activation-token u 7 desktop-startup-id as 1 x
huge=$(head -c 100000 /dev/zero | tr '\0' x)
check "a large odd dictionary is read" app_call Activate 'a{sv}' 2 other s "$huge" activation-token s "$huge"
check "the program still runs" xs_running "$restarted_pid"
check "and holds as many descriptors as before" \
    xs_wait_until 8 eval '(( $(descriptors "$restarted_pid") == before ))'
start_again "$work/app/vantorel"
same "after the flood a start hands over" 0 "$again_status"
same "one window" 1 "$(window_count)"

# A program that owns its name but answers nothing (stopped): a start says
# so and ends within a few seconds instead of opening a second window.
kill -STOP "$restarted_pid"
started=$SECONDS
start_again "$work/app/vantorel"
kill -CONT "$restarted_pid"
same "a start beside a program that does not answer ends with status 1" 1 "$again_status"
check "within a few seconds ($((SECONDS - started)) s)" test $((SECONDS - started)) -le 7
check "saying so on standard error" grep -q "does not answer" "$XS_LOG"
same "one window" 1 "$(window_count)"
start_again "$work/app/vantorel"
same "once it answers again, a start hands over" 0 "$again_status"

# Another user reaches neither this session's bus nor the program.
if (($(id -u) == 0)); then
    scratch=vantorel-scratch$$
    useradd --system --no-create-home --shell /usr/sbin/nologin "$scratch"
    check "another user's call does not reach the program" eval '! setpriv --reuid="$scratch" \
        --regid="$scratch" --clear-groups busctl --user --timeout=3 call "$name" "$object" \
        org.freedesktop.Application Activate "a{sv}" 0 2>/dev/null'
    check "the program still runs" xs_running "$restarted_pid"
    userdel "$scratch"
    scratch=
else
    echo "# skipped: a call from another user (needs root to make a scratch user)"
fi

window=$(xs_find_window "$main_title" | head -n 1)
xs_close "$window"
xs_wait_exit "$restarted_pid" 10 || true
check "no name is left after the program ends" xs_wait_until 5 eval '[[ -z $(owners) ]]'

# ---- without a session bus --------------------------------------------------------
# The program runs on its own and says that a later start cannot find it; a
# later start there does not wait for it, but runs on its own too.
no_bus=(env DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" XDG_RUNTIME_DIR="$work/no-runtime")
xs_launch "${no_bus[@]}" "$work/app/vantorel"
alone_pid=$XS_PID
check "without a session bus the window opens" xs_wait_until 20 eval '(( $(window_count) == 1 ))'
check "saying that a second start cannot find it" grep -q "a second start cannot find this one" "$XS_LOG"
xs_launch "${no_bus[@]}" "$work/app/vantorel"
alone2_pid=$XS_PID
check "a second start there opens a window of its own at once" \
    xs_wait_until 20 eval '(( $(window_count) == 2 ))'
for window in $(xs_find_window "$main_title"); do
    xs_close "$window"
done
xs_wait_exit "$alone_pid" 10 || true
xs_wait_exit "$alone2_pid" 10 || true

# ---- the error box --------------------------------------------------------------
# A long program name gives a long title ("vantorel-link-finder"), which
# the box's text alone would not make room for.
box_dir=$work/box
make_folder "$box_dir" vantorel-link-finder
rm "$box_dir/vtsy.txt"
box_title=vantorel-link-finder
xs_launch "$box_dir/vantorel-link-finder"
box_pid=$XS_PID
box=$(xs_wait_window "^$box_title\$" 20) || true
check "a missing home list is reported at start" test -n "$box"
sleep 0.5
box_props=$(xprop -id "$box" 2>/dev/null) || true
check "the box is a dialog" grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG' <<<"$box_props"
# _MOTIF_WM_HINTS: flags, functions, decorations. Minimize is 8 and maximize
# 16 among the functions, 32 and 64 among the decorations.
read -r flags functions decorations < <(sed -n 's/^_MOTIF_WM_HINTS([^)]*) = \([^,]*\), \([^,]*\), \([^,]*\),.*/\1 \2 \3/p' <<<"$box_props")
check "it asks for neither minimize nor maximize ($functions, $decorations)" \
    test $((flags & 3)) -eq 3 -a $((functions & 1)) -eq 0 -a $((functions & 24)) -eq 0 \
    -a $((decorations & 1)) -eq 0 -a $((decorations & 96)) -eq 0
allowed=$(sed -n 's/^_NET_WM_ALLOWED_ACTIONS(ATOM) = //p' <<<"$box_props")
check "the window manager does not offer to maximize or resize it" \
    eval '[[ $allowed != *MAXIMIZE* && $allowed != *RESIZE* ]]'
# openbox's title bar here: the window icon, the title, the close button
# (the minimize button openbox keeps for every dialog takes one more place).
# Each button takes 15 pixels and 4 of padding, the bar 4 more at each end and
# the frame 1 at each side; the title is drawn in DejaVu Sans Bold 8 points.
title_width=$(convert -font DejaVu-Sans-Bold -pointsize 8 -density 96 "label:$box_title" -format %w info:)
read -r _ _ box_outer_width _ < <(xs_outer_geometry "$box") || box_outer_width=0
check "the box holds its title whole (frame $box_outer_width, title $title_width pixels)" \
    test "$box_outer_width" -ge $((title_width + 3 * 19 + 2 * 4 + 2))
# cover_and_start_again BOX WHAT: with another window active, a later start
# ends at once and brings BOX forward.
cover_and_start_again() {
    local box=$1 what=$2 cover cover_pid
    xmessage -name cover -geometry 500x300+50+50 "a window on top" >/dev/null 2>&1 &
    cover_pid=$!
    cover=$(xs_wait_window '^cover$' 10) || true
    xs_wait_until 5 eval '[[ $(active_window) == "$cover" ]]' || true
    check "$what: another window is active first" test "$(active_window)" = "$cover"
    start_again "$box_dir/vantorel-link-finder"
    same "$what: a later start ends with status 0" 0 "$again_status"
    check "$what: the box comes forward" xs_wait_until 10 eval '[[ $(active_window) == "$box" ]]'
    kill "$cover_pid" 2>/dev/null || true
    wait "$cover_pid" 2>/dev/null || true
}
cover_and_start_again "$box" "during the start-up box"
same "no window yet behind the box" 0 "$(window_count)"
xs_key "$box" Return || true
window=$(xs_wait_window "$main_title" 20) || true
check "after OK the window opens" test -n "$window"

# A box raised in the running window belongs to it and lies centred on it.
xs_wait_until 10 xs_maximized "$window" || true
xs_key "$window" Return # Enter on the start text reads the home list afresh
box=$(xs_wait_window "^$box_title\$" 20) || true
check "the missing home list is reported again" test -n "$box"
sleep 0.5
owner=$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p') || true
same "the box is the main window's dialog" "$window" "$owner"
read -r bx by bw bh < <(xs_outer_geometry "$box") || bx=-1000
read -r wx wy ww wh < <(xs_outer_geometry "$window") || true
dx=$((bx + bw / 2 - wx - ww / 2)) dy=$((by + bh / 2 - wy - wh / 2))
check "and is centred on it (off by $dx, $dy)" test "${dx#-}" -le 20 -a "${dy#-}" -le 20
cover_and_start_again "$box" "during the window's box"
check "the window behind it is shown" xs_is_viewable "$window"
# openbox offers to minimize any dialog, and takes its owner along: the box
# must not stay minimized, blocking the program out of sight.
xs_minimize "$box" || true
sleep 0.5
check "the box does not stay minimized" xs_wait_until 10 eval '[[ $(xs_wm_state "$box") == Normal ]] && xs_is_viewable "$box"'
xs_key "$box" Return || true
check "after OK the box is gone" xs_wait_hidden "$box" 10
if ! xs_is_viewable "$window"; then # the minimize took the window into the tray
    xs_click_tray_icon 1 || true
fi
check "and the window is back" xs_wait_viewable "$window" 10
xs_close "$window" || true
xs_wait_exit "$box_pid" 10 || true

# ---- a window restored from maximized ---------------------------------------------
# A panel along the bottom reserves 40 pixels (_NET_WM_STRUT), trayer 24 at the top.
xs_launch "$probe" panel 40
panel_pid=$XS_PID
workarea() { xprop -root _NET_WORKAREA | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p'; }
check "the panel reserves its space" xs_wait_until 10 eval '[[ $(workarea) == "0 24 1280 736" ]]'
((ok)) || echo "# root: $(xprop -root _NET_CURRENT_DESKTOP _NET_WORKAREA _NET_CLIENT_LIST | tr '\n' ' ')"
read -r ax ay aw ah < <(workarea)
echo "# work area: $ax $ay $aw $ah"

# A double click on the title bar restores and maximizes, as in openbox's default set-up.
double_click_title() {
    local x y w h
    read -r x y w h < <(xs_outer_geometry "$1")
    _xs_x xdotool mousemove $((x + w / 2)) $((y + 8)) click --repeat 2 --delay 80 1
}
inside() {
    local x y w h
    read -r x y w h < <(xs_outer_geometry "$window")
    ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah))
}
# Starts the program, which opens maximized over the area ax ay aw ah, and
# restores it with a double click on its title bar: its frame must lie in
# that area. Sets window and restore_pid.
restores_inside() {
    xs_launch "$work/app/vantorel"
    restore_pid=$XS_PID
    window=$(xs_wait_window "$main_title" 20) || true
    check "the window opens maximized" xs_wait_until 10 xs_maximized "$window"
    same "over the available area" "$ax $ay $aw $ah" "$(xs_outer_geometry "$window")"
    sleep 1 # as a user would: not while the window is still being shown
    double_click_title "$window"
    check "restored to its normal size" xs_wait_until 10 eval '! xs_maximized "$window"'
    check "its frame lies inside the available area ($(xs_outer_geometry "$window"))" \
        xs_wait_until 5 inside
    sleep 0.5
    check "and stays there ($(xs_outer_geometry "$window"))" inside
}
restores_inside
double_click_title "$window"
check "maximized again" xs_wait_until 10 xs_maximized "$window"
same "over the available area again" "$ax $ay $aw $ah" "$(xs_outer_geometry "$window")"
xs_close "$window"
xs_wait_exit "$restore_pid" 10 || true
kill "$panel_pid" 2>/dev/null || true
wait "$panel_pid" 2>/dev/null || true

# ---- started through the link of an install -------------------------------------------
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
xs_launch "$prefix/bin/vantorel"
installed_pid=$XS_PID
window=$(xs_wait_window "$main_title" 20) || true
check "the installed program starts through its link" test -n "$window"
sleep 1
check "it finds its data in its own folder: no error box" eval '! xs_find_window "^vantorel\$"'
xs_wait_until 10 xs_maximized "$window" || true
read -r _ _ outer_width _ < <(xs_outer_geometry "$window")
xs_click_in "$window" $(((outer_width - 800) / 2 + 8)) 190 # record 1's address line
check "a click on the first link of the sample home list" xs_wait_hidden "$window"
same "opens its address" "http://www.debian.org/" "$(tail -n 1 "$VANTOREL_OPEN_LOG")"
start_again "$prefix/lib/vantorel/vantorel"
same "a start by the program's real path hands over to it" 0 "$again_status"
check "and brings the window back" xs_wait_viewable "$window"
xs_close "$window"
xs_wait_exit "$installed_pid" 10 || true

# ---- restored from maximized on a desktop without any panel --------------------------
xs_stop
xs_start
trap finish EXIT
ax=0 ay=0 aw=1280 ah=800 # the whole screen
restores_inside
# Every way back to the normal size, and each time again: the title bar's
# maximize button (third from the right, 16 wide with 2 between), a double
# click after a maximize, and a restore right after a later start brought
# the minimized window back.
button_of_title() {
    local x y w h
    read -r x y w h < <(xs_outer_geometry "$1")
    xs_click $((x + w - 2 - 18 * 2 + 8)) $((y + 9))
}
restored_inside_again() {
    check "$1: restored to its normal size" xs_wait_until 10 eval '! xs_maximized "$window"'
    check "$1: its frame lies inside the screen" xs_wait_until 5 inside
    sleep 0.5
    check "$1: and stays there ($(xs_outer_geometry "$window"))" inside
}
double_click_title "$window"
check "maximized by a double click" xs_wait_until 10 xs_maximized "$window"
button_of_title "$window"
restored_inside_again "the title bar's button"
button_of_title "$window"
check "maximized by the button" xs_wait_until 10 xs_maximized "$window"
double_click_title "$window"
restored_inside_again "a double click once more"
double_click_title "$window"
xs_wait_until 10 xs_maximized "$window" || true
xs_minimize "$window"
check "minimized the ordinary way (no tray)" xs_wait_until 10 eval '[[ $(xs_wm_state "$window") == Iconic ]]'
start_again "$work/app/vantorel"
# The maximized state outlives the minimize: the window counts as back once
# the window manager shows it again.
shown_maximized() {
    [[ $(xs_wm_state "$window") == Normal ]] && xs_is_viewable "$window" && xs_maximized "$window"
}
check "a later start brings it back maximized" xs_wait_until 10 shown_maximized
sleep 1 # as a user would: not while the window is still being shown
double_click_title "$window"
restored_inside_again "after a later start"
xs_close "$window"
status=0
xs_wait_exit "$restore_pid" 10 || status=$?
same "closing the restored window ends the program" 0 "$status"

# A fresh start: a search without a library raises the error box, Enter
# dismisses it, the window gets a key that openbox leaves to it
# (Super+Down), and a pager restores it (wmctrl, as a taskbar would).
xs_launch "$work/app/vantorel"
restore_pid=$XS_PID
window=$(xs_wait_window "$main_title" 20) || true
check "a fresh start opens its window" test -n "$window"
check "maximized" xs_wait_until 10 xs_maximized "$window"
sleep 1 # as a user would: not while the window is still being shown
xs_type "$window" qt
xs_key "$window" Return
box=$(xs_wait_window '^vantorel$' 20) || true
check "a search without vtwzk.txt raises the error box" test -n "$box"
xs_key "$box" Return
check "Enter dismisses it" xs_wait_hidden "$box" 10
check "the window is still maximized" xs_maximized "$window"
_xs_x xdotool key --window "$window" super+Down
_xs_x wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
restored_inside_again "after the error box, Super+Down and a pager's restore"
xs_close "$window"
status=0
xs_wait_exit "$restore_pid" 10 || status=$?
same "and closing it ends the program" 0 "$status"

report_checks
