"""The real window in German: the program's words and GTK's own dialogs
follow the locale it is started in."""

import unittest

from zendrel_window import FRAME_TITLE, WindowTest, click, find, press, wait_until

GERMAN = {"LC_ALL": "de_DE.UTF-8", "LANGUAGE": "de"}


class LanguageTest(WindowTest):
    def test_the_window_and_gtks_file_chooser_speak_german(self):
        self.make_files(["music/a.wav"])
        zendrel = self.start(settings={"MusicDir": self.path("music")}, env=GERMAN)
        self.assertIsNotNone(find(zendrel.frame, "table", "Dateien"))
        self.assertIsNotNone(find(zendrel.frame, "check box", "Kodierung"))
        self.assertIsNotNone(find(zendrel.frame, "menu", "Datei"))

        click(find(zendrel.frame, "push button", "Dateien hinzufügen"))
        dialog = zendrel.open_dialog("Musikdateien auswählen")
        # GTK's own words, from GTK's German catalogue.
        cancel = wait_until(lambda: find(dialog, "push button", "Abbrechen"), "GTK's button Abbrechen")
        self.assertIsNotNone(find(dialog, "push button", "Öffnen"))
        click(cancel)
        wait_until(lambda: zendrel.window("Musikdateien auswählen") is None, "the chooser to close")

        zendrel.give_keyboard(FRAME_TITLE)
        press("alt+k")  # Kodieren, with nothing selected
        wait_until(lambda: zendrel.status() == "Keine Datei ausgewählt: Wählen Sie zuerst Zeilen aus, oder drücken Sie "
                   "Strg+A", "the German status text")


if __name__ == "__main__":
    unittest.main(verbosity=2)
