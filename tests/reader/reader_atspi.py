"""The real reader as a screen reader sees it, through AT-SPI.

Started by reader_atspi.sh inside a private session bus and X server. Starts the reader
on the sample book, then reads the navigator's rows (all, then those a title typed into
the filter keeps), the page's text (whole, by word and by line), after a search typed
into the Search tab, the result rows, and the find bar's place among the matches on the
page. Exits 1 with what it missed.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

READER, BOOK = sys.argv[1], sys.argv[2]
TIMEOUT = 20.0


def fail(message):
    print("atspi: " + message, file=sys.stderr)
    sys.exit(1)


APP = None  # the reader once found, to show what it offers when something is missing


def outline(root, limit=120):
    lines = []
    for node, depth in walk(root):
        try:
            lines.append("  " * depth + "%s %r" % (node.getRoleName(), node.name))
        except Exception:
            continue
        if len(lines) >= limit:
            lines.append("...")
            break
    return "\n".join(lines)


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    fail("timed out waiting for " + what + ("\n" + outline(APP) if APP else ""))


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a node that went away while we walked
        return []


def walk(node, depth=0):
    # Deep enough for the window's nesting, bounded so that a cycle cannot hang the test.
    if node is None or depth > 40:
        return
    yield node, depth
    for child in children(node):
        yield from walk(child, depth + 1)


def descendants(node):
    return (n for n, _ in walk(node))


def find(root, roles, name):
    for node in descendants(root):
        try:
            if node.getRole() in roles and node.name == name:
                return node
        except Exception:
            continue
    return None


TREE = (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST)
TEXT = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_DOCUMENT_TEXT)


def names_below(node):
    return {n.name for n in descendants(node) if n is not node and n.name}


def reader_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def check_navigator(app):
    tree = wait_for("the navigator", lambda: find(app, TREE, "Contents"))
    rows = names_below(tree)
    for expected in ("Welcome", "Every kind of note", "A rich-text page", "Drawings"):
        if expected not in rows:
            fail("navigator row %r missing; rows seen: %s" % (expected, sorted(rows)))


def check_title_filter(app):
    box = wait_for("the title filter", lambda: find(app, TEXT, "Filter titles"))
    tree = find(app, TREE, "Contents")
    box.queryEditableText().setTextContents("block")
    wanted = {"Drawings", "Every block class and fill", "A hundred connected blocks"}
    rows = wait_for("the filtered rows", lambda: wanted <= names_below(tree)
                    and "Welcome" not in names_below(tree) and names_below(tree))
    print("atspi: rows filtered by 'block': " + ", ".join(sorted(rows)))
    box.queryEditableText().setTextContents("")
    wait_for("every row back", lambda: "Welcome" in names_below(tree))


def check_page(app):
    page = wait_for("the page", lambda: find(app, TEXT + (pyatspi.ROLE_LABEL,), "Page"))
    text = page.queryText()
    whole = wait_for("the page text", lambda: text.getText(0, -1))
    if "Welcome to the Karu eBook Reader" not in whole:
        fail("page text is %r" % whole[:200])
    word = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)
    if word[0].strip() != "Welcome":
        fail("first word is %r" % (word,))
    line = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
    if not line[0].startswith("Welcome to the Karu eBook Reader"):
        fail("first line is %r" % (line,))


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click", "SetFocus"):
            action.doAction(i)
            return
    action.doAction(0)


def check_search(app):
    tab = wait_for("the Search tab", lambda: find(app, (pyatspi.ROLE_PAGE_TAB,), "Search"))
    press(tab)
    box = wait_for("the search box",
                   lambda: find(app, TEXT, "Enter words to search for:"))
    box.queryEditableText().setTextContents("navigator")
    press(wait_for("the Find button", lambda: find(app, (pyatspi.ROLE_PUSH_BUTTON,), "Find")))
    results = wait_for("the search results", lambda: find(app, TREE, "Search results"))
    rows = wait_for("a result row", lambda: "Welcome" in names_below(results)
                    and names_below(results))
    print("atspi: search results " + ", ".join(sorted(rows)))


def check_find_bar(app):
    command = wait_for("the find-in-page command", lambda: find(
        app, (pyatspi.ROLE_MENU_ITEM,), "Search for Text on Current Page"))
    press(command)
    box = wait_for("the find bar", lambda: find(app, TEXT, "Find in page"))
    box.queryEditableText().setTextContents("reader")

    def position():
        for node in descendants(app):
            try:
                if node.getRole() == pyatspi.ROLE_LABEL and re.fullmatch(r"\d+ of \d+", node.name):
                    return node
            except Exception:
                continue
        return None
    print("atspi: find bar " + wait_for("the find position", position).name)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    reader = subprocess.Popen([READER, BOOK, "-nosplash"], env=env)
    try:
        global APP
        app = APP = wait_for("the reader on the accessibility bus",
                             lambda: reader_app(reader.pid))
        check_navigator(app)
        check_title_filter(app)
        check_page(app)
        check_search(app)
        check_find_bar(app)
        if reader.poll() is not None:
            fail("the reader ended with status %d" % reader.returncode)
        print("atspi: navigator rows, filtered rows, page text, search results and find bar read")
    finally:
        reader.terminate()
        try:
            reader.wait(5)
        except subprocess.TimeoutExpired:
            reader.kill()


main()
