#!/usr/bin/env bash
# vantorel.exe under Wine, started in various folders: a second start brings
# the running window back (one window per folder); a folder without the home
# list gives the error box with the program's title and message, then the
# window; link list files saved as UTF-8 are read as the program's own text.
# Usage: starts_test.sh VANTOREL_EXE   (WINEPREFIX, WS_WINTREE set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: starts_test.sh VANTOREL_EXE}")
source "$here/winesession.sh"
source "$here/../x11/checks.sh"
source "$here/mainwindow.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-wine-starts.XXXXXX")
finish() {
    ws_stop
    rm -rf "$work"
}
trap finish EXIT

# make_folder DIR: a program folder with vantorel.exe alone.
make_folder() {
    mkdir -p "$1"
    cp "$program" "$1/vantorel.exe"
}
cp936() { iconv -f UTF-8 -t CP936; }

# start_main DIR: starts the program in DIR and waits for its window; sets
# window, top and vantorel_pid. Status 1 when no window came.
start_main() {
    ws_launch "$1/vantorel.exe"
    vantorel_pid=$XS_PID
    window=$(ws_wait_window "$main_title" 60) && find_main
}

# close_main: closes the window and checks that the program ended.
close_main() {
    local status=0
    xs_close "$window"
    xs_wait_exit "$vantorel_pid" 20 || status=$?
    same "$1: closing the window ends the program" 0 "$status"
}

# start_again DIR: starts the program once more in DIR; sets again_status
# to its exit status (124 while it still runs after 20 s).
start_again() {
    ws_launch "$1/vantorel.exe"
    again_status=0
    xs_wait_exit "$XS_PID" 20 || again_status=$?
}

ws_start
trap finish EXIT

# ---- a second start --------------------------------------------------------------
make_folder "$work/app"
printf 'Debian\r\nhttp://www.debian.org/\r\n' >"$work/app/vtsy.txt"
check "the first start opens its window" start_main "$work/app"
xs_wait_until 10 xs_maximized "$window" || true
xs_minimize "$window"
check "minimized into the tray" xs_wait_tray_icons 1
xs_wait_hidden "$window" || true
start_again "$work/app"
same "a second start in the same folder ends with status 0" 0 "$again_status"
check "the first window comes back from the tray" xs_wait_viewable "$window"
check "its tray icon is removed" xs_wait_tray_icons 0
check "still maximized" xs_wait_until 5 xs_maximized "$window"
same "one window on the screen" 1 "$(ws_find_window "$main_title" | grep -c . || true)"
same "one main window in Wine" 1 "$(main_tops | grep -c . || true)"

start_again "$work/app"
same "a second start while the window is shown ends with status 0" 0 "$again_status"
check "the window is still shown" xs_is_viewable "$window"
same "still one main window in Wine" 1 "$(main_tops | grep -c . || true)"
close_main "second start"

# ---- a missing home list -------------------------------------------------------
# error_box TITLE WHAT: waits for the error box of a missing file, titled
# TITLE, checks it and answers it with Enter (OK).
error_box() {
    local title=$1 what=$2 box box_top texts
    box=$(ws_wait_window "$title" 60) || true
    check "$what: the error box appears, titled \"$title\"" test -n "$box"
    box_top=$(ws_top_windows "$title" | head -n 1)
    box_top=${box_top#top } box_top=${box_top%% *}
    texts=$(ws_children "$box_top" | sed -n 's/.* text=//p')
    check "$what: it says \"File not found.\" (texts: $(tr '\n' '|' <<<"$texts"))" \
        grep -qx 'File not found.' <<<"$texts"
    same "$what: with one button" 1 "$(ws_children "$box_top" | grep -c ' class=Button ' || true)"
    [[ -z $box ]] || xs_key "$box" Return
    check "$what: OK closes the box" xs_wait_hidden "${box:-0x0}"
}

# The application's title is the program file's name up to its first ".",
# every letter after the first in lower case.
make_folder "$work/named"
mv "$work/named/vantorel.exe" "$work/named/VANTOREL.Portable.exe"
ws_launch "$work/named/VANTOREL.Portable.exe"
vantorel_pid=$XS_PID
error_box Vantorel "VANTOREL.Portable.exe"
window=$(ws_wait_window "$main_title" 30) || true
check "VANTOREL.Portable.exe: then its window opens" test -n "$window"
[[ -z $window ]] || close_main "VANTOREL.Portable.exe"

make_folder "$work/nohome"
ws_launch "$work/nohome/vantorel.exe"
vantorel_pid=$XS_PID
error_box vantorel "vantorel.exe"
window=$(ws_wait_window "$main_title" 30) || true
check "then the window opens" test -n "$window"
if [[ -n $window ]]; then
    find_main || true
    xs_wait_until 10 xs_maximized "$window" || true
    xs_screenshot "$work/nohome.png" "$window"
    same "with no list" "0 0" "$(xs_count_colour "$work/nohome.png" "$text_colour" "$(row_strip 1)") $(
        xs_count_colour "$work/nohome.png" "$link_colour" "$(row_strip 2)")"
    same "and its boxes" "1 0" "$(edit_visible 1) $(edit_visible 2)"
    # Enter on the placeholder reads the home list again: still missing.
    xs_key "$window" Return
    error_box vantorel "Enter without a home list"
    printf 'Debian\r\nhttp://www.debian.org/\r\n' >"$work/nohome/vtsy.txt"
    open_with xs_key "$window" Return Down Return
    same "once the file is there, Enter lists it" "http://www.debian.org/" "$opened"
    close_main "no home list"
fi

# ---- UTF-8 link list files -----------------------------------------------------
make_folder "$work/utf8"
printf 'UTF-8 首页\r\nhttp://utf8.example/home\r\n' >"$work/utf8/vtsy.txt"
printf '汉字 词典\nhttp://utf8.example/hanzi\n代码页 936\nhttp://cp936.example/\n' >"$work/utf8/vtwzk.txt"
printf 'more\r\n' >"$work/utf8/vtml.txt"
printf '汉字 代码页\r\nhttp://cp936.example/hanzi\r\n' | cp936 >"$work/utf8/more.txt"
check "the program starts with a UTF-8 home list" start_main "$work/utf8"
if [[ -n ${window:-} ]]; then
    same "no error box" "" "$(ws_top_windows vantorel)"
    same "the UTF-8 home list is shown as written" "UTF-8 首页|http://utf8.example/home" \
        "$(list_lines | paste -sd '|')"
    xs_wait_until 10 xs_maximized "$window" || true
    open_with xs_key "$window" Down Return
    same "its link opens" "http://utf8.example/home" "$opened"
    open_with enter_in_box "汉字" Down ctrl+End Return
    same "a typed Chinese keyword finds a UTF-8 record and a code page 936 one" \
        "http://cp936.example/hanzi" "$opened"
    open_with enter_in_box "汉字" Down Return
    same "the UTF-8 record comes first, in library order" "http://utf8.example/hanzi" "$opened"
    close_main "UTF-8"
fi

report_checks
