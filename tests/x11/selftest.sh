#!/usr/bin/env bash
# Checks the helpers of xsession.sh in a real virtual session: a window of
# xmessage (found by name, measured, photographed, given a key, minimized and
# closed), the xdg-open stand-in, and the small Qt program x11_probe: Chinese
# and Latin text typed into its input box, its tray icon found in trayer and
# clicked. Then a session without tray host, in which Qt must see no tray.
# Usage: selftest.sh X11_PROBE_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
probe=$(realpath "${1:?usage: selftest.sh X11_PROBE_PROGRAM}")
source "$here/xsession.sh"

source "$here/checks.sh"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-xtest.XXXXXX")
finish() {
    xs_stop
    rm -rf "$work"
}

# ---- session with tray host ----
outer_display=${DISPLAY-(unset)}
outer_path=$PATH
started=$(now_ms)
xs_start --tray
start_ms=$(($(now_ms) - started))
trap finish EXIT
check "display answers" eval '_xs_x xdpyinfo >/dev/null'
same "screen size" 1280x800 "$(xdpyinfo | awk '/dimensions:/ { print $2 }')"
same "private runtime folder" 700 "$(stat -c %a "$XDG_RUNTIME_DIR")"
same "Qt is sent to X" xcb "$QT_QPA_PLATFORM"
xvfb_pid=${_xs_pids[0]}
display_socket=/tmp/.X11-unix/X${DISPLAY#:}
session_dir=$XS_DIR
check "display socket exists" test -S "$display_socket"
display_socket_inode=$(stat -c %i "$display_socket")
same "tray panel at the top right corner" "1180 0 100 24" "$(xs_geometry "$XS_TRAY_PANEL")"
same "tray starts empty" 0 "$(xs_tray_icon_count)"

# ---- a window: find, measure, photograph ----
title="Harness probe 窗口"
xs_launch xmessage -title "$title" -xrm '*background: #F7F7F7' -xrm '*foreground: #424142' \
    -buttons okay:3 -default okay "Vantorel harness"
message_pid=$XS_PID
window=$(xs_wait_window "^$title\$") || true
check "window found by its name" test -n "$window"
check "window is viewable" xs_is_viewable "$window"
same "no other window of that name" "$window" "$(xs_find_window "^$title\$")"
check "absent name is not found" eval '! xs_find_window "^no such window$"'
read -r x y w h < <(xs_geometry "$window") || true
read -r left right top bottom < <(xs_frame_extents "$window") || true
check "openbox framed it with a title bar" test "$top" -gt 0
same "outer geometry adds the frame" "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))" \
    "$(xs_outer_geometry "$window")"
same "wm state" Normal "$(xs_wm_state "$window")"

# xmessage draws its text some time after its window is mapped.
text_drawn() {
    xs_screenshot "$work/window.png" "$window" && (($(xs_count_colour "$work/window.png" 424142) > 20))
}
check "text drawn in the text colour" xs_wait_until "$XS_WAIT" text_drawn
same "window shot has the window's size" "${w}x${h}" "$(identify -format %wx%h "$work/window.png")"
same "window background pixel" "247 247 247" "$(xs_pixel "$work/window.png" 1 1)"
same "same pixel read from the screen now" "247 247 247" "$(xs_window_pixel "$window" 1 1)"
same "no link-blue pixel in the window" 0 "$(xs_count_colour "$work/window.png" 6A6AFF)"
# A made picture: 20x10 grey with a 5x10 blue bar at the left edge.
convert -size 20x10 xc:'#F7F7F7' -fill '#6A6AFF' -draw 'rectangle 0,0 4,9' "$work/bar.png"
same "colour count" 50 "$(xs_count_colour "$work/bar.png" 6A6AFF)"
same "colour count of the other colour" 150 "$(xs_count_colour "$work/bar.png" F7F7F7)"
same "colour count in a region" 30 "$(xs_count_colour "$work/bar.png" 6A6AFF 3x10+2+0)"
same "colour count in a region without it" 0 "$(xs_count_colour "$work/bar.png" 6A6AFF 10x10+10+0)"
same "pixel in the bar" "106 106 255" "$(xs_pixel "$work/bar.png" 4 9)"
same "pixel beside the bar" "247 247 247" "$(xs_pixel "$work/bar.png" 5 0)"
xs_screenshot "$work/screen.png"
same "screen shot size" 1280x800 "$(identify -format %wx%h "$work/screen.png")"
same "window pixel on the screen shot" "247 247 247" "$(xs_pixel "$work/screen.png" $((x + 1)) $((y + 1)))"

# ---- keyboard: Return presses the default button, xmessage exits with 3 ----
xs_key "$window" Return
status=0
xs_wait_exit "$message_pid" || status=$?
same "key reached the window" 3 "$status"
check "closed window is gone" xs_wait_hidden "$window"
check "openbox lets go of the ended window" xs_settle
check "openbox's client list no longer names it" \
    eval '[[ " $(xprop -root _NET_CLIENT_LIST | tr -d ",") " != *" $window "* ]]'

# ---- minimize and close a second window ----
xs_launch xmessage -title "$title 2" "second"
second_pid=$XS_PID
same "a second launch of a name logs apart" "$XS_DIR/xmessage-2.log" "$XS_LOG"
second=$(xs_wait_window "^$title 2\$") || true
xs_minimize "$second"
check "minimized window is hidden" xs_wait_hidden "$second"
check "minimized window is Iconic" xs_wait_until "$XS_WAIT" eval '[[ $(xs_wm_state "$second") == Iconic ]]'
check "minimized window has _NET_WM_STATE_HIDDEN" eval '[[ $(xs_net_wm_state "$second") == *_NET_WM_STATE_HIDDEN* ]]'
_xs_x xdotool windowactivate --sync "$second" >/dev/null 2>&1 || true
check "restored window is viewable" xs_wait_viewable "$second"
xs_close "$second"
status=0
xs_wait_exit "$second_pid" || status=$?
check "closing the window ended xmessage (status $status)" test "$status" -ne 124

# ---- xdg-open stand-in ----
xs_record_open
same "xdg-open is the stand-in" "$here/bin/xdg-open" "$(command -v xdg-open)"
xdg-open "http://www.debian.org/"
xdg-open www.example.org "second argument"
same "xdg-open calls recorded" $'http://www.debian.org/\nwww.example.org second argument' \
    "$(cat "$VANTOREL_OPEN_LOG")"

# ---- typing into a Qt input box ----
xs_launch "$probe" input
input_pid=$XS_PID
input_log=$XS_LOG
input_window=$(xs_wait_window '^Harness input probe$') || true
check "input probe window found" test -n "$input_window"
typed="维基百科 Qt 地图 ok"
xs_type "$input_window" "$typed"
xs_key "$input_window" Return
status=0
xs_wait_exit "$input_pid" || status=$?
same "input probe ended normally" 0 "$status"
same "typed text arrived whole" "$typed" "$(grep -v '^qt\.' "$input_log" | tail -n 1)"

# ---- tray icon of a Qt program, three times in a row ----
# Each run of the probe gets the X ids of the run before and makes its
# windows in the same order: openbox and trayer must have let go of the old
# ones first, which xs_launch waits for.
for round in 1 2 3; do
    xs_launch "$probe" tray
    probe_pid=$XS_PID
    probe_log=$XS_LOG
    check "round $round: tray icon appears" xs_wait_tray_icons 1
    if ((!ok)); then
        echo "probe output:" && cat "$probe_log"
        xwininfo -id "$XS_TRAY_PANEL" -tree
    fi
    read -r icon ix iy iw ih < <(xs_tray_icons) || true
    check "round $round: icon lies inside the tray (${ix:-},${iy:-} ${iw:-}x${ih:-})" \
        test "${ix:-0}" -ge 1180 -a $((${ix:-0} + ${iw:-0})) -le 1280 -a "${iy:-0}" -ge 0 \
        -a $((${iy:-0} + ${ih:-0})) -le 24 -a "${iw:-0}" -gt 8
    check "round $round: icon window is viewable" xs_is_viewable "${icon:-}"
    check "round $round: Qt saw the tray" grep -qx "tray available: 1" "$probe_log"
    # The icon is painted some time after its window appears.
    icon_colour() {
        xs_screenshot "$work/tray.png" &&
            xs_pixel "$work/tray.png" $((${ix:-0} + ${iw:-0} / 2)) $((${iy:-0} + ${ih:-0} / 2))
    }
    check "round $round: icon shows its colour" \
        xs_wait_until "$XS_WAIT" eval '[[ $(icon_colour) == "106 106 255" ]]'
    xs_click_tray_icon 1 || true
    status=0
    xs_wait_exit "$probe_pid" || status=$?
    same "round $round: clicked probe ended normally" 0 "$status"
    check "round $round: click reached the icon" grep -qx activated "$probe_log"
    check "round $round: tray is empty again" xs_wait_tray_icons 0
done
check "tray lets go of the ended icon's socket" xs_settle
same "only trayer's own windows are left in the tray" "$_xs_tray_fixed" \
    "$(_xs_tray_children | cut -d ' ' -f 1 | tr '\n' ' ')"
check "clicking a missing icon fails" eval '! xs_click_tray_icon 1 2>/dev/null'

# ---- stop ----
started=$(now_ms)
xs_stop
stop_ms=$(($(now_ms) - started))
check "Xvfb ended" eval '! kill -0 "$xvfb_pid" 2>/dev/null'
# Another test running beside this one may start its own server on the
# number just freed: a socket of the same name is then that server's.
check "display socket removed" eval \
    '[[ ! -e $display_socket || $(stat -c %i "$display_socket") != "$display_socket_inode" ]]'
check "session folder removed" test ! -e "$session_dir"
same "DISPLAY given back" "$outer_display" "${DISPLAY-(unset)}"
same "PATH given back" "$outer_path" "$PATH"

# ---- session without tray host ----
xs_start
trap finish EXIT
status=0
xs_launch "$probe" tray
xs_wait_exit "$XS_PID" || status=$?
same "without tray host Qt sees no tray" 3 "$status"
check "asking for tray icons without tray host fails" eval '! xs_tray_icons 2>/dev/null'
xs_stop

echo "session start took ${start_ms} ms, stop ${stop_ms} ms"
report_checks
