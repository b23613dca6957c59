#!/usr/bin/env bash
# vantorel.exe under Wine bringing bookmarks in: "--import" with a bookmarks
# HTML file, a Chromium "Bookmarks" file and a Firefox places.sqlite (made
# here with Python's sqlite3), shown in a box and written into the
# program's folder, with no window; a file that is not a bookmarks file gives
# the error box, status 1 and changes nothing; a start with a file as its
# only argument, as Explorer starts a program that a file is dropped onto,
# imports it, shows the box and then the window, or hands over to the
# window already running.
# Usage: import_test.sh VANTOREL_EXE   (WINEPREFIX, WS_WINTREE set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: import_test.sh VANTOREL_EXE}")
source "$here/winesession.sh"
source "$here/../x11/checks.sh"
source "$here/mainwindow.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-wine-import.XXXXXX")
finish() {
    ws_stop
    rm -rf "$work"
}
trap finish EXIT

# ---- the sources ---------------------------------------------------------------
# (In an ASCII folder: Wine decodes its Unix command line in no UTF-8 locale
# here, which would mangle other characters before the program sees them.)
sources=$work/sources
mkdir -p "$sources"
cat >"$sources/bookmarks.html" <<'HTML'
<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3>新闻</H3>
    <DL><p>
        <DT><A HREF="https://news.example/">每日新闻</A>
    </DL><p>
    <DT><A HREF="http://www.debian.org/">Debian</A>
    <DT><A HREF="javascript:void(0)">Bookmarklet</A>
</DL><p>
HTML
cat >"$sources/Bookmarks" <<'JSON'
{"checksum": "0", "version": 1, "roots": {
 "bookmark_bar": {"type": "folder", "name": "Bookmarks bar", "children": [
  {"type": "url", "name": "Chromium 文档", "url": "https://chromium.example/docs"}]},
 "other": {"type": "folder", "name": "Other bookmarks", "children": [
  {"type": "url", "name": "Settings", "url": "chrome://settings/"}]},
 "synced": {"type": "folder", "name": "Mobile bookmarks", "children": []}}}
JSON
python3 - "$sources/places.sqlite" <<'PYTHON'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
    rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0,
    typed INTEGER DEFAULT 0, frecency INTEGER DEFAULT -1, last_visit_date INTEGER,
    guid TEXT, foreign_count INTEGER DEFAULT 0, url_hash INTEGER DEFAULT 0);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
    parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER,
    folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT);
INSERT INTO moz_places (id, url, title, guid) VALUES
    (1, 'https://firefox.example/', '火狐 page title', 'place1'),
    (2, 'https://tagged.example/', 'Tagged', 'place2');
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES
    (1, 2, NULL, 0, 0, '', 'root________'),
    (2, 2, NULL, 1, 0, 'menu', 'menu________'),
    (3, 2, NULL, 1, 1, 'toolbar', 'toolbar_____'),
    (4, 2, NULL, 1, 2, 'tags', 'tags________'),
    (5, 2, NULL, 1, 3, 'unfiled', 'unfiled_____'),
    (6, 2, NULL, 1, 4, 'mobile', 'mobile______'),
    (7, 1, 1, 3, 0, '火狐 书签', 'bookmark7__'),
    (8, 2, NULL, 4, 0, 'a tag', 'tag8________'),
    (9, 1, 2, 8, 0, NULL, 'tagentry9___');
""")
db.commit()
PYTHON
printf '{"roots": {"bookmark_bar": {"children": [' >"$sources/truncated.json"

# windows_path FILE: the path as the Windows program is given it, on the
# drive Z: that Wine maps to the root folder.
windows_path() { local path=$1 && echo "Z:${path//\//\\}"; }

# make_folder DIR: a program folder with vantorel.exe, a home list and a
# catalog of one member file.
make_folder() {
    mkdir -p "$1"
    cp "$program" "$1/vantorel.exe"
    printf 'Debian\r\nhttp://www.debian.org/\r\n' >"$1/vtsy.txt"
    printf 'mine\r\n' >"$1/vtml.txt"
    printf 'Mine\r\nhttp://mine.example/\r\n' >"$1/mine.txt"
}

# read_box TITLE: waits for the message box titled TITLE; sets box (its X
# id) and box_text (its text, its lines joined by "|"). Status 1 when none came.
read_box() {
    local box_top
    box=$(ws_wait_window "$1" 60) || return 1
    box_top=$(ws_top_windows "$1" | head -n 1)
    box_top=${box_top#top } box_top=${box_top%% *}
    box_text=$(ws_children "$box_top" | grep ' class=Static ' | sed -n 's/.* text=//p' |
        grep . | sed 's/\\n/|/g' | paste -sd '|')
    box_buttons=$(ws_children "$box_top" | grep -c ' class=Button ' || true)
}

# answer_box: Enter on the box (its one button, OK) closes it.
answer_box() { xs_key "$box" Return && xs_wait_hidden "$box"; }

# added_members DIR: the names the import added to the catalog, one a line.
added_members() { tail -n +2 "$1/vtml.txt" | tr -d '\r'; }
# holds DIR ADDRESS: some member file added to the catalog holds ADDRESS.
holds() {
    local name
    for name in $(added_members "$1"); do
        grep -qF "$2" "$1/$name.txt" 2>/dev/null && return 0
    done
    return 1
}

ws_start
trap finish EXIT

# ---- the command ---------------------------------------------------------------
make_folder "$work/app"
ws_launch "$work/app/vantorel.exe" --import "$(windows_path "$sources/bookmarks.html")" \
    "$(windows_path "$sources/Bookmarks")" "$(windows_path "$sources/places.sqlite")"
import_pid=$XS_PID
check "--import shows its outcome in a box" read_box vantorel
same "with one button" 1 "${box_buttons:-0}"
same "and no window" "" "$(main_tops)"
[[ -z ${box:-} ]] || answer_box
status=0
xs_wait_exit "$import_pid" 30 || status=$?
same "--import ends with status 0" 0 "$status"
same "the catalog's own line stays, one line is added for each source" \
    "mine|3" "$(head -n 1 "$work/app/vtml.txt" | tr -d '\r')|$(added_members "$work/app" | grep -c .)"
for name in $(added_members "$work/app"); do
    check "the member file $name.txt is there" test -s "$work/app/$name.txt"
    check "the box names $name.txt (box: $box_text)" grep -qF "$name.txt" <<<"$box_text"
done
for source in bookmarks.html Bookmarks places.sqlite; do
    check "the box names the source $source" grep -qF "$source" <<<"$box_text"
done
for address in https://news.example/ http://www.debian.org/ https://chromium.example/docs \
    https://firefox.example/; do
    check "$address came in" holds "$work/app" "$address"
done
for address in javascript:void chrome://settings https://tagged.example/; do
    check "$address did not" eval "! holds '$work/app' '$address'"
done
same "the member file of the home list's folder stays" "Mine|http://mine.example/" \
    "$(tr -d '\r' <"$work/app/mine.txt" | paste -sd '|')"

# ---- bad input -----------------------------------------------------------------
make_folder "$work/bad"
before=$(cd "$work/bad" && sha256sum -- *)
ws_launch "$work/bad/vantorel.exe" --import "$(windows_path "$sources/truncated.json")"
bad_pid=$XS_PID
check "a truncated file gives the error box" read_box vantorel
check "naming the file (box: $box_text)" grep -qF truncated.json <<<"$box_text"
[[ -z ${box:-} ]] || answer_box
status=0
xs_wait_exit "$bad_pid" 30 || status=$?
same "--import of a bad file ends with status 1" 1 "$status"
same "and changes no file" "$before" "$(cd "$work/bad" && sha256sum -- *)"

# ---- a file dropped onto the program file ---------------------------------------
make_folder "$work/drop"
ws_launch "$work/drop/vantorel.exe" "$(windows_path "$sources/bookmarks.html")"
vantorel_pid=$XS_PID
check "a start with a file shows the import's box" read_box vantorel
check "which names the file (box: $box_text)" grep -qF bookmarks.html <<<"$box_text"
same "before the window" "" "$(main_tops)"
[[ -z ${box:-} ]] || answer_box
check "the file's links came in" holds "$work/drop" https://news.example/
window=$(ws_wait_window "$main_title" 60) || true
check "then the window opens" test -n "$window"
if [[ -n $window ]]; then
    find_main || true
    same "with the home list" "Debian|http://www.debian.org/" "$(list_lines | paste -sd '|')"
    # Dropped while the program runs: the later start imports, then hands over.
    ws_launch "$work/drop/vantorel.exe" "$(windows_path "$sources/Bookmarks")"
    later_pid=$XS_PID
    check "a later start with a file shows the import's box" read_box vantorel
    [[ -z ${box:-} ]] || answer_box
    status=0
    xs_wait_exit "$later_pid" 30 || status=$?
    same "then hands over to the window and ends with status 0" 0 "$status"
    check "its links came in" holds "$work/drop" https://chromium.example/docs
    same "one main window" 1 "$(main_tops | grep -c . || true)"
    xs_close "$window"
    status=0
    xs_wait_exit "$vantorel_pid" 20 || status=$?
    same "closing the window ends the program" 0 "$status"
fi

report_checks
