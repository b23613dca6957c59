#!/usr/bin/env bash
# Typed keys under Xvfb with openbox and trayer: round after round, the
# keyboard moves between the two boxes by a click and a keyword is typed
# right after each click (a Chinese one into the second box, a Latin one
# into the first), then Enter in the second box lists what both keywords
# find and its first link is opened. Each record is the first find of one
# way to lose keys (a box left empty, a letter or a character dropped, a
# keyword in the wrong box), so the address opened tells what arrived.
# Usage: keys_test.sh VANTOREL_PROGRAM [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: keys_test.sh VANTOREL_PROGRAM [ROUNDS]}")
rounds=${2:-20}
source "$here/xsession.sh"
source "$here/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-keys.XXXXXX")
finish() {
    xs_stop
    rm -rf "$work"
}
trap finish EXIT

app=$work/app
mkdir "$app"
cp "$program" "$(dirname "$program")/libvantorel-window.so" "$app/"
cp936() { iconv -f UTF-8 -t CP936 >"$app/$1"; }
printf 'home\nhttp://home.example/\n' | cp936 vtsy.txt
# Searched in this order: the first title holding both keywords is opened.
# "abc" and "音乐" typed whole reach only the last record.
{
    printf 'xbc 音乐 (a lost)\nhttp://lost.example/a\n'
    printf 'axc abx 音乐 (b or c lost)\nhttp://lost.example/b-or-c\n'
    printf 'abc 音x 乐 (a Chinese character lost)\nhttp://lost.example/chinese\n'
    printf 'abc 音乐\nhttp://both.example/\n'
} | cp936 vtwzk.txt

xs_start --tray
trap finish EXIT
xs_record_open
xs_launch "$app/vantorel"
vantorel_pid=$XS_PID
window=$(xs_wait_window '^Vantorel2013预览版$' 20) || true
check "the window appears" test -n "$window"
check "it opens maximized" xs_wait_until 10 xs_maximized "$window"
read -r _ _ outer_width _ < <(xs_outer_geometry "$window")
box_left=$(((outer_width - 800) / 2))

# "2" shows the second box: the first is then 599 wide, the second 200 wide
# from 600 past the first's left edge.
xs_key "$window" Escape 2 Return
edit1_x=$((box_left + 100)) edit2_x=$((box_left + 700)) box_y=110

# One round; prints the address opened.
round() {
    local before
    before=$(xs_opened_count)
    # Both boxes empty, as the round before left them filled.
    xs_click_in "$window" "$edit1_x" "$box_y"
    xs_key "$window" Escape
    xs_click_in "$window" "$edit2_x" "$box_y"
    xs_key "$window" Escape
    # The keys right after each click.
    xs_click_in "$window" "$edit2_x" "$box_y"
    xs_type "$window" "音乐"
    xs_click_in "$window" "$edit1_x" "$box_y"
    xs_type "$window" abc
    xs_click_in "$window" "$edit2_x" "$box_y"
    xs_key "$window" Return Down Return
    if xs_wait_until 10 eval '(( $(xs_opened_count) > before ))'; then
        xs_last_opened
    else
        echo "nothing opened"
    fi
    xs_wait_hidden "$window" 5 || true
    xs_click_tray_icon 1 || true
    xs_wait_viewable "$window" 10 || true
}

arrived=0
for ((i = 1; i <= rounds; i++)); do
    opened=$(round)
    if [[ $opened == http://both.example/ ]]; then
        arrived=$((arrived + 1))
    else
        echo "# round $i: $opened"
        [[ -z ${VANTOREL_KEYS_SHOTS:-} ]] || xs_screenshot "$VANTOREL_KEYS_SHOTS/round$i.png"
    fi
done
same "every key typed right after a click arrived, in the box clicked ($rounds rounds)" \
    "$rounds" "$arrived"
check "the program still runs" xs_running "$vantorel_pid"

report_checks
