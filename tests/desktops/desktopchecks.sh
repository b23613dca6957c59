# Checks of the program shared by the GNOME and Plasma tests; sourced after
# desktopsession.sh and tests/x11/checks.sh, with a session started and
# `program` set. A desktop with a tray (DS_DESKTOP plasma) takes the window
# into the tray after a link and a minimize; one without (GNOME) leaves it.

title='^Vantorel2013'
tray=0
[[ $DS_DESKTOP != plasma ]] || tray=1

# A program folder inside the session's folder, readable by its user.
make_folder() {
    local dir=$WL_DIR/$1
    mkdir -p "$dir"
    cp "$program" "$dir/vantorel"
    cp "$(dirname "$program")/libvantorel-window.so" "$dir/"
    printf 'Debian\r\nhttp://www.debian.org/\r\nQt\r\nhttp://doc.qt.io/\r\n' >"$dir/vtsy.txt"
    printf 'Qt Widgets\r\nhttp://doc.qt.io/qt-6/qtwidgets-index.html\r\nCMake manual\r\nhttp://cmake.org/\r\n' >"$dir/vtwzk.txt"
    chmod -R a+rX "$dir"
    echo "$dir"
}

# x_window_of PID: status 0 when the process shows an X window (XWayland).
x_window_of() { wl_call xdotool search --onlyvisible --pid "$1" --name "$title" >/dev/null 2>&1; }

gone() { ! ds_window "$1" >/dev/null; }
not_maximized() { ds_shown "$1" && ! ds_maximized "$1"; }
opened_is() { [[ $(wl_last_opened) == "$1" ]]; }

# Where the window is after a link (link_leaves): in the tray (tray),
# minimized the ordinary way (minimized: an X11 program without a tray),
# or where it was (stays: a native Wayland window without a tray). A window
# minimized is brought back by a second start of again_folder's program.
link_leaves=tray
after_link() {
    local pid=$1 what=$2
    case $link_leaves in
    tray)
        check "$what hides the window" wl_wait_until 10 gone "$pid"
        check "into the tray" wl_wait_tray_items 1 10
        ;;
    minimized)
        check "$what minimizes the window the ordinary way (no tray)" \
            wl_wait_until 10 eval '[[ $(ds_window "$pid" | jq -r .minimized) == true ]]'
        start_again
        check "a second start brings it back" wl_wait_until 10 ds_shown "$pid"
        check "with the keyboard" wl_wait_until 10 ds_active "$pid"
        ;;
    stays)
        sleep 1 # the window must stay: nothing to wait for
        check "$what leaves the window on screen (no tray to come back from)" ds_shown "$pid"
        check "with the keyboard" ds_active "$pid"
        ;;
    esac
}

opens_maximized_with_the_keyboard() {
    local pid=$1
    check "maximized over the work area ($(ds_frame "$pid") in $(ds_work_area))" \
        wl_wait_until 10 ds_maximized "$pid"
    check "with the keyboard" wl_wait_until 10 ds_active "$pid"
}

# A keyword typed into the first box; Enter lists its link; Down and Enter open it.
search_and_link_by_enter() {
    local pid=$1 before
    before=$(wl_opened_count)
    ds_key Escape
    ds_type cmake
    ds_key Return Down Return
    check "a keyword typed finds its link, which Enter opens" \
        wl_wait_until 10 opened_is http://cmake.org/
    same "once" $((before + 1)) "$(wl_opened_count)"
    after_link "$pid" "a link by Enter"
}

# The home list again (Enter in the empty box), then a click on its first
# address row (slot 2: 180..209 in the window's own area, the rows centred
# with the 800-pixel box on the frame's width).
link_by_click() {
    local pid=$1 json x y w cx cy
    ds_key Escape Escape Return
    sleep 0.5
    json=$(ds_window "$pid") || true
    read -r x y w cx cy < <(jq -r '"\(.x) \(.y) \(.w) \(.cx) \(.cy)"' <<<"$json")
    # An X window's own area, as XWayland has it (the compositor's buffer
    # of it holds the frame too).
    local window_id
    if window_id=$(wl_call xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -n 1) &&
        [[ -n $window_id ]]; then
        read -r cx cy < <(wl_call xwininfo -id "$window_id" |
            awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 } END { print x + 0, y + 0 }')
    fi
    ds_click $((cx + (w - 800) / 2 + 30)) $((cy + 195))
    check "a click on a link opens it" wl_wait_until 10 opened_is http://www.debian.org/
    after_link "$pid" "a link by a click"
}

# A click on the tray item brings the window back as it was, with the keyboard.
comes_back_from_the_tray() {
    local pid=$1 state=${2:-maximized}
    ((tray)) || return 0
    wl_tray_activate >/dev/null || true
    check "a click on the tray item brings the window back" wl_wait_until 10 ds_shown "$pid"
    check "with the keyboard" wl_wait_until 10 ds_active "$pid"
    if [[ $state == maximized ]]; then
        check "maximized as before" wl_wait_until 10 ds_maximized "$pid"
    else
        check "in its normal size inside the work area ($(ds_frame "$pid"))" \
            wl_wait_until 10 eval 'not_maximized "$pid" && ds_inside_work_area "$pid"'
    fi
    check "and the item is gone" wl_wait_tray_items 0 10
}

# minimize_rounds PID ROUNDS tray|start FOLDER: the desktop's minimize (the
# title bar's button), round after round; the window comes back by the first
# click on the tray item (tray) or by a second start (start: a native
# Wayland window, whose minimize the compositor does not tell it).
minimize_rounds() {
    local pid=$1 rounds=$2 way=$3 i back=0
    again_folder=$4
    for ((i = 1; i <= rounds; i++)); do
        ds_set_state "$pid" minimize || true
        if [[ $way == tray ]]; then
            wl_wait_until 10 gone "$pid" && wl_wait_tray_items 1 10 || true
            wl_tray_activate >/dev/null || true
            wl_wait_until 10 ds_shown "$pid" && sleep 0.5 && ds_shown "$pid" && ((++back)) || true
            wl_wait_tray_items 0 5 || true
        else
            wl_wait_until 10 eval '! ds_shown "$pid"' || true
            ((i > 1)) || same "minimized, the window is no tray item" 0 "$(wl_tray_item_count || echo 0)"
            start_again
            wl_wait_until 10 ds_shown "$pid" && ((++back)) || true
        fi
    done
    if [[ $way == tray ]]; then
        same "minimized into the tray, the first click on the item brings the window back ($rounds rounds)" \
            "$rounds" "$back"
    else
        same "minimized, a second start brings the window back ($rounds rounds)" "$rounds" "$back"
    fi
    check "with the keyboard" wl_wait_until 10 ds_active "$pid"
    check "maximized as before" wl_wait_until 10 ds_maximized "$pid"
}

# start_again: starts the program of again_folder once more; sets
# again_status (124 while it still runs after 10 s).
start_again() {
    wl_launch "$again_folder/vantorel"
    again_status=0
    wl_wait_exit "$WL_PID" 10 || again_status=$?
}

into_tray_by_link() {
    ds_key Escape Escape Return Down Return
    wl_wait_until 10 gone "$1" || true
}
minimize() {
    ds_set_state "$1" minimize || true
    wl_wait_until 10 eval '! ds_shown "$1"' || true
}

# second_start_brings_back PID FOLDER WHERE SETUP
second_start_brings_back() {
    local pid=$1 state
    again_folder=$2
    "$4" "$pid"
    state=$(ds_maximized "$pid" 2>/dev/null && echo maximized || echo normal)
    start_again
    same "a second start $3 ends with status 0" 0 "$again_status"
    check "and brings the window back" wl_wait_until 10 ds_shown "$pid"
    check "with the keyboard" wl_wait_until 10 ds_active "$pid"
    ((tray)) || return 0
    check "without a tray item" wl_wait_tray_items 0 10
}

# Restored from maximized the whole frame lies in the work area, and so it
# does when it comes back restored from the tray or by a second start.
restored_inside_the_work_area() {
    local pid=$1
    again_folder=$2
    ds_set_state "$pid" restore || true
    check "restored by the title bar's button" wl_wait_until 10 not_maximized "$pid"
    check "the whole frame lies in the work area ($(ds_frame "$pid") in $(ds_work_area))" \
        wl_wait_until 5 ds_inside_work_area "$pid"
    sleep 0.5
    check "and stays there ($(ds_frame "$pid"))" ds_inside_work_area "$pid"
    if [[ $link_leaves == tray ]]; then
        into_tray_by_link "$pid"
        comes_back_from_the_tray "$pid" normal
        into_tray_by_link "$pid"
    else
        minimize "$pid"
    fi
    start_again
    check "restored and brought back by a second start" wl_wait_until 10 ds_shown "$pid"
    check "its whole frame lies in the work area ($(ds_frame "$pid") in $(ds_work_area))" \
        wl_wait_until 5 eval 'not_maximized "$pid" && ds_inside_work_area "$pid"'
    sleep 0.5
    check "and stays there ($(ds_frame "$pid"))" ds_inside_work_area "$pid"
    ds_set_state "$pid" maximize || true
    check "maximized again over the work area" wl_wait_until 10 ds_maximized "$pid"
}

# Another folder's program opens its window over this one; a second start
# brings this one to the front with the keyboard.
behind_another_window() {
    local pid=$1 other other_pid
    again_folder=$2
    other=$(make_folder other)
    wl_launch "$other/vantorel"
    other_pid=$WL_PID
    check "another folder's program opens its window" wl_wait_until 20 ds_shown "$other_pid"
    check "which takes the keyboard" wl_wait_until 10 ds_active "$other_pid"
    start_again
    same "a second start while the window is behind another ends with status 0" 0 "$again_status"
    check "and brings it to the front with the keyboard" wl_wait_until 10 ds_active "$pid"
    check "the other program keeps running" wl_running "$other_pid"
    close_window "$other_pid"
}

close_window() {
    ds_set_state "$1" close || true
    check "closing the window ends the program" wl_wait_until 10 eval '! wl_running "$1"'
}
