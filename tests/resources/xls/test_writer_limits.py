"""The writer at the limits of the file formats, on the files the edge writer
makes: shared strings across CONTINUE records, compound-file streams around
the mini-stream cut-off, module compression across chunks, and the cached
results of every formula construct."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

import olefile
import xlrd

import xlsread

WRITER = sys.argv.pop(1)
OUT = tempfile.mkdtemp(prefix="zhilmer-xls-")
subprocess.run([WRITER, OUT], check=True)


class SharedStrings(unittest.TestCase):
    def setUp(self):
        self.path = os.path.join(OUT, "sst.xls")

    def test_record_of_exactly_8224_bytes_then_continue_records(self):
        with olefile.OleFileIO(self.path) as ole:
            stream = ole.openstream("Workbook").read()
        kinds = [(t, len(b)) for t, b in xlsread.records(stream)]
        at = [t for t, _ in kinds].index(0x00FC)
        self.assertEqual(kinds[at], (0x00FC, 8224))
        self.assertEqual([t for t, _ in kinds[at + 1:at + 4]], [0x003C, 0x003C, 0x00FF])
        self.assertTrue(all(n <= 8224 for _, n in kinds))

    def test_every_string_reads_back(self):
        sheet = xlrd.open_workbook(self.path).sheet_by_index(0)
        self.assertEqual(sheet.name, "строки")
        for i in range(39):
            text = sheet.cell_value(i, 0)
            self.assertEqual((len(text), text[:4]), (100, str(1000 + i)))
            self.assertEqual(set(text[4:]), {"ж"})
        self.assertEqual(sheet.cell_value(39, 0), "Щ" * 148)
        self.assertEqual(sheet.cell_value(40, 0), "следующая")
        self.assertEqual(sheet.cell_value(41, 0), "абвгд" * 1000)
        self.assertEqual((sheet.cell_value(42, 0), sheet.cell_value(42, 1)), ("A1", "A1"))


class CompoundFile(unittest.TestCase):
    def test_streams_around_the_cut_off_read_back_whole(self):
        with olefile.OleFileIO(os.path.join(OUT, "cutoff.ole")) as ole:
            self.assertEqual((ole.dll_version, ole.sectorsize, ole.minisectorsize,
                              ole.minisectorcutoff), (3, 512, 64, 4096))
            for size in (64, 65, 4095, 4096, 4097, 9000):
                data = ole.openstream("s%d" % size).read()
                expected = bytes((i * 7 + size) % 251 for i in range(size))
                self.assertEqual(data, expected, size)
            self.assertEqual(ole.openstream("Вложенное/x").read(), b"\x42" * 100)


class Compression(unittest.TestCase):
    def test_round_trip_and_chunking(self):
        for name in ("text", "run", "noise", "empty"):
            with self.subTest(name):
                with open(os.path.join(OUT, name + ".raw"), "rb") as f:
                    raw = f.read()
                with open(os.path.join(OUT, name + ".vba"), "rb") as f:
                    packed = f.read()
                self.assertEqual(xlsread.decompress(packed), raw)
                if name in ("text", "run"):
                    self.assertLess(len(packed), len(raw) // 3)
                if name == "noise":
                    header = struct.unpack_from("<H", packed, 1)[0]
                    self.assertEqual(header, 0x3FFF, "a chunk that does not shrink is raw")


class Formulas(unittest.TestCase):
    EXPECTED = [7, 12, 14, 11, 14, -0.5, 7, 0.75, 0, 6, False, True, True, True, 7.5,
                3, 19, "#DIV/0!", 3.5, 210000]

    def test_cached_results(self):
        sheet = xlrd.open_workbook(os.path.join(OUT, "formulas.xls")).sheet_by_index(0)
        got = []
        for r, want in enumerate(self.EXPECTED):
            cell = sheet.cell(r, 1)
            if cell.ctype == xlrd.XL_CELL_ERROR:
                got.append(xlrd.error_text_from_code[cell.value])
            elif isinstance(want, bool):
                got.append(bool(cell.value))
            else:
                got.append(cell.value)
        self.assertEqual(got, self.EXPECTED)


if __name__ == "__main__":
    unittest.main()
