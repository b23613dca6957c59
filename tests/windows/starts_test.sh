#!/usr/bin/env bash
# vantorel.exe under Wine, started in various folders: a second start brings
# the running window back (one window per folder), or, where the running
# program is frozen or another program holds the folder's instance name,
# says so in an error box and ends with status 1; a second start while the
# first one's start-up error box is open brings that box forward; a folder
# without the home list gives the error box with the program's title and
# message, then the window; link list files saved as UTF-8 are read as the
# program's own text.
# Usage: starts_test.sh VANTOREL_EXE INSTANCEHOLDER_EXE   (WINEPREFIX, WS_WINTREE set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: starts_test.sh VANTOREL_EXE INSTANCEHOLDER_EXE"
program=$(realpath "${1:?$usage}")
holder=$(realpath "${2:?$usage}")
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

# box_texts TITLE: the texts of the first top-level window titled TITLE.
box_texts() {
    local box_top
    box_top=$(ws_top_windows "$1" | head -n 1)
    box_top=${box_top#top } box_top=${box_top%% *}
    ws_children "$box_top" | sed -n 's/.* text=//p'
}
# refused_start WHAT TEXT [BEFORE_READING]: the later start just launched
# opens no window but an error box titled "vantorel" that says TEXT; OK ends
# it with status 1. BEFORE_READING runs once the box is there.
refused_start() {
    local what=$1 text=$2 before=${3:-true} box texts status=0 pid=$XS_PID
    box=$(ws_wait_window vantorel 30) || true
    check "$what: the start says so in an error box" test -n "$box"
    $before
    texts=$(box_texts vantorel)
    check "$what: \"$text\" (texts: $(tr '\n' '|' <<<"$texts"))" grep -qxF "$text" <<<"$texts"
    [[ -z $box ]] || xs_key "$box" Return
    xs_wait_exit "$pid" 20 || status=$?
    same "$what: OK ends the start with status 1" 1 "$status"
}
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }

# A frozen program (stopped) answers nothing. Its windows are read only once
# it runs again: reading them would wait for it.
kill -STOP "$vantorel_pid"
ws_launch "$work/app/vantorel.exe"
refused_start "beside a frozen program" \
    "The program running from this folder does not answer; not starting a second one." \
    "kill -CONT $vantorel_pid"
kill -CONT "$vantorel_pid"
same "no second main window" 1 "$(main_tops | grep -c . || true)"
start_again "$work/app"
same "once it runs again, a start hands over to it" 0 "$again_status"
close_main "second start"

# Another program holds the folder's instance name.
make_folder "$work/held"
printf 'Debian\r\nhttp://www.debian.org/\r\n' >"$work/held/vtsy.txt"
cp "$holder" "$work/held/instanceholder.exe"
ws_launch "$work/held/instanceholder.exe" 60
holder_pid=$XS_PID
holder_log=$XS_LOG
if xs_wait_until 30 test -f "$work/held/held"; then
    pass "the other program holds the name"
else
    fail "the other program holds the name (its output: |$(tr '\n' '|' <"$holder_log"))"
    # What ran meanwhile, for finding out why it did not start in time.
    ps -o pid,stat,etime,args -p "$holder_pid" | sed 's/^/# /' || true
    pgrep -a -f '^[A-Z]:' | sed 's/^/# /' || true
fi
ws_launch "$work/held/vantorel.exe"
refused_start "beside another program holding the name" \
    "Another program holds this folder's instance name; not starting a second one."
same "no main window" 0 "$(main_tops | grep -c . || true)"
kill "$holder_pid" 2>/dev/null || true
xs_wait_exit "$holder_pid" 20 || true
check "once that program has ended, a start opens its window" start_main "$work/held"
[[ -z ${window:-} ]] || close_main "name held"

# A second start while the first start's error box (a missing home list) is
# open, with another window in front: the box comes forward. Wine 8 makes
# it the foreground window but does not ask the window manager to activate
# a window it manages, so the foreground is read from Wine.
make_folder "$work/boxed"
ws_launch "$work/boxed/vantorel.exe"
vantorel_pid=$XS_PID
box=$(ws_wait_window vantorel 60) || true
check "a missing home list holds the first start in its box" test -n "$box"
box_hwnd=$(ws_top_windows vantorel | head -n 1)
box_hwnd=${box_hwnd#top } box_hwnd=${box_hwnd%% *}
wine_foreground() { ws_tree | sed -n 's/^foreground //p'; }
xmessage -name cover -geometry 500x300+50+50 "a window on top" >/dev/null 2>&1 &
cover_pid=$!
cover=$(xs_wait_window '^cover$' 10) || true
xs_wait_until 5 eval '[[ $(active_window) == "$cover" ]]' || true
check "another window is active first" test "$(active_window)" = "$cover"
check "and the box is not Wine's foreground window" \
    xs_wait_until 5 eval '[[ $(wine_foreground) != "$box_hwnd" ]]'
start_again "$work/boxed"
same "a second start during the box ends with status 0" 0 "$again_status"
check "the box comes forward (Wine's foreground window)" \
    xs_wait_until 10 eval '[[ $(wine_foreground) == "$box_hwnd" ]]'
same "no main window on the screen yet" 0 "$(ws_find_window "$main_title" | grep -c . || true)"
kill "$cover_pid" 2>/dev/null || true
wait "$cover_pid" 2>/dev/null || true
[[ -z $box ]] || xs_key "$box" Return
window=$(ws_wait_window "$main_title" 30) || true
check "after OK the window opens" test -n "$window"
if [[ -n $window ]]; then
    find_main || true
    start_again "$work/boxed"
    same "a start then hands over to the window" 0 "$again_status"
    same "one main window" 1 "$(main_tops | grep -c . || true)"
    close_main "start-up box"
fi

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
