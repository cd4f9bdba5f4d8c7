"""A filled local estimate: nine estimate lines inserted above the totals of
the template, values set, written by the workbook writer. Read back with xlrd
(values, cached formula results, merges, row heights, formats) against the
template file, and recalculated by LibreOffice Calc: every formula equals its
stored result and points at the rows the totals moved to.

Usage: test_filled_estimate.py DOCS_DIR FILLER"""

import os
import subprocess
import sys
import tempfile
import unittest

import xlrd

import xlsread
from a1 import address, column_name
from office import Office, formula

DOCS, FILLER = sys.argv.pop(1), sys.argv.pop(1)
INSERTED_AT, COUNT = 26, 9  # rows counted from 1
FILLED = None
MONEY = '#,##0.00"р."'

LINES = [  # label, unit, quantity, price, sum
    ("Осмотр кровли", "кв.м", 400, 2.5, 1000.00),
    ("Ремонт водосточных труб", "м", 50.01, 50, 2500.50),
    ("Смена стекол", "кв.м", 5, 60.05, 300.25),
    ("Окраска фасада", "кв.м", 800, 5, 4000.00),
    ("Прочистка канализации", "м", 15, 10.05, 150.75),
    ("Промывка системы отопления", "шт.", 2, 300, 600.00),
    ("Замена лампы", "шт.", 1, 99.99, 99.99),
    ("Уборка подвала", "усл.", 1, 1200.01, 1200.01),
    ("Дератизация", "кв.м", 901, 0.5, 450.50),
]

# The worked example, by hand: the totals of the estimate and where they are.
FORMULAS = {
    "F35": ("=SUM(F26:F34)", 10302.00),  # 10: the nine lines
    "F37": ("=F36+F35", 11847.30),  # 12: 10 + overheads 1545.30
    "F39": ("=F38+F37", 12500.00),  # 14: 12 + taxes 652.70
    "F41": ("=SUM(F42:F43)", 2500.00),  # 16: 500.00 + 2000.00
    "F44": ("=F39+F41", 15000.00),  # 17: 14 + 16
    "D47": ("=IF($F39=0,0,$F41/$F39*100)", 20.00),  # 2500 / 12500
    "D48": ("=IF($F56=0,IF($F39=0,0,$F43/$F39*100),$F56)", 16.00),  # 2000 / 12500
}


def moved(row):
    """A template row's number in the filled workbook (both from 0)."""
    return row + COUNT if row >= INSERTED_AT - 1 else row


def setUpModule():
    global FILLED
    FILLED = os.path.join(WORK.name, "estimate.xls")
    subprocess.run([FILLER, FILLED], check=True)


class ReadByXlrd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.filled = xlsread.Book(FILLED)
        cls.template = xlsread.Book(os.path.join(DOCS, "T10.xls"))

    def value(self, a1):
        return self.filled.sheet.cell_value(*address(a1))

    def test_lines(self):
        for i, (label, unit, quantity, price, total) in enumerate(LINES):
            row = INSERTED_AT + i
            with self.subTest(row=row):
                self.assertEqual(self.value("A%d" % row), i + 1)
                self.assertEqual(self.value("B%d" % row), label)
                self.assertEqual(self.value("C%d" % row), unit)
                self.assertEqual(self.value("D%d" % row), quantity)
                self.assertEqual(self.value("E%d" % row), price)
                self.assertEqual(self.value("F%d" % row), total)

    def test_lines_take_the_format_row(self):
        for i in range(COUNT):
            row = INSERTED_AT + i
            for col in "ABCDEFG":
                with self.subTest(cell="%s%d" % (col, row)):
                    self.assertEqual(self.filled.number_format("%s%d" % (col, row)),
                                     self.template.number_format("%s24" % col))
                    self.assertEqual(self.filled.font("%s%d" % (col, row)).height, 8 * 20)
        self.assertEqual(self.filled.number_format("F30"), MONEY)

    def test_template_texts_stay_or_move(self):
        t, f = self.template.sheet, self.filled.sheet
        texts = 0
        for r in range(t.nrows):
            for c in range(t.ncols):
                if t.cell_type(r, c) != xlrd.XL_CELL_TEXT:
                    continue
                texts += 1
                with self.subTest(cell="%s%d" % (column_name(c), r + 1)):
                    self.assertEqual(f.cell_value(moved(r), c), t.cell_value(r, c))
        self.assertGreater(texts, 50)

    def test_merges_move(self):
        expected = sorted((moved(rlo), moved(rhi - 1) + 1, clo, chi)
                          for rlo, rhi, clo, chi in self.template.sheet.merged_cells)
        self.assertEqual(sorted(self.filled.sheet.merged_cells), expected)
        self.assertIn((45, 48, 0, 1), self.filled.sheet.merged_cells)  # "Справочно:" A46:A48

    def test_rows_move(self):
        t, f = self.template.sheet.rowinfo_map, self.filled.sheet.rowinfo_map
        for r, info in t.items():
            with self.subTest(row=r + 1):
                self.assertEqual(f[moved(r)].height, info.height)
                self.assertEqual(f[moved(r)].hidden, info.hidden)
        self.assertTrue(f[55].hidden)  # the planned profitability, row 47 before
        for i in range(COUNT):
            self.assertEqual(f[INSERTED_AT - 1 + i].height, t[23].height)

    def test_cached_results(self):
        for a1, (_, result) in FORMULAS.items():
            with self.subTest(cell=a1):
                self.assertEqual(round(self.value(a1), 2), result)


class RecalculatedByCalc(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.doc = OFFICE.open_copy(FILLED)
        cls.sheet = cls.doc.Sheets.getByIndex(0)
        cls.doc.calculateAll()
        cls.cached = xlsread.Book(FILLED).sheet

    @classmethod
    def tearDownClass(cls):
        cls.doc.close(True)

    def test_formulas_point_at_the_moved_rows(self):
        found = {}
        for r in range(70):
            for c in range(8):
                cell = self.sheet.getCellByPosition(c, r)
                if cell.getFormula().startswith("="):
                    found["%s%d" % (column_name(c), r + 1)] = formula(cell)
        self.assertEqual(found, {a1: f for a1, (f, _) in FORMULAS.items()})

    def test_recalculated_equals_stored(self):
        for a1, (_, result) in FORMULAS.items():
            with self.subTest(cell=a1):
                cell = self.sheet.getCellRangeByName(a1)
                self.assertEqual(cell.getError(), 0)
                self.assertAlmostEqual(cell.getValue(), self.cached.cell_value(*address(a1)),
                                       places=9)
                self.assertEqual(round(cell.getValue(), 2), result)


if __name__ == "__main__":
    WORK = tempfile.TemporaryDirectory(prefix="zhilmer-filled-")
    OFFICE = Office()
    try:
        unittest.main(verbosity=2)
    finally:
        OFFICE.close()
        WORK.cleanup()
