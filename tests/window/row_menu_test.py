"""The menu of a row of the list: opening the folder of a file or of its
output in the desktop's file manager, and copying a run's command."""

import os
import shlex
import signal
import subprocess
import unittest

import gi
import pyatspi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

from zendrel_window import WindowTest, centre, find, fresh, press, wait_until, xdotool  # noqa: E402


def clipboard_text():
    """What the display's clipboard holds as text, asked as a program would."""
    return Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()


class RowMenuTest(WindowTest):
    def desktop_with_file_manager(self):
        """A desktop whose folders open in a stand-in file manager, which
        writes what it was given to a file; the environment for it."""
        data = self.path("desktop", "data")
        config = self.path("desktop", "config")
        os.makedirs(os.path.join(data, "applications"))
        os.makedirs(config)
        self.opened = self.path("desktop", "opened")
        manager = self.path("desktop", "manager")
        with open(manager, "w", encoding="utf-8") as script:
            script.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >> '{self.opened}'\n")
        os.chmod(manager, 0o755)
        with open(os.path.join(data, "applications", "stand-in-files.desktop"), "w", encoding="utf-8") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Files\n"
                        f"Exec={manager} %u\nMimeType=inode/directory;\n")
        with open(os.path.join(config, "mimeapps.list"), "w", encoding="utf-8") as apps:
            apps.write("[Default Applications]\ninode/directory=stand-in-files.desktop\n")
        return {"XDG_DATA_HOME": data, "XDG_CONFIG_HOME": config}

    def opened_folders(self):
        try:
            with open(self.opened, encoding="utf-8") as opened:
                return opened.read().splitlines()
        except FileNotFoundError:
            return []

    def menu_item(self, zendrel, name):
        def shown():
            for window in fresh(zendrel.app):
                item = find(window, "menu item", name) if window is not None else None
                if item is not None and item.getState().contains(pyatspi.STATE_SHOWING):
                    return item
            return None
        return wait_until(shown, "the menu item " + name)

    def row_cell(self, zendrel, row):
        return fresh(zendrel.files_list()).queryTable().getAccessibleAt(row, 0)

    def click_item(self, item):
        x, y = centre(item)
        xdotool("mousemove", "--sync", str(x), str(y))
        # As a person's pointer does, it rests on the item before the click.
        wait_until(lambda: item.getState().contains(pyatspi.STATE_SELECTED), "the item under the pointer")
        xdotool("click", "1")

    def test_a_right_click_opens_the_folder_of_the_file_and_then_of_its_output(self):
        os.makedirs(self.path("album"))
        song = self.path("album", "a song.wav")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "1", "-b", "16", song, "trim", "0", "0.2"], check=True)
        env = self.desktop_with_file_manager()
        zendrel = self.start([song], settings={"OpusEnc": "/usr/bin/opusenc", "OutputFolder": self.path("out")},
                             env=env)
        wait_until(lambda: zendrel.rows() == [song], "the file's row")

        x, y = centre(self.row_cell(zendrel, 0))
        xdotool("mousemove", "--sync", str(x), str(y))
        xdotool("click", "3")
        self.click_item(self.menu_item(zendrel, "Open Containing Folder"))
        wait_until(lambda: self.opened_folders() == [self.path("album")], "the album folder opened")

        press("alt+e")  # Encode the selected row
        wait_until(lambda: (zendrel.status() or "").startswith("Encode: 1 done"), "the encode to end")
        rows = zendrel.rows()
        command_row = next(i for i, row in enumerate(rows) if "opusenc" in row)
        x, y = centre(self.row_cell(zendrel, command_row))
        xdotool("mousemove", "--sync", str(x), str(y))
        xdotool("click", "3")
        self.click_item(self.menu_item(zendrel, "Open Containing Folder"))
        wait_until(lambda: self.opened_folders()[-1:] == [self.path("out")], "the output folder opened")

    def test_the_menu_key_copies_the_command_a_shell_reads_back_exactly(self):
        # A name a shell would expand, were it not quoted as the shell reads.
        song = self.path("it's $HOME `date`.wav")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "1", "-b", "16", song, "trim", "0", "0.2"], check=True)
        zendrel = self.start([song], settings={"OpusEnc": "/usr/bin/opusenc"})
        wait_until(lambda: zendrel.rows() == [song], "the file's row")
        press("alt+e")
        wait_until(lambda: (zendrel.status() or "").startswith("Encode: 1 done"), "the encode to end")

        # With the keyboard alone: the first row, then the Menu key.
        zendrel.files_list().queryComponent().grabFocus()
        press("ctrl+Home", "Menu")
        copy = self.menu_item(zendrel, "Copy Command")
        for _ in range(3):
            if copy.getState().contains(pyatspi.STATE_SELECTED):
                break
            press("Down")
        press("Return")
        output = self.path("it's $HOME `date`.opus")
        expected = ["/usr/bin/opusenc", "--", song, "-"]
        copied = wait_until(clipboard_text, "the command on the clipboard")
        words = shlex.split(copied)
        self.assertEqual(words[:4], expected, copied)
        self.assertEqual(words[4:], [">", output], copied)

    def test_a_signal_while_the_menu_is_open_still_ends_the_program(self):
        song = self.path("a.wav")
        open(song, "wb").close()
        zendrel = self.start([song])
        wait_until(lambda: zendrel.rows() == [song], "the file's row")
        x, y = centre(self.row_cell(zendrel, 0))
        xdotool("mousemove", "--sync", str(x), str(y))
        xdotool("click", "3")
        self.menu_item(zendrel, "Copy Command")
        zendrel.process.send_signal(signal.SIGTERM)
        try:
            status = zendrel.process.wait(10)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end with its menu open")
        self.assertNotEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
