# What the Wine window tests read of Vantorel's main window, on top of
# winesession.sh and tests/x11/checks.sh. Sets and uses:
#   window  the main window's X id (its X window is the client area)
#   top     its Win32 handle, as wintree.exe prints it
# Client coordinates of Win32 are X coordinates inside $window.

main_title='Vantorel2013预览版'
text_colour=424142 # list text
link_colour=6A6AFF # list links
title_colour=848284

# main_tops: the wintree "top" lines of windows with the main window's title.
main_tops() { ws_top_windows "$main_title"; }

# find_main: sets top to the main window's handle; status 1 when there is none.
find_main() {
    local line
    line=$(main_tops | head -n 1)
    top=${line#top } top=${top%% *}
    [[ -n $line ]]
}

# main_field NAME: a field of the main window's top line (rect, visible, focus, text).
main_field() { ws_field "$(ws_tree | awk -v top="$top" '/^top / && $2 == top')" "$1"; }

# The two input boxes, told apart by their place: Edit1 starts at the
# window's centre less 400, Edit2 is hidden at start. edit_line N prints
# the wintree line of Edit1 or Edit2 (the Edit controls in creation order).
edit_line() { ws_children "$top" | grep ' class=Edit ' | sed -n "${1}p"; }
edit_rect() { ws_field "$(edit_line "$1")" rect; }
edit_text() { ws_field "$(edit_line "$1")" text; }
edit_visible() { ws_field "$(edit_line "$1")" visible; }
edit_handle() {
    local line
    line=$(edit_line "$1")
    line=${line#child }
    echo "${line%% *}"
}
# window_width: what centring counts, the main window's outer width as far
# as it lies on the screen: a maximized window's frame hangs past the
# screen's edges (platform::visibleOuterWidth).
window_width() {
    local rect x w screen_w
    rect=$(main_field rect)
    IFS=, read -r x _ w _ <<<"$rect"
    read -r screen_w _ < <(_xs_x xdotool getdisplaygeometry)
    local left=$((x > 0 ? x : 0)) right=$((x + w < screen_w ? x + w : screen_w))
    echo $((right - left))
}

# list_lines: the texts of the list's lines as they stand from the top, one
# a line: the labels below the input boxes (of the rows built so far).
label_class=VantorelLabel
list_lines() {
    ws_children "$top" | awk -v class=" class=$label_class " 'index($0, class) {
        split($0, parts, " rect="); split(parts[2], rect, ",")
        if (rect[2] > 120) { text = $0; sub(/.* text=/, "", text); print rect[2] "\t" text } }' |
        sort -n | cut -f 2-
}

# Rows of the list: slot 1 is record 1's title line, slot 2 its address line.
row_top() { echo $(($1 * 30 + 120)); }

# row_strip SLOT: the picture region "WxH+X+Y" of a list line, across the
# client area (the labels' left edge follows Edit1's place when the list
# was built, so the whole width is taken).
row_strip() {
    local w
    read -r _ _ w _ < <(xs_geometry "$window")
    echo "${w}x22+0+$(row_top "$1")"
}

# colour_box FILE RRGGBB REGION: prints "X Y W H" of the smallest box holding
# every pixel of the colour in REGION ("WxH+X+Y"), X and Y in the picture;
# status 1 when the colour is not there.
colour_box() {
    local file=$1 colour=$2 region=$3 box rx ry
    [[ $(xs_count_colour "$file" "$colour" "$region") -gt 0 ]] || return 1
    box=$(convert "$file" -crop "$region" +repage -alpha off -fill black +opaque "#$colour" \
        -bordercolor black -border 1 -trim -format '%w %h %X %Y' info:) || return 1
    read -r w h x y <<<"$box"
    rx=${region#*+} ry=${rx#*+} rx=${rx%%+*}
    echo "$((rx + x - 1)) $((ry + y - 1)) $w $h"
}

# click_link SLOT: clicks the middle of the link drawn in that list line.
click_link() {
    local shot=$XS_DIR/click.png x y w h
    xs_screenshot "$shot" "$window" || return 1
    read -r x y w h < <(colour_box "$shot" "$link_colour" "$(row_strip "$1")") || return 1
    xs_click_in "$window" $((x + w / 2)) $((y + h / 2))
}

# open_with COMMAND [ARG...]: runs COMMAND, which should open an address
# from the window, and sets opened to the address opened (empty when none
# was). Then checks that the window went into the tray, and brings it back
# by a press on the icon.
opened=
open_with() {
    local before
    before=$(xs_opened_count)
    opened=
    "$@" >/dev/null 2>&1 || true
    if xs_wait_until 10 eval '(( $(xs_opened_count) > before ))'; then
        opened=$(xs_last_opened)
    fi
    back_from_tray "after opening '${opened:-nothing}'"
}

# back_from_tray WHAT: checks that the window is hidden with one tray icon,
# presses the icon and checks that the window is back and the icon gone.
back_from_tray() {
    check "$1: the window leaves the screen" xs_wait_hidden "$window"
    check "$1: one tray icon" xs_wait_tray_icons 1
    xs_click_tray_icon 1 || true
    check "$1: a press on the icon brings the window back" xs_wait_viewable "$window"
    check "$1: the icon is gone" xs_wait_tray_icons 0
}

# focus_edit1: moves the keyboard to Edit1 by keys, as a user does: from
# Edit2 by Shift+Tab, from a link row by Esc (a click might miss Edit1 on a
# window scrolled down to the end of a list). Status 1 when it did not get
# there in 5 s.
focus_edit1() {
    local focus edit1
    focus=$(main_field focus) edit1=$(edit_handle 1)
    if [[ $focus == "$(edit_handle 2)" ]]; then
        xs_key "$window" shift+Tab
    elif [[ $focus != "$edit1" ]]; then
        xs_key "$window" Escape
    fi
    xs_wait_until 5 eval "[[ \$(main_field focus) == $edit1 ]]"
}

# enter_in_box TEXT [KEY...]: empties Edit1 (keyboard to Edit1, Esc), types
# TEXT, presses Enter and then the keys given.
enter_in_box() {
    local text=$1
    shift
    focus_edit1
    xs_key "$window" Escape
    [[ -z $text ]] || xs_type "$window" "$text"
    xs_key "$window" Return "$@"
}
