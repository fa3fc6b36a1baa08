"""The built program in its real window, as a person and a screen reader meet it.

The program runs in the D-Bus session these tests run in (ctest starts them
under dbus-run-session) with GTK's accessibility bridge loaded. Its windows are
read over AT-SPI and acted on with real input through the X display (xdotool),
so a key or a click goes the way a person's does. There is no window manager
under Xvfb: a window gets the keyboard when a test gives it, as a window
manager would.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest
import warnings

import pyatspi
from gi.repository import GLib

# pyatspi itself calls parts of libatspi that are marked deprecated.
warnings.filterwarnings("ignore", ".* is deprecated", DeprecationWarning)

PROGRAM = os.environ.get("ZENDREL_PROGRAM", "")
FRAME_TITLE = " Zendrel"


def wait_until(condition, what, timeout=15):
    """Polls condition until it gives a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except GLib.GError:  # an object that went away while it was read
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def xdotool(*args):
    result = subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True)
    return result.stdout.split()


def fresh(root):
    """root, with what AT-SPI remembers of it and everything inside it
    forgotten: nothing here runs the event loop that would keep it current."""
    root.clear_cache()
    return root


def find(root, role, name=None):
    """The first object of that role (and name) inside root, or None."""
    return pyatspi.findDescendant(
        fresh(root), lambda a: a.getRoleName() == role and (name is None or a.name == name))


def find_all(root, role):
    return pyatspi.findAllDescendants(fresh(root), lambda a: a.getRoleName() == role)


def related(accessible, relation):
    """The objects accessible names in a relation of that type."""
    for r in accessible.getRelationSet():
        if r.getRelationType() == relation:
            return [r.getTarget(i) for i in range(r.getNTargets())]
    return []


def cell_names(table, column=0):
    """Each row's text in a column of a table (a tree view's cells)."""
    cells = fresh(table).queryTable()
    names = []
    for row in range(cells.nRows):
        cell = cells.getAccessibleAt(row, column)
        # A column of an icon and a text is one cell with a cell for each.
        texts = [child.name for child in cell if child is not None and child.name] or [cell.name]
        names.append(texts[0])
    return names


def centre(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def click(accessible):
    """A click of the first mouse button on the middle of the object."""
    x, y = centre(accessible)
    xdotool("mousemove", "--sync", str(x), str(y))
    xdotool("click", "1")


def press(*keys):
    xdotool("key", "--delay", "30", *keys)


class Zendrel:
    """The program started in folder with args; end() ends it by its pid.
    It speaks English unless env names another locale (LC_ALL, LANGUAGE)."""

    def __init__(self, folder, args=(), settings=None, env=None):
        if settings is not None:
            with open(os.path.join(folder, "zendrel.ini"), "w", encoding="utf-8", newline="") as ini:
                ini.write("".join(f"{key} = {value}\r\n" for key, value in settings.items()))
        environment = dict(os.environ, GTK_MODULES="gail:atk-bridge", LC_ALL="C.UTF-8")
        environment.pop("NO_AT_BRIDGE", None)
        environment.pop("LANGUAGE", None)
        environment.update(env or {})
        # The accessibility bus and its registry run before the program
        # starts, as in a desktop session: when this side brought them up
        # while the program's own bridge did, GTK's start failed now and then.
        pyatspi.Registry.getDesktop(0).childCount
        self.process = subprocess.Popen([PROGRAM, *args], cwd=folder, env=environment)
        self.app = wait_until(self._application, "the program on AT-SPI", 30)
        self.frame = wait_until(lambda: self.window(FRAME_TITLE), "the main window")
        self.give_keyboard(FRAME_TITLE)

    def _application(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"the program ended at its start, status {self.process.returncode}")
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.process.pid and app.childCount:
                    return app
            except Exception:
                continue
        return None

    def window(self, title):
        for window in fresh(self.app):
            if window is not None and window.name == title:
                return window
        return None

    def give_keyboard(self, title):
        """Gives the X keyboard focus to the program's window of that title."""
        ids = wait_until(
            lambda: subprocess.run(
                ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--name", "^" + title + "$"],
                capture_output=True, text=True).stdout.split(),
            "the X window " + title)
        xdotool("windowfocus", "--sync", ids[0])

    def open_dialog(self, title):
        """Waits for a dialog of the program and gives it the keyboard."""
        dialog = wait_until(lambda: self.window(title), "the dialog " + title)
        self.give_keyboard(title)
        return dialog

    def focused(self):
        for window in fresh(self.app):
            found = pyatspi.findDescendant(window, lambda a: a.getState().contains(pyatspi.STATE_FOCUSED))
            if found is not None:
                return found
        return None

    def files_list(self):
        return find(self.frame, "table")  # the window's only one

    def rows(self):
        return cell_names(self.files_list())

    def selected_rows(self):
        """The positions of the list's selected rows."""
        table = fresh(self.files_list()).queryTable()
        return sorted(table.getSelectedRows())

    def status(self):
        """The status bar's text, or None when nothing has the role."""
        bar = find(self.frame, "status bar")
        return bar.name if bar is not None else None

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class WindowTest(unittest.TestCase):
    """A fresh folder for each test, and the program ended after it."""

    def setUp(self):
        if not PROGRAM:
            self.fail("ZENDREL_PROGRAM names no program")
        self.folder = tempfile.mkdtemp(prefix="zendrel-window-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def start(self, args=(), settings=None, env=None):
        program = Zendrel(self.folder, args, settings, env)
        self.addCleanup(program.end)
        return program

    def make_files(self, names):
        """Empty files, given as bytes or text; folders are made on the way."""
        for name in names:
            path = os.path.join(os.fsencode(self.folder), os.fsencode(name))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "wb").close()
