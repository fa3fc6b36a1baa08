"""Add File(s), Add Folder and the output folder through GTK's real file
chooser, chosen with the mouse and the keyboard as a person does."""

import os
import unittest

from zendrel_window import WindowTest, click, cell_names, find, press, wait_until, xdotool

INVALID = "\ufffd"  # how GTK shows a byte that is no UTF-8


def shown_name(chooser_row):
    # GTK adds " (invalid encoding)", in the user's language, to such a name.
    return chooser_row.split(" (")[0]


class FileChooserTest(WindowTest):
    def test_add_files_shows_every_audio_file_in_any_case_and_adds_each_by_its_bytes(self):
        self.make_files([b"music/a.wav", b"music/bad\xff.wav", b"music/x.FLAC", b"music/y.aif", b"music/z.Wav",
                         b"music/c.txt", b"music/d.opus", b"music/e.wav.txt", b"music/wav"])
        zendrel = self.start(settings={"MusicDir": self.path("music")})

        click(find(zendrel.frame, "push button", "Add File(s)"))
        dialog = zendrel.open_dialog("Choose some Music files")
        view = find(dialog, "table")
        shown = ["a.wav", "bad" + INVALID + ".wav", "x.FLAC", "y.aif", "z.Wav"]
        wait_until(lambda: sorted(shown_name(row) for row in cell_names(view)) == shown,
                   "the Audio filter to show " + ", ".join(shown))

        click(view.queryTable().getAccessibleAt(0, 0))
        press("ctrl+a")
        wait_until(lambda: view.queryTable().nSelectedRows == len(shown), "every file to be selected")
        press("Return")
        wait_until(lambda: zendrel.window("Choose some Music files") is None, "the chooser to close")

        # In the order the chooser shows them, and selected, so that Encode
        # right after acts on them.
        expected = [self.path("music", name) for name in ["a.wav", "bad\\xFF.wav", "x.FLAC", "y.aif", "z.Wav"]]
        wait_until(lambda: zendrel.rows() == expected, "the rows " + ", ".join(expected))
        wait_until(lambda: zendrel.selected_rows() == list(range(len(expected))), "the rows added to be selected")

    def test_add_folder_adds_its_audio_files_or_says_it_has_none(self):
        self.make_files([b"lib/bad\xff/a.wav", b"lib/bad\xff/b.FLAC", b"lib/bad\xff/notes.txt", b"lib/empty/cover.jpg"])
        cases = [
            ("bad" + INVALID, [self.path("lib", "bad\\xFF", name) for name in ["a.wav", "b.FLAC"]], ""),
            ("empty", [], "No audio files in " + self.path("lib", "empty")),
        ]
        for folder, rows, status in cases:
            with self.subTest(folder=folder):
                zendrel = self.start(settings={"MusicDir": self.path("lib")})
                press("ctrl+shift+o")
                dialog = zendrel.open_dialog("Choose a folder of Music files")
                view = find(dialog, "table")
                names = wait_until(lambda: [shown_name(row) for row in cell_names(view)] if folder in [
                    shown_name(row) for row in cell_names(view)] else None, "the folder " + folder)
                click(view.queryTable().getAccessibleAt(names.index(folder), 0))
                click(find(dialog, "push button", "Open"))
                wait_until(lambda: zendrel.window("Choose a folder of Music files") is None, "the chooser to close")

                wait_until(lambda: (sorted(zendrel.rows()), zendrel.status()) == (rows, status),
                           f"the rows {rows} and the status {status!r}")
                zendrel.end()

    def test_output_folder_is_chosen_in_the_chooser_shown_and_kept(self):
        self.make_files([b"phone/.keep"])
        zendrel = self.start(settings={"OpusEnc": "/usr/bin/opusenc"})
        click(find(zendrel.frame, "push button", "Folder\u2026"))
        dialog = zendrel.open_dialog("Folder for the outputs")
        # The folder's path typed into the chooser's location field.
        press("ctrl+l")
        xdotool("type", "--delay", "20", self.path("phone") + "/")
        click(find(dialog, "push button", "Open"))
        wait_until(lambda: zendrel.window("Folder for the outputs") is None, "the chooser to close")

        phone = self.path("phone")
        wait_until(lambda: find(zendrel.frame, "label", phone), "the folder shown beside the button")
        # The key is kept only while the outputs go into the folder.
        zendrel.end()
        with open(self.path("zendrel.ini"), encoding="utf-8", newline="") as ini:
            self.assertIn(f"OutputFolder = {phone}\r\n", ini.read())

    def test_output_folder_chooser_makes_a_new_folder(self):
        self.make_files([b"phone/.keep"])
        zendrel = self.start(settings={"OpusEnc": "/usr/bin/opusenc", "OutputFolder": self.path("phone")})
        click(find(zendrel.frame, "push button", "Folder\u2026"))
        dialog = zendrel.open_dialog("Folder for the outputs")
        create = wait_until(lambda: find(dialog, "toggle button", "Create Folder"), "the Create Folder button")
        click(create)
        xdotool("type", "--delay", "20", "New Album")
        press("Return")
        made = self.path("phone", "New Album")
        wait_until(lambda: os.path.isdir(made), "the folder to be made")
        click(find(dialog, "push button", "Open"))
        wait_until(lambda: zendrel.window("Folder for the outputs") is None, "the chooser to close")
        wait_until(lambda: find(zendrel.frame, "label", made), "the new folder shown beside the button")


if __name__ == "__main__":
    unittest.main(verbosity=2)
