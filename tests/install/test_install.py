#!/usr/bin/env python3
"""Installs the build into a temporary prefix with `cmake --install` and
checks what a Linux desktop finds there: the program, its icon in the hicolor
theme, a desktop entry that desktop-file-validate accepts and that starts the
program in the folder holding the help readme.chm.

Usage: test_install.py CMAKE BUILD_DIR README.chm
"""

import configparser
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CMAKE, BUILD, README = (sys.argv.pop(1) for _ in range(3)) if len(sys.argv) > 3 else (
    "cmake", "build", "build/resources/README.chm")

CYRILLIC = re.compile("[А-Яа-яЁё]")


def png_size_and_colour(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    width, height, _depth, colour = struct.unpack(">IIBB", data[16:26])
    return width, height, colour


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        # A prefix with a space: every path in the entry must survive it.
        cls.prefix = Path(cls.tmp.name) / "opt zhilmer"
        result = subprocess.run([CMAKE, "--install", BUILD, "--prefix", str(cls.prefix)],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)
        cls.entry_path = cls.prefix / "share/applications/zhilmer.desktop"
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(cls.entry_path, encoding="utf-8")
        cls.entry = entry["Desktop Entry"]

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_tree(self):
        files = sorted(str(p.relative_to(self.prefix)) for p in self.prefix.rglob("*")
                       if p.is_file())
        self.assertEqual(files, [
            "bin/zhilmer",
            "lib/zhilmer/libzhilmer_app.so",
            "lib/zhilmer/libzhilmer_engine.so",
            "lib/zhilmer/libzhilmer_help.so",
            "lib/zhilmer/libzhilmer_import.so",
            "lib/zhilmer/libzhilmer_model.so",
            "lib/zhilmer/libzhilmer_store.so",
            "lib/zhilmer/libzhilmer_toolkit.so",
            "lib/zhilmer/libzhilmer_windows_calc.so",
            "lib/zhilmer/libzhilmer_windows_input.so",
            "share/applications/zhilmer.desktop",
            "share/icons/hicolor/32x32/apps/zhilmer.png",
            "share/zhilmer/readme.chm",
        ])
        self.assertTrue(os.access(self.prefix / "bin/zhilmer", os.X_OK))
        self.assertEqual((self.prefix / "share/zhilmer/readme.chm").read_bytes(),
                         Path(README).read_bytes())

    def test_program_finds_its_libraries(self):
        # The layers come from the prefix, not from the build tree.
        result = subprocess.run(["ldd", str(self.prefix / "bin/zhilmer")],
                                capture_output=True, text=True, check=True)
        found = dict(re.findall(r"^\s*(libzhilmer_\w+\.so) => (\S.*?) \(", result.stdout, re.M))
        self.assertNotIn("not found", result.stdout)
        self.assertEqual(sorted(found), ["libzhilmer_app.so", "libzhilmer_engine.so",
                                         "libzhilmer_help.so", "libzhilmer_import.so",
                                         "libzhilmer_model.so",
                                         "libzhilmer_store.so",
                                         "libzhilmer_toolkit.so", "libzhilmer_windows_calc.so",
                                         "libzhilmer_windows_input.so"])
        for lib, path in found.items():
            self.assertEqual(Path(path).resolve(), (self.prefix / "lib/zhilmer" / lib).resolve())

    def test_entry_is_valid(self):
        result = subprocess.run(["desktop-file-validate", str(self.entry_path)],
                                capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_entry_starts_the_program_beside_its_help(self):
        self.assertEqual(self.entry["Type"], "Application")
        # The path holds a space, so it is quoted as the entry format requires;
        # a file opened with the program is passed to it.
        self.assertEqual(self.entry["Exec"], '"%s" %%f' % (self.prefix / "bin/zhilmer"))
        self.assertEqual(Path(self.entry["Path"]), self.prefix / "share/zhilmer")
        self.assertTrue((Path(self.entry["Path"]) / "readme.chm").is_file())
        self.assertEqual(self.entry["Terminal"], "false")

    def test_entry_texts_and_menu_place(self):
        self.assertEqual(self.entry["Name"], "ZHILMER")
        for key in ("GenericName", "Comment"):
            self.assertRegex(self.entry[key], CYRILLIC, key)
        self.assertEqual(self.entry["Categories"].rstrip(";").split(";"), ["Office", "Finance"])

    def test_icon(self):
        icon = self.prefix / "share/icons/hicolor/32x32/apps" / (self.entry["Icon"] + ".png")
        self.assertEqual(png_size_and_colour(icon), (32, 32, 6))  # RGBA


if __name__ == "__main__":
    unittest.main()
