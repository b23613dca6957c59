#!/usr/bin/python3
"""Reads Vantorel's window over AT-SPI, as a screen reader does.

Usage: atspi_read.py APP_NAME COMMAND [ARG]
  wait          waits (up to 20 s) until the application shows a window
  read          prints one line per object shown on the window that holds
                text: ROLE|NAME|X Y W H|STATES|TEXT|DESCRIPTION, in tree
                order (extents in screen pixels; STATES among focusable and
                focused; TEXT the text of an input box)
  press NAME    runs the press action of the link shown with that name
  listen FILE   until killed, appends a line to FILE for each change of the
                application's tree that a screen reader hears of: "add" or
                "remove" (children changed), "show ROLE" or "hide" (showing
                state; a notification as "show notification NAME", which is
                what a screen reader speaks of it), "focus
                ROLE|NAME|DESCRIPTION" (an object that gains the focus, as
                a screen reader speaks it); first the line "listening"
Exits 1 when the application, its window or the link is not there.
"""

import sys
import time

import pyatspi

TEXT_ROLES = {"label", "link", "text"}


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def shown(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def objects(app):
    """The shown objects that hold text, in tree order."""
    found = []

    def walk(accessible):
        for child in accessible:
            if child is None or not shown(child):
                continue
            if child.getRoleName() in TEXT_ROLES:
                found.append(child)
            walk(child)

    walk(app)
    return found


def describe(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    states = accessible.getState()
    marks = [word for word, state in (("focusable", pyatspi.STATE_FOCUSABLE),
                                      ("focused", pyatspi.STATE_FOCUSED))
             if states.contains(state)]
    text = ""
    if accessible.getRoleName() == "text":
        box = accessible.queryText()
        text = box.getText(0, box.characterCount)
    return "|".join([accessible.getRoleName(), accessible.name,
                     f"{extents.x} {extents.y} {extents.width} {extents.height}",
                     ",".join(marks), text, accessible.description or ""])


def listen(name, path):
    log = open(path, "a", buffering=1)

    def heard(event):
        try:
            if event.host_application is None or event.host_application.name != name:
                return
            if event.type.startswith("object:children-changed:remove"):
                log.write("remove\n")
            elif event.type.startswith("object:children-changed:add"):
                log.write("add\n")
            elif event.type.startswith("object:state-changed:focused"):
                if event.detail1:
                    source = event.source
                    log.write(f"focus {source.getRoleName()}|{source.name}|"
                              f"{source.description or ''}\n")
            elif event.type.startswith("object:state-changed:showing") and not event.detail1:
                log.write("hide\n")  # the object may be gone: its role is not asked
            elif event.type.startswith("object:state-changed:showing"):
                role = event.source.getRoleName()
                if role == "notification":
                    log.write(f"show {role} {event.source.name}\n")
                else:
                    log.write(f"show {role}\n")
        except Exception as error:  # the source went away while the event travelled
            log.write(f"unreadable {event.type}: {error}\n")

    pyatspi.Registry.registerEventListener(heard, "object:children-changed",
                                           "object:state-changed:showing",
                                           "object:state-changed:focused")
    log.write("listening\n")
    pyatspi.Registry.start()


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    name, command = sys.argv[1], sys.argv[2]
    if command == "wait":
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            app = application(name)
            if app is not None and objects(app):
                return 0
            time.sleep(0.2)
        return 1
    if command == "listen" and len(sys.argv) == 4:
        listen(name, sys.argv[3])
        return 0
    app = application(name)
    if app is None:
        print(f"atspi_read: no application {name}", file=sys.stderr)
        return 1
    if command == "read":
        for accessible in objects(app):
            print(describe(accessible))
        return 0
    if command == "press" and len(sys.argv) == 4:
        for accessible in objects(app):
            if accessible.getRoleName() == "link" and accessible.name == sys.argv[3]:
                action = accessible.queryAction()
                for i in range(action.nActions):
                    if action.getName(i).lower() == "press":
                        return 0 if action.doAction(i) else 1
        print(f"atspi_read: no link {sys.argv[3]} with a press action", file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
