"""Two runs of the generator write the same bytes, and the same bytes as the
build's own files."""

import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR, DOCS = sys.argv.pop(1), sys.argv.pop(1)


class Deterministic(unittest.TestCase):
    def test_two_runs_write_the_same_bytes(self):
        runs = [tempfile.mkdtemp(prefix="zhilmer-xls-run-") for _ in range(2)]
        for out in runs:
            subprocess.run([GENERATOR, "xls", out], check=True)
        names = sorted(os.listdir(runs[0]))
        self.assertEqual(len(names), 38)
        self.assertEqual(names, sorted(os.listdir(runs[1])))
        for name in names:
            for other in (os.path.join(runs[1], name), os.path.join(DOCS, name)):
                self.assertTrue(filecmp.cmp(os.path.join(runs[0], name), other, shallow=False),
                                other)


if __name__ == "__main__":
    unittest.main()
