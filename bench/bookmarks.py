#!/usr/bin/env python3
"""The import suite's bookmarks, and Python's standard reading of them.

  bookmarks.py generate DIR [COUNT]   writes DIR/bookmarks.html, DIR/Bookmarks
                                      (Chromium JSON) and DIR/places.sqlite,
                                      the same COUNT bookmarks (default 100000)
  bookmarks.py read FILE              reads one as a user's script would
                                      (html.parser, json, sqlite3) and prints
                                      how many links the import's list holds:
                                      http:// and https:// addresses, once
                                      each, with their folder path and title
"""
import html
import html.parser
import json
import random
import sqlite3
import sys

WORDS = ("news video music linux debian python search maps mail docs wiki "
         "shop travel photo code cloud game sport weather bank").split()
CHINESE = "新闻 视频 音乐 地图 邮箱 文档 百科 购物 旅游 照片 天气 银行".split()
FOLDERS = [[], ["Tech"], ["Tech", "Linux"], ["新闻"], ["Shopping", "Books"]]


def generated(count, seed=1):
    """(folder path, title, address) in the browser's order; every 50th is a
    javascript: bookmarklet and every 40th repeats an earlier address."""
    rng = random.Random(seed)
    items = []
    for i in range(count):
        words = rng.sample(WORDS, 3) + ([rng.choice(CHINESE)] if i % 3 == 0 else [])
        if i % 50 == 49:
            address = f"javascript:void({i})"
        elif i % 40 == 39:
            address = items[i // 2][2]
        else:
            address = f"https://{rng.choice(WORDS)}.example.org/{i}?q={rng.choice(WORDS)}"
        items.append((FOLDERS[i % len(FOLDERS)], " ".join(words) + f" {i}", address))
    return items


def write_html(path, items):
    tree = {}  # folders in first-seen order, each with its links, as browsers write them
    for folder, title, address in items:
        tree.setdefault(tuple(folder), []).append((title, address))
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
                  "CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n"
                  "<H1>Bookmarks</H1>\n<DL><p>\n")
        for folder, links in tree.items():
            for depth, name in enumerate(folder, 1):
                out.write("    " * depth + f"<DT><H3 ADD_DATE=\"1700000000\">{html.escape(name)}</H3>\n")
                out.write("    " * depth + "<DL><p>\n")
            for title, address in links:
                out.write("    " * (len(folder) + 1) + f"<DT><A HREF=\"{html.escape(address)}\" "
                          f"ADD_DATE=\"1700000000\">{html.escape(title)}</A>\n")
            for depth in range(len(folder), 0, -1):
                out.write("    " * depth + "</DL><p>\n")
        out.write("</DL><p>\n")


def write_json(path, items):
    def folder(name):
        return {"children": [], "date_added": "13300000000000000", "id": "0", "name": name,
                "type": "folder", "guid": "00000000-0000-4000-8000-000000000000"}
    nodes = {(): folder("Bookmarks bar")}
    for number, (path_, title, address) in enumerate(items):
        for depth in range(1, len(path_) + 1):
            if tuple(path_[:depth]) not in nodes:
                nodes[tuple(path_[:depth])] = folder(path_[depth - 1])
                nodes[tuple(path_[:depth - 1])]["children"].append(nodes[tuple(path_[:depth])])
        nodes[tuple(path_)]["children"].append({
            "date_added": "13300000000000000", "guid": "00000000-0000-4000-8000-%012d" % number,
            "id": str(number + 10), "name": title, "type": "url", "url": address})
    roots = {"bookmark_bar": nodes[()], "other": folder("Other bookmarks"), "synced": folder("Mobile bookmarks")}
    with open(path, "w", encoding="utf-8") as out:
        json.dump({"checksum": "0" * 32, "roots": roots, "version": 1}, out, ensure_ascii=False, indent=3)


def write_places(path, items):
    db = sqlite3.connect(path)
    db.executescript("""
        CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
            rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, guid TEXT);
        CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
            parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER,
            folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT);
        INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES
            (1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'),
            (3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'),
            (5, 2, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, 1, 4, 'mobile', 'mobile______');
    """)
    folders, positions, places = {(): 3}, {}, {}

    def add(parent, fk, title, guid):  # a folder when fk is None
        position = positions.get(parent, 0)
        positions[parent] = position + 1
        return db.execute("INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid) "
                          "VALUES (?, ?, ?, ?, ?, ?)", (1 if fk else 2, fk, parent, position, title,
                                                        guid % position if fk else guid)).lastrowid
    for path_, title, address in items:
        for depth in range(1, len(path_) + 1):
            if tuple(path_[:depth]) not in folders:
                folders[tuple(path_[:depth])] = add(folders[tuple(path_[:depth - 1])], None,
                                                    path_[depth - 1], "f%d" % len(folders))
        if address not in places:
            places[address] = db.execute("INSERT INTO moz_places (url, title) VALUES (?, ?)",
                                         (address, title)).lastrowid
        add(folders[tuple(path_)], places[address], title, "b%d")
    db.commit()
    db.close()


def count_links(links):
    """The import's list: web addresses, the first of each."""
    seen, kept = set(), []
    for folder, title, address in links:
        if address.lower().startswith(("http://", "https://")) and address not in seen:
            seen.add(address)
            kept.append((" > ".join(folder + [title]) if folder else title, address))
    return len(kept)


class HtmlLinks(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links, self.folders, self.pending, self.text, self.href, self.in_tag = [], [], None, [], None, None

    def handle_starttag(self, tag, attrs):
        if tag == "a":
            self.href, self.text, self.in_tag = dict(attrs).get("href", ""), [], "a"
        elif tag == "h3":
            self.text, self.in_tag = [], "h3"
        elif tag == "dl":
            self.folders.append(self.pending)
            self.pending = None

    def handle_endtag(self, tag):
        if tag == "a" and self.in_tag == "a":
            self.links.append(([f for f in self.folders if f], "".join(self.text), self.href))
            self.in_tag = None
        elif tag == "h3" and self.in_tag == "h3":
            self.pending, self.in_tag = "".join(self.text), None
        elif tag == "dl" and self.folders:
            self.folders.pop()

    def handle_data(self, data):
        if self.in_tag:
            self.text.append(data)


def read_html(path):
    parser = HtmlLinks()
    with open(path, encoding="utf-8") as source:
        parser.feed(source.read())
    parser.close()
    return parser.links


def read_json(path):
    with open(path, encoding="utf-8") as source:
        roots = json.load(source)["roots"]
    links = []

    def walk(node, folder):
        for child in node.get("children", []):
            if child.get("type") == "folder":
                walk(child, folder + [child.get("name", "")])
            else:
                links.append((folder, child.get("name", ""), child.get("url", "")))
    for root in ("bookmark_bar", "other", "synced"):
        if root in roots:
            walk(roots[root], [])
    return links


def read_places(path):
    db = sqlite3.connect(f"file:{path}?immutable=1", uri=True)
    rows = db.execute("SELECT b.id, b.type, b.parent, b.position, b.title, b.guid, p.url, p.title "
                      "FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk").fetchall()
    children, roots, links = {}, {}, []
    for row in rows:
        children.setdefault(row[2], []).append(row)
        roots[row[5]] = row[0]

    def walk(parent, folder):
        for row in sorted(children.get(parent, []), key=lambda r: r[3]):
            if row[1] == 2:
                walk(row[0], folder + [row[4] or ""])
            elif row[1] == 1:
                links.append((folder, row[4] or row[7] or "", row[6] or ""))
    for guid in ("toolbar_____", "menu________", "unfiled_____", "mobile______"):
        if guid in roots:
            walk(roots[guid], [])
    return links


if __name__ == "__main__":
    if len(sys.argv) in (3, 4) and sys.argv[1] == "generate":
        items = generated(int(sys.argv[3]) if len(sys.argv) > 3 else 100000)
        write_html(f"{sys.argv[2]}/bookmarks.html", items)
        write_json(f"{sys.argv[2]}/Bookmarks", items)
        write_places(f"{sys.argv[2]}/places.sqlite", items)
        print(count_links(items))
    elif len(sys.argv) == 3 and sys.argv[1] == "read":
        path = sys.argv[2]
        readers = {"html": read_html, "sqlite": read_places}
        print(count_links(readers.get(path.rsplit(".", 1)[-1], read_json)(path)))
    else:
        sys.exit(__doc__)
