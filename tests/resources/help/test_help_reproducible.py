#!/usr/bin/env python3
"""The help compiles to the same bytes every time: chmcmd run again on the
staged pages and pictures, finished again, gives the build's README.chm byte
for byte (chmcmd's time stamps are pinned, the search index is built in word
order).

Usage: test_help_reproducible.py <zhilmer-chmfinish> <stage folder> <README.chm>
"""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

FINISH, STAGE, BUILT = sys.argv.pop(1), Path(sys.argv.pop(1)), Path(sys.argv.pop(1))


class Reproducible(unittest.TestCase):
    def test_two_compilations_give_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as tmp:
            stage = Path(tmp) / "stage"
            shutil.copytree(STAGE, stage, ignore=shutil.ignore_patterns("*.chm"))
            subprocess.run(["chmcmd", "--no-html-scan", "README.hhp"], cwd=stage, check=True,
                           capture_output=True)
            raw = Path(tmp) / "raw"
            subprocess.run(["extract_chmLib", stage / "README.chm", raw], check=True,
                           capture_output=True)
            again = Path(tmp) / "README.chm"
            subprocess.run([FINISH, stage / "README.chm", raw, again], check=True)
            self.assertEqual(again.read_bytes(), BUILT.read_bytes())


if __name__ == "__main__":
    unittest.main()
