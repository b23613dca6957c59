#!/usr/bin/env bash
# Vantorel read as a screen reader reads it: the real program with its
# sample data under Xvfb, openbox and trayer, with a private session bus and
# the accessibility bus found through it. Reads the title, the boxes and the
# list rows over AT-SPI (names, roles, extents, in order) at start, after a
# search and after "3"; opens a link through its press action and through
# the keyboard, each time checking the address handed to xdg-open and the
# window going into the tray; hears each new list's length and the rows'
# places, and reaches the last row of a long list by keys and by the wheel.
# Usage: atspi_test.sh VANTOREL_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: atspi_test.sh VANTOREL_PROGRAM}")

# A session bus of our own, so that the accessibility bus started through
# it belongs to this test alone.
if [[ -z ${VANTOREL_ATSPI_OWN_BUS:-} ]]; then
    for tool in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || { echo "atspi_test: $tool is missing (scripts/setup.sh installs it)" >&2 && exit 1; }
    done
    /usr/bin/python3 -c 'import pyatspi' || { echo "atspi_test: pyatspi is missing (scripts/setup.sh installs it)" >&2 && exit 1; }
    # And a runtime folder of our own for it: the accessibility bus launcher
    # puts its socket there, else in ~/.cache/at-spi, where a test run
    # started later takes the socket's name from every one still running.
    VANTOREL_ATSPI_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-atspi-run.XXXXXX")
    export VANTOREL_ATSPI_RUNTIME XDG_RUNTIME_DIR=$VANTOREL_ATSPI_RUNTIME
    VANTOREL_ATSPI_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

source "$here/xsession.sh"
source "$here/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-atspi.XXXXXX")
listener=
finish() {
    [[ -z $listener ]] || kill "$listener" 2>/dev/null || true
    xs_stop
    rm -rf "$work" "$VANTOREL_ATSPI_RUNTIME"
}
trap finish EXIT

# The program with its sample data files beside it.
app=$work/app
mkdir "$app"
cp "$program" "$(dirname "$program")/libvantorel-window.so" "$app/"
cp "$here"/../../data/*.txt "$app/"
# And 300 records of a list longer than any window.
for ((i = 1; i <= 300; ++i)); do printf 'longlist %d\r\nhttp://long.example/%d\r\n' "$i" "$i"; done >>"$app/vtwzk.txt"

reader() { /usr/bin/python3 "$here/atspi_read.py" vantorel "$@"; }
# The object with the keyboard focus, "ROLE|NAME", and its description.
focused() { reader read | awk -F '|' '$4 ~ /(^|,)focused$/ { print $1 "|" $2 }'; }
focused_place() { reader read | awk -F '|' '$4 ~ /(^|,)focused$/ { print $6 }'; }
# The rows of the list: what is shown below the boxes, "ROLE|NAME" a line.
rows() { reader read | tail -n +2 | grep -v '^text|' | cut -d '|' -f 1,2 || true; }
rows_are() { [[ $(rows) == "$1" ]]; }
# check_focus DESCRIPTION ROLE|NAME: waits until the tree shows that object
# focused; says what is focused instead when it does not.
check_focus() {
    local want=$2
    if xs_wait_until 10 eval '[[ $(focused) == "$want" ]]'; then
        pass "$1"
    else
        fail "$1: focused is '$(focused)'; X gives the keys to $(printf '0x%x' "$(_xs_x xdotool getwindowfocus)"), the window is $window"
    fi
}
# back_from_tray DESCRIPTION: clicks the tray icon and waits for the window.
# Without it the keys that follow would go nowhere, so the test stops here,
# with what the window, the tray and the program showed.
back_from_tray() {
    if xs_click_tray_icon 1 && xs_wait_viewable "$window"; then
        pass "$1"
        return
    fi
    fail "$1: the window is $(xs_map_state "$window" || echo gone) ($(xs_wm_state "$window" || true)); tray icons: $(xs_tray_icons | tr '\n' ' ')"
    echo "the program's output, last lines:"
    tail -n 20 "$vantorel_log"
    report_checks || exit 1
}

# The home list as the sample file holds it: up to ten records, comments
# and empty lines left out; an address is a link when it begins like one.
home_rows=$(iconv -f CP936 -t UTF-8 "$app/vtsy.txt" | tr -d '\r' | grep -v -e '^$' -e '^-' | head -n 20 |
    awk 'NR % 2 == 1 || !/^(https?:\/\/|www\.)/ { print "label|" $0; next } { print "link|" $0 }')
first_link=$(grep -m 1 '^link|' <<<"$home_rows" | cut -d '|' -f 2)
search_rows='label|CMake 命令列表 CMake commands
link|http://cmake.org/cmake/help/latest/manual/cmake-commands.7.html
label|CMake 教程 CMake tutorial
link|http://cmake.org/cmake/help/latest/guide/tutorial/
label|CMake 安装命令 CMake install()
link|http://cmake.org/cmake/help/latest/command/install.html'

session_bus=$DBUS_SESSION_BUS_ADDRESS
xs_start --tray
trap finish EXIT
export DBUS_SESSION_BUS_ADDRESS=$session_bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xs_record_open
# Qt joins the accessibility bus when the session bus knows it at start-up.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
xs_launch "$app/vantorel"
vantorel_pid=$XS_PID
vantorel_log=$XS_LOG
window=$(xs_wait_window '^Vantorel2013预览版$' 20) || true
check "the window appears" test -n "$window"
check "the program joins the accessibility bus" reader wait
read -r win_x win_y _ _ < <(xs_geometry "$window")
read -r _ _ outer_width _ < <(xs_outer_geometry "$window")
box_left=$(((outer_width - 800) / 2))

# ---- at start -----------------------------------------------------------------
reader read >"$work/start.txt"
same "Label1 is read first, as drawn" "label|V  a  n  t  o  r  e  l" "$(head -n 1 "$work/start.txt" | cut -d '|' -f 1,2)"
read -r x y w h < <(head -n 1 "$work/start.txt" | cut -d '|' -f 3)
same "Label1 is where it is drawn" "$((win_x + (outer_width - 174) / 2)) $((win_y + 40))" "$x $y"
check "Label1 has a size ($w x $h)" test "$w" -gt 0 -a "$h" -gt 0
same "Edit1 says what it is for, holds the start text and has the focus" \
    "text|搜索关键词|$((win_x + box_left)) $((win_y + 100)) 800 20|focusable,focused|搜索，从身边开始|" \
    "$(sed -n 2p "$work/start.txt")"
check "the hidden Edit2 is not read" eval '! grep -q "^text|第二个搜索关键词" "$work/start.txt"'
same "the home list rows, roles and names in order" "$home_rows" "$(tail -n +3 "$work/start.txt" | cut -d '|' -f 1,2)"
expected_extents=$(awk -v x=$((win_x + box_left)) -v y="$win_y" '{ print x, y + NR * 30 + 120 }' <<<"$home_rows")
same "each row stands 30 pixels below the one before, under the box" "$expected_extents" \
    "$(tail -n +3 "$work/start.txt" | cut -d '|' -f 3 | cut -d ' ' -f 1,2)"
check "every row has a size" eval '! tail -n +3 "$work/start.txt" | cut -d "|" -f 3 | grep -Eq " 0( |$)"'
same "only link rows are focusable" "$(grep -c '^link|' <<<"$home_rows")" \
    "$(tail -n +3 "$work/start.txt" | grep -c '|focusable|')"

# ---- a search, then "3" ---------------------------------------------------------
xs_type "$window" cmake
xs_key "$window" Return
check "the rows after a search for cmake" xs_wait_until 10 rows_are "$search_rows"
same "Edit1 keeps the keyword" "cmake" "$(reader read | grep '^text|搜索关键词|' | cut -d '|' -f 5)"
xs_key "$window" Down
check "Down puts the focus on the first link row" xs_wait_until 5 eval \
    '[[ $(focused) == "link|http://cmake.org/cmake/help/latest/manual/cmake-commands.7.html" ]]'
same "the row says its place and the list's length" "第 1 条，共 3 条" "$(focused_place)"
xs_key "$window" Down Up Up
check "Down, Up and Up return to Edit1" xs_wait_until 5 eval '[[ $(focused) == "text|搜索关键词" ]]'
xs_key "$window" Down
# A screen reader keeps its own copy of the tree and follows it by events.
events=$work/events.txt
/usr/bin/python3 "$here/atspi_read.py" vantorel listen "$events" >>"$work/listener.log" 2>&1 &
listener=$!
xs_wait_until 10 grep -q listening "$events" && sleep 1 # until the program knows of it
xs_key "$window" Escape Escape 3 Return
check "the rows are gone after 3" xs_wait_until 10 rows_are ""
same "Label1 and Edit1 are all that is read" "label text" "$(reader read | cut -d '|' -f 1 | tr '\n' ' ' | sed 's/ $//')"
counted() { grep -c -x "$1" "$events" || true; }
check "a screen reader hears each of the 6 rows leave" xs_wait_until 5 eval '(( $(counted remove) == 6 ))'
same "and stop showing, with the notification of the list's length" 7 "$(counted hide)"
same "a cleared list tells no length" 0 "$(grep -c '^show notification' "$events" || true)"
: >"$events"

# ---- opening a link -------------------------------------------------------------
xs_key "$window" Return # an empty Edit1: the home list again
check "the home list is back" xs_wait_until 10 rows_are "$home_rows"
check "a screen reader hears each row come" xs_wait_until 5 eval \
    '(( $(counted "show label") + $(counted "show link") == $(grep -c . <<<"$home_rows") ))'
same "the links among them" "$(grep -c '^link|' <<<"$home_rows")" "$(counted "show link")"
same "and once the list's length" "show notification 共 $(($(grep -c . <<<"$home_rows") / 2)) 条" \
    "$(grep '^show notification' "$events")"
kill "$listener"
wait "$listener" 2>/dev/null || true
listener=
before=$(xs_opened_count)
check "the press action of the first link row runs" reader press "$first_link"
check "the address goes to xdg-open" xs_wait_until 10 eval '(( $(xs_opened_count) == before + 1 ))'
same "it is the row's address" "$(sed 's#^www\.#http://www.#' <<<"$first_link")" "$(xs_last_opened)"
check "the window goes into the tray" xs_wait_hidden "$window"
check "one tray icon" xs_wait_tray_icons 1
back_from_tray "back from the tray"
check "the rows are still read" xs_wait_until 10 rows_are "$home_rows"

xs_key "$window" Down Return
check "Down and Enter open the first link" xs_wait_until 10 eval '(( $(xs_opened_count) == before + 2 ))'
same "the same address" "$(sed 's#^www\.#http://www.#' <<<"$first_link")" "$(xs_last_opened)"
check "and hide the window into the tray" xs_wait_hidden "$window"
check "with one icon" xs_wait_tray_icons 1
back_from_tray "and back from the tray again"

# ---- a list longer than the window --------------------------------------------
events=$work/events-long.txt
/usr/bin/python3 "$here/atspi_read.py" vantorel listen "$events" >>"$work/listener.log" 2>&1 &
listener=$!
xs_wait_until 10 grep -q listening "$events" && sleep 1
xs_key "$window" Escape
xs_type "$window" longlist
xs_key "$window" Return
check "a screen reader hears the length of the long list once" xs_wait_until 10 eval \
    '[[ $(grep "^show notification" "$events") == "show notification 共 300 条" ]]'
# What a screen reader speaks as the focus moves: the row that gains it,
# asked for its name and description as the event arrives.
heard_focus() { grep '^focus ' "$events" | tail -n 1 | cut -d ' ' -f 2-; }
xs_key "$window" Down ctrl+End
check_focus "Ctrl+End reaches the last row" "link|http://long.example/300"
same "which says its place" "第 300 条，共 300 条" "$(focused_place)"
check "and is shown" xs_wait_until 5 eval 'rows | grep -qx "link|http://long.example/300"'
check "a screen reader hears it take the focus, with its place" xs_wait_until 5 eval \
    '[[ $(heard_focus) == "link|http://long.example/300|第 300 条，共 300 条" ]]'
xs_key "$window" ctrl+Home
check_focus "Ctrl+Home goes back to the first" "link|http://long.example/1"
check "and a screen reader hears the first row take it" xs_wait_until 5 eval \
    '[[ $(heard_focus) == "link|http://long.example/1|第 1 条，共 300 条" ]]'
xs_key "$window" Escape
# The wheel, over the list, scrolls as far as its last row: about 290 steps
# of 60 pixels; a busy session may take some steps together.
last_shown() { rows | grep -qx "link|http://long.example/300"; }
for ((i = 1; i <= 15; ++i)); do
    xs_wheel_in "$window" 600 400 40
    last_shown && break
done
check "the wheel reaches the last row" xs_wait_until 10 last_shown
check "and no longer shows the first" eval '! rows | grep -qx "link|http://long.example/1"'
kill "$listener"
wait "$listener" 2>/dev/null || true
listener=

# At exit the labels still shown are freed with the window, each telling
# the accessibility bus so.
xs_close "$window"
status=0
xs_wait_exit "$vantorel_pid" 20 || status=$?
same "closing the window ends the program cleanly" 0 "$status"

report_checks
