#!/usr/bin/env python3
"""Python's side of the import suite: reads a bookmarks file as a user's
script would, with the standard library (html.parser, json, sqlite3), and
prints how many links the import's list holds: http:// and https://
addresses, once each, with their folder path and title.

  bookmarks.py FILE     bookmarks.html, places.sqlite, or a Chromium JSON file
"""
import html.parser
import json
import sqlite3
import sys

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
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = sys.argv[1]
    readers = {"html": read_html, "sqlite": read_places}
    print(count_links(readers.get(path.rsplit(".", 1)[-1], read_json)(path)))
