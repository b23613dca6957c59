#!/usr/bin/env bash
# Vantorel in a real window under Xvfb, with openbox and the trayer tray
# host: the window's look, opening a link into the tray and back, minimizing
# into the tray, keywords typed into the running program, a list longer than
# the window reached by keyboard and wheel, and minimizing where there is no
# tray.
# Usage: window_test.sh VANTOREL_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: window_test.sh VANTOREL_PROGRAM}")
source "$here/xsession.sh"
source "$here/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-window.XXXXXX")
finish() {
    xs_stop
    rm -rf "$work"
}
trap finish EXIT

# The program reads its data files from its own folder.
app=$work/app
mkdir "$app"
cp "$program" "$(dirname "$program")/libvantorel-window.so" "$app/"
cp937() { iconv -f UTF-8 -t CP936 >"$app/$1"; }
printf 'Debian 官方网站\nwww.debian.org\nQt 文档\nhttp://doc.qt.io/\n' | cp937 vtsy.txt
printf 'Qt 文档 Widgets\nhttp://doc.qt.io/qt-6/qtwidgets-index.html\nCMake 手册\r\nhttp://cmake.org/\r\n' | cp937 vtwzk.txt
printf 'news\nlong\n' | cp937 vtml.txt
printf '中文 新闻\nhttp://news.example.cn/\n' | cp937 news.txt
# A list four times as long as the window holds.
for i in $(seq 1 40); do printf '长列表 %d\r\nhttp://long.example/%d\r\n' "$i" "$i"; done | cp937 long.txt


# ---- with a tray --------------------------------------------------------------
xs_start --tray
trap finish EXIT
xs_record_open
xs_launch "$app/vantorel"
vantorel_pid=$XS_PID
window=$(xs_wait_window '^Vantorel2013预览版$' 20) || true
check "the window appears" test -n "$window"
check "it opens maximized" xs_wait_until 10 xs_maximized "$window"
xs_wait_until 5 eval '[[ $(xs_window_pixel "$window" 5 5) == "247 247 247" ]]' || true

read -r outer_x outer_y outer_width outer_height < <(xs_outer_geometry "$window")
box_left=$(((outer_width - 800) / 2))
row_top() { echo $(($1 * 30 + 120)); } # slot 1 is the first title line

xs_screenshot "$work/start.png" "$window"
same "background" "247 247 247" "$(xs_pixel "$work/start.png" 5 5)"
same "the input box is a white band" "255 255 255" "$(xs_pixel "$work/start.png" $((box_left + 780)) 110)"
title_pixels=$(xs_count_colour "$work/start.png" 424142 "300x22+$box_left+$(row_top 1)")
check "the first title line is drawn in the text colour ($title_pixels pixels)" test "$title_pixels" -gt 0
link_pixels=$(xs_count_colour "$work/start.png" 6A6AFF "300x22+$box_left+$(row_top 2)")
check "the first address line is drawn in the link colour ($link_pixels pixels)" test "$link_pixels" -gt 0
same "no link colour in a title line" 0 "$(xs_count_colour "$work/start.png" 6A6AFF "300x22+$box_left+$(row_top 1)")"

# A click on a link opens it and hides the window into the tray.
xs_click_in "$window" $((box_left + 8)) $(($(row_top 2) + 10))
check "the window leaves the screen" xs_wait_hidden "$window"
same "it is withdrawn, not minimized" Withdrawn "$(xs_wm_state "$window")"
check "one tray icon" xs_wait_tray_icons 1
same "the address was handed to the desktop" "http://www.debian.org" "$(xs_last_opened)"

xs_click_tray_icon 1
check "a press on the icon brings the window back" xs_wait_viewable "$window"
check "the icon is gone" xs_wait_tray_icons 0
check "the window is still maximized" xs_wait_until 5 xs_maximized "$window"

# The minimize button hides into the tray as well.
xs_minimize "$window"
check "minimize adds the icon" xs_wait_tray_icons 1
check "minimize hides the window" xs_wait_hidden "$window"
sleep 0.5
check "it stays hidden" eval '! xs_is_viewable "$window"'
same "it is withdrawn, not left minimized" Withdrawn "$(xs_wm_state "$window")"
xs_click_tray_icon 1
check "back from the tray" xs_wait_viewable "$window"
check "maximized again" xs_wait_until 5 xs_maximized "$window"
check "not minimized" test "$(xs_wm_state "$window")" = Normal
same "one icon at most, and none now" 0 "$(xs_tray_icon_count)"

# opened_by COMMAND [ARG...]: runs COMMAND, which opens a link in the window,
# and prints the address opened (nothing when none was); then brings the
# window back from the tray.
opened_by() {
    local before
    before=$(xs_opened_count)
    "$@" >/dev/null
    if xs_wait_until 5 eval '(( $(xs_opened_count) > before ))'; then
        xs_last_opened
    fi
    xs_wait_hidden "$window" || true
    xs_click_tray_icon 1 || true
    xs_wait_viewable "$window" || true
}

# Keywords typed into the running program: a Chinese one, then a Latin one
# in the wrong case, each checked by opening the first link listed.
search_and_click_first() {
    xs_key "$window" Escape
    xs_type "$window" "$1"
    xs_key "$window" Return
    sleep 0.5
    xs_click_in "$window" $((box_left + 8)) $(($(row_top 2) + 10))
}
same "a Chinese keyword finds its link" "http://doc.qt.io/qt-6/qtwidgets-index.html" \
    "$(opened_by search_and_click_first "文档")"
same "a Latin keyword finds its link whatever the case" "http://cmake.org/" \
    "$(opened_by search_and_click_first "cMAKE")"
same "member files of the catalog are searched" "http://news.example.cn/" \
    "$(opened_by search_and_click_first "新闻")"
xs_screenshot "$work/search.png" "$window"

# A list longer than the window: the keyboard and the wheel reach its last
# record, whose rows are built only as they come into view. Each way ends by
# opening a link: the address opened tells the record reached.
list_long() {
    xs_key "$window" Escape ctrl+a BackSpace
    xs_type "$window" "长列表"
    xs_key "$window" Return
    sleep 0.5
}
list_long_and_press() {
    list_long
    xs_key "$window" "$@"
}
list_long_and_wheel_to_the_end() {
    list_long
    local window_x window_y window_height
    read -r window_x window_y _ window_height < <(xs_geometry "$window")
    _xs_x xdotool mousemove $((window_x + box_left + 400)) $((window_y + window_height / 2)) \
        click --repeat 60 --delay 20 5
    sleep 0.5
    # Scrolled to the end, the last address line is the window's bottom line.
    xs_click_in "$window" $((box_left + 8)) $((window_height - 10))
}
same "Ctrl+End reaches the last record of 40" http://long.example/40 \
    "$(opened_by list_long_and_press Down ctrl+End Return)"
page_record=$(opened_by list_long_and_press Down Next Return)
page_record=${page_record##*/}
check "Page Down moves a window's height of records (to $page_record)" \
    test "${page_record:-0}" -gt 8 -a "${page_record:-40}" -lt 40
same "the wheel reaches the last record, whose link a click opens" \
    http://long.example/40 "$(opened_by list_long_and_wheel_to_the_end)"

xs_close "$window"
status=0
xs_wait_exit "$vantorel_pid" 10 || status=$?
same "closing the window ends the program" 0 "$status"
xs_stop

# ---- without a tray -----------------------------------------------------------
xs_start
trap finish EXIT
xs_launch "$app/vantorel"
vantorel_pid=$XS_PID
window=$(xs_wait_window '^Vantorel2013预览版$' 20) || true
check "the window appears without a tray" test -n "$window"
xs_wait_until 10 xs_maximized "$window" || true
xs_minimize "$window"
check "without a tray the window is minimized the ordinary way" \
    xs_wait_until 10 eval '[[ $(xs_wm_state "$window") == Iconic ]]'
sleep 0.5
same "and stays minimized" Iconic "$(xs_wm_state "$window")"
check "the program still runs" xs_running "$vantorel_pid"

report_checks
