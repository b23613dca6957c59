#!/usr/bin/env bash
# vantorel.exe under Wine in a real window, as a user runs it from the
# unpacked zip: the sample data files beside it, LANG=zh_CN.UTF-8 (code
# page 936), openbox, and trayer as the tray host. The window's size, colour,
# title and boxes; links (http and https) opened by a click and by Enter into
# the tray and back; minimizing into the tray; a search of more than ten
# records walked to its end by keyboard; two keywords; the command words.
# Addresses are recorded by the xdg-open stand-in that Wine's winebrowser runs.
# Usage: window_test.sh VANTOREL_EXE SAMPLE_DATA_DIR   (WINEPREFIX, WS_WINTREE set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: window_test.sh VANTOREL_EXE SAMPLE_DATA_DIR}")
data_dir=$(realpath "${2:?usage: window_test.sh VANTOREL_EXE SAMPLE_DATA_DIR}")
source "$here/winesession.sh"
source "$here/../x11/checks.sh"
source "$here/mainwindow.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-wine.XXXXXX")
finish() {
    ws_stop
    rm -rf "$work"
}
trap finish EXIT

# The program folder as the zip unpacks it, plus a catalog member with a
# list longer than the window holds.
app=$work/app
mkdir "$app"
cp "$program" "$app/vantorel.exe"
cp "$data_dir"/{vtsy,vtwzk,vtml,dev,news}.txt "$app/"
for i in $(seq 1 25); do printf '长列表 %d\r\nhttp://long.example/%d\r\n' "$i" "$i"; done |
    iconv -f UTF-8 -t CP936 >"$app/long.txt"
printf 'long\r\n' >>"$app/vtml.txt"

ws_start
trap finish EXIT
started=$SECONDS
ws_launch "$app/vantorel.exe"
vantorel_pid=$XS_PID
window=$(ws_wait_window "$main_title" 90) || true
check "the window appears with its title" test -n "$window"
if [[ -z $window ]]; then
    echo "program log: $(tail -n 20 "$XS_LOG")"
    report_checks
    exit 1
fi
echo "# window mapped $((SECONDS - started)) s after the start (new X session and Wine server)"
check "the main window is known to Wine" find_main

# ---- the window at start -------------------------------------------------------
check "it opens maximized" xs_wait_until 10 xs_maximized "$window"
# (_NET_WORKAREA holds one area per desktop; openbox has 4, all alike.)
read -r work_x work_y work_w work_h _ < <(xprop -root _NET_WORKAREA | cut -d= -f2 | tr -d ',')
same "frame and all, it fills the work area (the screen less trayer's strip)" \
    "$work_x $work_y $work_w $work_h" "$(xs_outer_geometry "$window")"
xs_wait_until 10 eval '[[ $(xs_window_pixel "$window" 5 5) == "247 247 247" ]]' || true
width=$(window_width)
box_left=$(((width - 800) / 2))
read -r _ _ client_w client_h < <(xs_geometry "$window")
xs_screenshot "$work/start.png" "$window"
for point in "5 5" "5 60" "$((client_w - 30)) 60" "$((box_left - 10)) 110"; do
    same "background 0xF7F7F7 at $point" "247 247 247" "$(xs_pixel "$work/start.png" $point)"
done
title_left=$(((width - 174) / 2))
check "the title is drawn in mid grey, centred" \
    test "$(xs_count_colour "$work/start.png" "$title_colour" "178x24+$title_left+40")" -gt 0
same "no title colour left of it" 0 "$(xs_count_colour "$work/start.png" "$title_colour" "${title_left}x24+0+40")"

same "two input boxes" 2 "$(ws_children "$top" | grep -c ' class=Edit ' || true)"
same "Edit1 centred on the window's width on the screen, $width, 800 x 20 at top 100" \
    "$box_left,100,800,20" "$(edit_rect 1)"
same "Edit1 shown" 1 "$(edit_visible 1)"
same "Edit2 hidden at start" 0 "$(edit_visible 2)"
same "Edit2 200 wide at 608" "608,100,200,20" "$(edit_rect 2)"
same "Edit1 has the keyboard" "$(edit_handle 1)" "$(main_field focus)"
same "Edit1 holds the placeholder text" "搜索，从身边开始" "$(edit_text 1)"
title_line=$(ws_children "$top" | grep " class=$label_class text=V  a  n  t  o  r  e  l$" || true)
same "the title label, centred on the window's width" "$(((width - 174) / 2)),40" \
    "$(ws_field "$title_line" rect | cut -d, -f1-2)"
same "the home list's first record, title and address" \
    "Debian 官方网站 Debian home page|http://www.debian.org/" "$(list_lines | head -n 2 | paste -sd '|')"
same "the whole home list, the https address among the lines" 16 "$(list_lines | grep -c . || true)"
same "Edit1 is a white band without border (its right end)" "255 255 255" \
    "$(xs_pixel "$work/start.png" $((box_left + 790)) 110)"
white=$(xs_count_colour "$work/start.png" FFFFFF "300x20+$box_left+100")
check "the placeholder is drawn in Edit1 ($((6000 - white)) pixels not white)" test "$white" -lt 6000
check "the home list's first title in the text colour" \
    test "$(xs_count_colour "$work/start.png" "$text_colour" "$(row_strip 1)")" -gt 0
same "no link colour in a title line" 0 "$(xs_count_colour "$work/start.png" "$link_colour" "$(row_strip 1)")"
check "its address in the link colour" \
    test "$(xs_count_colour "$work/start.png" "$link_colour" "$(row_strip 2)")" -gt 0

# ---- links into the tray and back ----------------------------------------------
open_with click_link 2
same "a click on the first link opens its address" "http://www.debian.org/" "$opened"
check "the home list's https address in the link colour" \
    test "$(xs_count_colour "$work/start.png" "$link_colour" "$(row_strip 16)")" -gt 0
open_with click_link 16
same "a click on it opens it" "https://en.cppreference.com/w/" "$opened"
xs_screenshot "$work/back.png" "$window"
check "the window keeps its list" \
    test "$(xs_count_colour "$work/back.png" "$link_colour" "$(row_strip 2)")" -gt 0
check "still maximized after the tray" xs_wait_until 5 xs_maximized "$window"

xs_minimize "$window"
check "minimize hides the window" xs_wait_hidden "$window"
same "withdrawn, not left minimized" Withdrawn "$(xs_wm_state "$window")"
same "Wine's window is hidden, not minimized" "0 0" "$(main_field visible) $(main_field iconic)"
back_from_tray "minimize"
check "maximized again" xs_wait_until 5 xs_maximized "$window"
same "in the Normal state" Normal "$(xs_wm_state "$window")"

# ---- searches by keyboard -------------------------------------------------------
# A Chinese keyword typed into Edit1 selects 25 records; Down enters the
# rows, Ctrl+End goes to the last and Enter opens it.
open_with enter_in_box "长列表" Down ctrl+End Return
same "Enter on the last of 25 records, reached by Ctrl+End, opens it" "http://long.example/25" "$opened"
open_with enter_in_box "长列表" Down Down Down Down Down Down Down Down Down Down Down Down Return
same "twelve Downs walk past the tenth record" "http://long.example/12" "$opened"
open_with enter_in_box "长列表" Down ctrl+End Up Return
same "Up from the last record" "http://long.example/24" "$opened"
open_with enter_in_box "cMAKE 教程" Down Return
same "a Latin keyword in the wrong case and a Chinese one" \
    "http://cmake.org/cmake/help/latest/guide/tutorial/" "$opened"

# ---- the command words ------------------------------------------------------------
# edit_holds N TEXT: waits until EditN holds TEXT (read from the program).
edit_holds() { xs_wait_until 5 eval "[[ \$(edit_text $1) == $(printf %q "$2") ]]"; }
# command WORD: types WORD into the empty Edit1 and presses Enter once the
# box holds it; waits until the command has emptied the box.
command() {
    focus_edit1
    xs_key "$window" Escape
    xs_type "$window" "$1"
    edit_holds 1 "$1" || true
    xs_key "$window" Return
    check "\"$1\" empties Edit1" edit_holds 1 ""
}
xs_key "$window" Escape Escape
command 2
same "\"2\" shows Edit2" 1 "$(edit_visible 2)"
same "\"2\": Edit1 599 wide, Edit2 600 right of Edit1's left" \
    "$box_left,100,599,20 $((box_left + 600)),100,200,20" "$(edit_rect 1) $(edit_rect 2)"
command 2
same "\"2\" again changes no width" "599 200" "$(edit_rect 1 | cut -d, -f3) $(edit_rect 2 | cut -d, -f3)"

# Two keywords: Tab goes to Edit2, where Enter searches as well.
xs_type "$window" "长列表"
xs_key "$window" Tab
xs_type "$window" 13
check "Tab led to Edit2" edit_holds 2 13
open_with xs_key "$window" Return Down Return
same "Enter in Edit2 searches both keywords" "http://long.example/13" "$opened"
# "b" and Enter in Edit2: Explorer.exe is started with the search page (under
# Wine its explorer.exe hands the address to the shell, so it is recorded).
focus_edit1
xs_key "$window" Escape
xs_type "$window" b
edit_holds 1 b || true
open_with xs_key "$window" Tab Return
edit2_search=$opened
check "\"b\" with Enter in Edit2 opens a web search page ($opened)" grep -q '^http://' <<<"$opened"
same "Edit2 keeps its keyword through \"b\"" 13 "$(edit_text 2)"
command 1
same "\"1\" hides Edit2" 0 "$(edit_visible 2)"
same "\"1\": Edit1 800 wide again" "$box_left,100,800,20" "$(edit_rect 1)"
same "Edit2 keeps its keyword" 13 "$(edit_text 2)"
open_with enter_in_box "长列表" Down ctrl+End Return
same "the hidden Edit2's keyword still counts" "http://long.example/13" "$opened"

xs_key "$window" Escape Escape
xs_type "$window" abc
edit_holds 1 abc || true
xs_type "$window" '`'
check "the backquote empties Edit1" edit_holds 1 ""
xs_type "$window" abc
edit_holds 1 abc || true
xs_key "$window" Escape
check "Esc empties Edit1" edit_holds 1 ""

command 3
xs_screenshot "$work/cleared.png" "$window"
same "\"3\" leaves no list line" "" "$(list_lines)"
same "\"3\" clears the list" "0 0" \
    "$(xs_count_colour "$work/cleared.png" "$text_colour" "$(row_strip 1)") $(xs_count_colour "$work/cleared.png" "$link_colour" "$(row_strip 2)")"

xs_type "$window" 5
edit_holds 1 5 || true
xs_key "$window" Return
check "\"5\" shows the about entry" \
    xs_wait_until 5 eval '[[ $(list_lines | head -n 1) == "Vantorel 2013预览版 OB 2012.12.24" ]]'
open_with xs_key "$window" Down Return
check "\"5\": the about entry's address is a web address ($opened)" grep -q '^http://' <<<"$opened"
open_with enter_in_box b
check "\"b\" opens a web search page ($opened) and hides the window" grep -q '^http://' <<<"$opened"
same "\"b\" leaves Edit1 empty" "" "$(edit_text 1)"
same "both boxes' \"b\" open the same page" "$edit2_search" "$opened"
open_with enter_in_box "" Down Return
same "Enter on an empty box reloads the home list" "http://www.debian.org/" "$opened"

xs_close "$window"
status=0
xs_wait_exit "$vantorel_pid" 20 || status=$?
same "closing the window ends the program" 0 "$status"
same "no tray icon left" 0 "$(xs_tray_icon_count)"

report_checks
