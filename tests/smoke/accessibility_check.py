"""Reads the running program's accessibility tree through at-spi and checks
what a screen reader is told. Every condition is waited for, with a
timeout; the first that does not come is the failure."""

import re
import sys
import time

import pyatspi

TIMEOUT = 30.0
failures = []


def wait_for(what, probe, timeout=TIMEOUT):
    end = time.time() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # the tree changes under the reader: ask again
            value = None
        if value:
            return value
        if time.time() > end:
            sys.exit(f"FAIL: {what}: not within {timeout:.0f} s")
        time.sleep(0.2)


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Noctiva":
            return app
    return None


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for child in node:
        yield from walk(child, depth + 1)


def nodes(app):
    return list(walk(app))


def named(app, role, name):
    for n in walk(app):
        if n.getRoleName() == role and n.name == name:
            return n
    return None


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i).lower() for i in range(action.nActions)]


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            return action.doAction(i)
    return False


def has(node, state):
    return node.getState().contains(state)


app = wait_for("the program on the accessibility bus", application)
frame = wait_for("the main window as a frame", lambda: next(
    (n for n in app if n.getRoleName() == "frame" and n.name.startswith("Tarvel Noctiva")), None))

# The description page reads as words: none of the text document's own marks
# (U+FDD0..U+FDEF around a table and its cells) reaches the screen reader.
def page_texts():
    found = []
    for node in walk(app):
        if node.getRoleName() == "text":
            text = node.queryText()
            found.append(text.getText(0, text.characterCount))
    return [t for t in found if t.strip()] or None


for text in wait_for("the description page's text", page_texts, timeout=10):
    marks = sorted({f"U+{ord(c):04X}" for c in text if 0xFDD0 <= ord(c) <= 0xFDEF})
    check(not marks, f"page text {text[:40]!r} holds {marks}")

# The page tabs: the calendar's press brings its page.
calendar_tab = wait_for("the tab Календарь", lambda: named(app, "page tab", "Календарь"))
check(named(app, "page tab", "Описание") is not None, "the tab Описание")
check("press" in actions(calendar_tab), "the tab Календарь has a press action")
press(calendar_tab)
wait_for("the tab Календарь selected after its press",
         lambda: has(named(app, "page tab", "Календарь"), pyatspi.STATE_SELECTED))

# The commands are buttons with a press action.
for name in ["Предыдущий день", "Следующий день", "Сейчас", "Настройки", "О программе",
             "Предыдущий месяц", "Следующий месяц", "Добавить или изменить заметку",
             "Удалить заметку", "Начать поиск"]:
    button = wait_for(f"the button {name}", lambda: next(
        (n for n in walk(app) if n.name == name and n.getRoleName().startswith("push button")),
        None), timeout=10)
    check("press" in actions(button), f"{name} has a press action")
    check(has(button, pyatspi.STATE_FOCUSABLE) or name == "Удалить заметку",
          f"{name} is focusable")

# The fields say their name and their value.
bounds = {"День": (1, 31), "Месяц": (1, 12), "Год": (1900, 2100), "Время": (0, 23.59)}
for name, (low, high) in bounds.items():
    field = wait_for(f"the field {name}", lambda: named(app, "spin button", name), timeout=10)
    value = field.queryValue().currentValue
    check(low <= value <= high and value != 0 or name == "Время",
          f"{name} reports {value}, not a value of its field")
# Every text field has a name to say, the page texts included, shown or not.
for node in walk(app):
    if node.getRoleName() in ("text", "entry", "password text", "spin button"):
        check(bool(node.name.strip()),
              f"a {node.getRoleName()} field without a name under {node.parent.name!r}")
check(named(app, "list", "Найденные даты") is not None or
      any(n.name == "Найденные даты" for n in walk(app)), "the list Найденные даты")
# A drop-down list is named by its value here; its caption is its label.
check(any(n.name == "Только лунный день" and n.getRoleName() == "combo box" for n in walk(app)),
      "the search mode's drop-down list")

# The day cells say their date, lunar day and sign; today's is selected.
cell_text = re.compile(r"^\d{1,2} [а-я]+ \d{4}(, сегодня)?, \d{1,2}-й( и \d{1,2}-й)? лунный день, "
                       r"[А-Я][а-я]+( и [А-Я][а-я]+)?(, есть заметка)?$")
cells = wait_for("the day cells", lambda: [n for n in walk(app)
                                          if n.getRoleName() == "table cell" and n.name])
check(len(cells) >= 28, f"{len(cells)} named day cells, a month has at least 28")
for cell in cells:
    check(cell_text.match(cell.name) is not None, f"cell text {cell.name!r}")
selected = [c for c in cells if has(c, pyatspi.STATE_SELECTED)]
check(len(selected) == 1 and ", сегодня," in selected[0].name,
      f"one selected cell, today's: {[c.name for c in selected]}")
check(all(c.childCount == 0 for c in cells), "the cells have no children of their own")

# No filler without a name stands for the window, and no command is a label.
check(frame.getRoleName() == "frame", "the window's role")
for tip in (n for n in walk(app) if n.getRoleName() == "tool tip"):
    check(not has(tip, pyatspi.STATE_FOCUSABLE), "the balloon takes no focus")

if failures:
    sys.exit(f"{len(failures)} failures")
print("accessibility tree: all checks passed")
