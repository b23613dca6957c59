#!/usr/bin/env bash
# The Wine session helpers, checked against wineprobe.exe: what the tests of
# the Windows program take for granted of Wine in the X session. The window
# found by its Chinese title; the ANSI code page 936 that LANG=zh_CN.UTF-8
# gives; the controls read by wintree.exe; typed Chinese text; an address
# handed by ShellExecuteW to the recording xdg-open; a tray icon docked in
# trayer whose click comes back; the Wine server kept between starts.
# Usage: winesession_selftest.sh WINEPROBE_EXE   (WINEPREFIX, WS_WINTREE set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
probe=$(realpath "${1:?usage: winesession_selftest.sh WINEPROBE_EXE}")
source "$here/winesession.sh"
source "$here/../x11/checks.sh"

trap ws_stop EXIT
check "the session starts" ws_start
trap ws_stop EXIT
server=$_ws_server_pid

title='探针 probe'
ws_launch "$probe"
probe_pid=$XS_PID
window=$(ws_wait_window "$title" 90) || true
check "ws_wait_window finds the window by its Chinese title" test -n "$window"
same "ws_find_window finds one" "$window" "$(ws_find_window "$title")"
check "not a window of another title" eval '! ws_find_window "探针"'
top=$(ws_top_windows "$title")
check "ws_top_windows lists it" test -n "$top"
top_handle=${top#top } top_handle=${top_handle%% *}
edit=$(ws_children "$top_handle" | grep ' class=Edit ' || true)
same "the Chinese locale gives code page 936" "acp=936" "$(ws_field "$edit" text)"
same "ws_field reads a control's place" "10,10,300,24" "$(ws_field "$edit" rect)"
same "and whether it is shown" 1 "$(ws_field "$edit" visible)"

xs_key "$window" End
xs_type "$window" " 中文"
check "typed Chinese text reaches the input box" \
    xs_wait_until 5 eval '[[ $(ws_field "$(ws_children "$top_handle" | grep " class=Edit ")" text) == "acp=936 中文" ]]'

xs_click_in "$window" 20 70
check "a click that opens an address hides the window" xs_wait_hidden "$window"
check "its tray icon docks in trayer" xs_wait_tray_icons 1
check "winebrowser runs the recording xdg-open" xs_wait_until 10 eval '(( $(xs_opened_count) == 1 ))'
same "with the address" "http://probe.example/" "$(xs_last_opened)"
xs_click_tray_icon 1 || true
check "a press on the icon reaches the program" xs_wait_viewable "$window"
check "which removes the icon" xs_wait_tray_icons 0
xs_minimize "$window"
check "the window manager's minimize arrives as SC_MINIMIZE" xs_wait_tray_icons 1
xs_click_tray_icon 1 || true
xs_wait_viewable "$window" || true

xs_close "$window"
status=0
xs_wait_exit "$probe_pid" 20 || status=$?
same "closing the window ends the program" 0 "$status"
check "the Wine server outlives its last program" xs_running "$server"
ws_launch "$probe"
check "and serves the next start" test -n "$(ws_wait_window "$title" 30 || true)"
ws_stop
check "ws_stop ends the Wine server" eval '! xs_running "$server"'
report_checks
