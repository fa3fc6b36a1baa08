"""What a screen reader finds in the window, and the keyboard a person without
a mouse uses."""

import os
import unittest

import pyatspi

from zendrel_window import WindowTest, find, find_all, press, related, wait_until

# Each field or choice beside an option's checkbox, by the checkbox's text.
OPTION_COMPANIONS = [
    ("text", "Bitrate"),
    ("combo box", "Encoding"),
    ("combo box", "Complexity"),
    ("combo box", "Framesize"),
    ("combo box", "Downmix"),
    ("text", "Artist"),
    ("text", "Title"),
    ("text", "Extra"),
    ("text", "Rate"),
    ("text", "Gain"),
]


def described(accessible):
    return (accessible.getRoleName(), accessible.name)


def mnemonic(accessible):
    """The Alt key of a button or menu ("<Alt>a" gives "a"), or ""."""
    binding = accessible.queryAction().getKeyBinding(0).split(";")[0]
    return binding[len("<Alt>"):].lower() if binding.startswith("<Alt>") else ""


class AccessibilityTest(WindowTest):
    def test_every_field_and_choice_is_named_and_labelled_by_its_checkbox(self):
        frame = self.start().frame
        for role, name in OPTION_COMPANIONS:
            with self.subTest(name=name):
                companion = find(frame, role, name)
                self.assertIsNotNone(companion, f"no {role} named {name}")
                labels = related(companion, pyatspi.RELATION_LABELLED_BY)
                self.assertEqual([described(label) for label in labels], [("check box", name)])
                self.assertIn((role, name), [described(c) for c in related(labels[0], pyatspi.RELATION_LABEL_FOR)])

    def test_the_list_and_the_command_field_are_named(self):
        frame = self.start().frame
        for role, name in [("table", "Files"), ("text", "Command Args")]:
            with self.subTest(name=name):
                self.assertIsNotNone(find(frame, role, name), f"no {role} named {name}")

    def test_each_button_has_an_alt_key_of_its_own(self):
        frame = self.start().frame
        menus = [mnemonic(menu) for menu in find_all(find(frame, "menu bar"), "menu")]
        self.assertEqual(menus, ["f", "h"])
        buttons = {button.name: mnemonic(button) for button in find_all(frame, "push button")}
        for name in ["Add File(s)", "Select All", "Info", "Clear", "Remove", "Remove All", "Encode", "Decode"]:
            self.assertIn(name, buttons)
        # Any button, also one added later, has a key of its own.
        for name, key in buttons.items():
            self.assertTrue(key, f"{name} has no Alt key")
        keys = list(buttons.values()) + menus
        self.assertEqual(len(set(keys)), len(keys), f"a key is taken twice: {buttons}, menus {menus}")

    def test_the_keyboard_starts_at_the_file_list(self):
        zendrel = self.start()
        steps = [
            (None, ("table", "Files")),
            ("Tab", ("push button", "Add File(s)")),
            ("shift+Tab", ("table", "Files")),
            ("shift+Tab", ("text", "Command Args")),  # the last stop, before the first
        ]
        for key, focused in steps:
            with self.subTest(key=key):
                if key:
                    press(key)
                wait_until(lambda: zendrel.focused() is not None and described(zendrel.focused()) == focused,
                           f"the focus on {focused} after {key}")

    def test_the_status_text_is_read_as_the_status_bar(self):
        self.make_files(["empty/cover.jpg", "a.wav", "b.wav"])
        zendrel = self.start(args=[self.path("empty"), self.path("a.wav"), self.path("b.wav")])
        wait_until(lambda: zendrel.status() == "No audio files in " + self.path("empty"), "the empty folder's status")

        # Select All and Info by their Alt keys; the run ends in its summary.
        press("alt+l")
        wait_until(lambda: zendrel.files_list().queryTable().nSelectedRows == 2, "both rows to be selected")
        press("alt+i")
        wait_until(lambda: zendrel.status().startswith("Info"), "the summary of the Info run")

    def test_escape_right_after_an_alt_key_stops_the_run_it_started(self):
        names = [f"t{i:02d}.wav" for i in range(20)]
        self.make_files(names)
        encoder = self.path("enc")
        with open(encoder, "w", encoding="utf-8") as script:
            # Its standard output is the output file it is handed.
            script.write('#!/bin/sh\nsleep 0.2\necho made\n')
        os.chmod(encoder, 0o755)
        zendrel = self.start(args=[self.path(name) for name in names], settings={"OpusEnc": encoder, "Jobs": "1"})
        press("alt+l")
        wait_until(lambda: zendrel.files_list().queryTable().nSelectedRows == len(names), "every row to be selected")
        # Escape 30 ms after Alt+E, as a person who changed their mind.
        press("alt+e", "Escape")
        summary = wait_until(lambda: (lambda text: text if text and text.startswith("Encode:") else None)(
            zendrel.status()), "the summary of the run")
        self.assertIn("skipped", summary)


if __name__ == "__main__":
    unittest.main(verbosity=2)
