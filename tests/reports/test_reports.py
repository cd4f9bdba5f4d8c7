"""Filled reports read back with independent readers: xlrd for the values and
the cached formula results, LibreOffice Calc for the recalculated formulas and
the printed pages (PDF export, its text through pdftotext).

The figures are the sample work's, worked out by hand (wages 11 500.00 a month
for a headcount of 8176 / 1986; see the calculation chain in the design note),
and an organisation of 50 copies of the sample building.

Usage: test_reports.py WRITER"""

import collections
import os
import re
import subprocess
import sys
import tempfile
import unittest

import xlrd

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "resources", "xls"))
import xlsread  # noqa: E402
from a1 import address, column_name  # noqa: E402
from office import Office, formula, prop  # noqa: E402
import uno  # noqa: E402

WRITER = sys.argv.pop(1)
WORK = OFFICE = None

HEADCOUNT = 8176 / 1986
SAMPLE = {  # the sample work, by hand
    "tariff": 7.30, "total": 940287.21, "deducted": 14303.81, "retained": 37641.60,
    "profit": 51945.41, "full": 888341.80, "nonoperating": 135509.77, "direct": 752832.04,
    "wages": 568120.85, "social": 171572.50, "materials": 230.00, "fuel": 0.0,
    "depreciation": 0.0, "repair": 0.0, "tools": 5763.54, "protection": 7145.15,
    "other": 0.0, "management": 0.0,
}
TARIFF_COLUMNS = "DEFGHIJKLMNOPQRSTU"
TARIFF_KEYS = ["tariff", "total", "profit", "deducted", "retained", "full", "nonoperating",
               "direct", "wages", "social", "materials", "fuel", "depreciation", "repair",
               "tools", "protection", "other", "management"]
ADDRESS = "Тюмень, Ленина, 100"
PERIOD = "01.06.2012 - 31.05.2013"
NOTE = "Пример: база данных не открыта, отчет составлен по данным примера"
WORK_NAME = "Мытье вестибюля, лестничных площадок и маршей, коридоров"
GROUP = "Уборка мест общего пользования"


def write(name, *options):
    path = os.path.join(WORK.name, re.sub(r"\W", "_", " ".join((name,) + options), flags=re.ASCII)
                        + ".xls")
    if not os.path.exists(path):
        subprocess.run([WRITER, name, path, *options], check=True)
    return path


class Report(unittest.TestCase):
    """xlrd's view of one filled report."""
    name, options = None, ()

    @classmethod
    def setUpClass(cls):
        cls.path = write(cls.name, *cls.options)
        cls.book = xlsread.Book(cls.path)
        cls.sheet = cls.book.sheet

    def value(self, a1):
        return self.sheet.cell_value(*address(a1))

    def assertAmount(self, a1, expected, places=2):
        self.assertEqual(round(self.value(a1), places), expected, a1)

    def find(self, text):
        for r in range(self.sheet.nrows):
            for c in range(self.sheet.ncols):
                if self.sheet.cell_value(r, c) == text:
                    return "%s%d" % (column_name(c), r + 1)
        return None


class T7(Report):
    name = "T7"

    def test_title_area(self):
        self.assertEqual(self.value("A1"), NOTE)
        self.assertEqual(self.value("A13"), ADDRESS)
        self.assertEqual(self.value("A15"), PERIOD)
        self.assertIn("10500.00 кв.м", self.value("A17"))
        self.assertIn("234.00 кв.м", self.value("A18"))

    def test_rows_by_kind_group_work(self):
        # The total, a spacer, then the kind, the group and the work.
        rows = {22: ("", "Содержание и ремонт жилого помещения"),
                24: ("1.", "Содержание (периодическое обслуживание)"),
                25: ("1.1.", GROUP), 26: ("1.1.1.", WORK_NAME)}
        for row, (number, name) in rows.items():
            with self.subTest(row=row):
                self.assertEqual(self.value("A%d" % row), number)
                self.assertEqual(self.value("B%d" % row), name)
                for column, key in zip(TARIFF_COLUMNS, TARIFF_KEYS):
                    self.assertAmount("%s%d" % (column, row), SAMPLE[key])
        self.assertEqual(self.find("Составил:"), "A27")

    def test_kind_rows_bold_work_rows_not(self):
        self.assertTrue(self.book.font("E24").bold)
        self.assertTrue(self.book.font("E25").bold)
        self.assertFalse(self.book.font("E26").bold)


class T10(Report):
    name = "T10"
    LINES = [("Оплата труда", "wages"), ("Отчисления на социальные нужды", "social"),
             ("Материалы", "materials"), ("Топливо и ГСМ", "fuel"),
             ("Амортизация", "depreciation"), ("Ремонт и техническое обслуживание", "repair"),
             ("Инструменты и оборудование (МБП)", "tools"), ("Охрана труда", "protection"),
             ("Прочие прямые расходы", "other")]
    # The totals below the nine inserted lines, by hand.
    FORMULAS = {
        "F35": ("=SUM(F26:F34)", 752832.04),
        "F37": ("=F36+F35", 752832.04),
        "F39": ("=F38+F37", 888341.80),
        "F41": ("=SUM(F42:F43)", 51945.41),
        "F44": ("=F39+F41", 940287.21),
        "D47": ("=IF($F39=0,0,$F41/$F39*100)", 5.85),  # 51 945.41 / 888 341.80
        "D48": ("=IF($F56=0,IF($F39=0,0,$F43/$F39*100),$F56)", 5.00),
    }

    def test_lines_and_inputs(self):
        for i, (label, key) in enumerate(self.LINES):
            row = 26 + i
            with self.subTest(row=row):
                self.assertEqual(self.value("A%d" % row), i + 1)
                self.assertEqual(self.value("B%d" % row), label)
                self.assertAmount("F%d" % row, SAMPLE[key])
        self.assertEqual(self.value("A19"), WORK_NAME)
        self.assertEqual(self.value("A7"), ADDRESS)
        self.assertAmount("F38", SAMPLE["nonoperating"])
        self.assertAmount("F40", 6.90)  # 888 341.80 / 10 734 / 12
        self.assertAmount("F42", SAMPLE["deducted"])
        self.assertAmount("F43", SAMPLE["retained"])
        self.assertAmount("F45", SAMPLE["tariff"])
        self.assertEqual(self.value("F56"), 5)

    def test_cached_totals(self):
        for a1, (_, result) in self.FORMULAS.items():
            with self.subTest(cell=a1):
                self.assertAmount(a1, result)


class T14(Report):
    name = "T14"

    def test_wage_line_and_total(self):
        expected = {"A15": 1, "B15": GROUP, "C15": WORK_NAME, "D15": "Уборщица",
                    "F15": 8176, "G15": 4, "H15": 10000, "I15": 11500,
                    "J15": 47343.40, "K15": 568120.85, "L15": 171572.50, "M15": 14297.71,
                    "B16": "ИТОГО", "K16": 568120.85, "L16": 171572.50}
        for a1, v in expected.items():
            with self.subTest(cell=a1):
                if isinstance(v, str):
                    self.assertEqual(self.value(a1), v)
                else:
                    self.assertAmount(a1, v)
        self.assertAlmostEqual(self.value("E15"), HEADCOUNT, places=12)
        self.assertEqual(self.value("A12"), "Объект: " + ADDRESS)
        self.assertEqual(self.value("A10"), PERIOD)
        self.assertEqual(self.find("Составил:"), "A19")


class T23(Report):
    name = "T23"

    def test_management_totals(self):
        # The sample's management line holds no cost lines: every item is 0.
        for row in range(13, 38):
            with self.subTest(row=row):
                self.assertEqual(self.value("C%d" % row), 0)
        self.assertEqual(self.value("A9"), PERIOD)
        self.assertEqual(self.value("A1"), NOTE)


# Two buildings, the first with twice the area of the second (office area
# 21 234 + 234 trading = 21 468 m² against 10 734 m²), and a management line
# of two accountants: as a service of its own it falls two thirds on the first
# and one third on the second. By hand: 60 000 a month, 720 000 a year,
# contributions 217 440 (18 120 a month), headcount 2 at 3 972 hours; other
# costs 12 000 postage + 1 000 stationery; VAT 18 % of 950 440 = 171 079.20.
BY_BUILDINGS = ("--buildings", "2", "--office-area", "21234", "--staff", "--by-buildings")
SCOPE_BY_BUILDINGS = "Управление (общеэксплуатационные расходы) в разрезе объектов"


class ManagementByBuildings(unittest.TestCase):
    def report(self, name):
        report = Report()
        report.sheet = xlsread.Book(write(name, *BY_BUILDINGS)).sheet
        return report

    def check(self, report, expected):
        for a1, v in expected.items():
            with self.subTest(cell=a1):
                if isinstance(v, str):
                    self.assertEqual(report.value(a1), v)
                else:
                    self.assertAlmostEqual(report.value(a1), v, places=6)

    def test_wages(self):
        t14 = self.report("T14")
        self.check(t14, {
            "A12": SCOPE_BY_BUILDINGS,
            "B15": "Тюмень, Ленина, 1", "C15": "Управление", "D15": "Бухгалтер",
            "E15": 4 / 3, "F15": 2648, "H15": 30000, "I15": 30000, "J15": 40000,
            "K15": 480000, "L15": 144960, "M15": 12080,
            "B16": "Тюмень, Ленина, 2", "E16": 2 / 3, "F16": 1324, "H16": 30000,
            "J16": 20000, "K16": 240000, "L16": 72480, "M16": 6040,
            "B17": "ИТОГО", "J17": 60000, "K17": 720000, "L17": 217440, "M17": 18120})

    def test_other_costs(self):
        self.check(self.report("T22"), {
            "A11": SCOPE_BY_BUILDINGS, "B15": "Тюмень, Ленина, 1", "C15": 26000 / 3,
            "B16": "Тюмень, Ленина, 2", "C16": 13000 / 3, "B17": "ИТОГО", "C17": 13000})
        self.check(self.report("T221"), {
            "B13": "Тюмень, Ленина, 1", "C13": 8000, "B14": "Тюмень, Ленина, 2", "C14": 4000,
            "B15": "ИТОГО", "C15": 12000})
        self.check(self.report("T223"), {
            "B15": "Тюмень, Ленина, 1", "J15": 2000 / 3, "B16": "Тюмень, Ленина, 2",
            "J16": 1000 / 3, "B17": "ИТОГО", "J17": 1000})

    def test_taxes(self):
        # Four taxes a building: VAT, transport, property, motor insurance.
        self.check(self.report("T24"), {
            "A11": SCOPE_BY_BUILDINGS, "B15": "Тюмень, Ленина, 1", "D15": "НДС",
            "F15": 114052.80, "B19": "Тюмень, Ленина, 2", "D19": "НДС", "F19": 57026.40,
            "F23": 171079.20})


class T1(Report):
    name = "T1"

    def test_particulars(self):
        expected = {"A6": PERIOD, "B9": 'ООО "RU Didavoveravu"', "B15": "info@didavoveravu.ru",
                    "B17": "11111111111", "B20": "01.01.2001", "B21": "ИФНС по г. Тюмени №14",
                    "B28": "Фамилия Имя Отчество"}
        for a1, v in expected.items():
            with self.subTest(cell=a1):
                self.assertEqual(self.value(a1), v)
        self.assertEqual(self.book.number_format("B17"), "@")  # leading zeros stay


class T3Of50(Report):
    name, options = "T3", ("--buildings", "50")

    def test_one_row_per_building(self):
        for n in range(1, 51):
            row = 14 + n
            with self.subTest(row=row):
                self.assertEqual(self.value("A%d" % row), "Тюмень, Ленина, %d" % n)
                self.assertEqual(self.value("I%d" % row), 10500)
                self.assertEqual(self.value("K%d" % row), 234)
        self.assertEqual(self.find("Составил:"), "A67")
        self.assertNotEqual(self.value("A1"), NOTE)


class T8Of50(Report):
    name, options = "T8", ("--buildings", "50")

    def test_averages(self):
        # Fifty equal buildings: the average tariff is the one building's, the
        # needs fifty times its own.
        for row in (21, 23, 24, 29, 30):  # total, 2., 2.1., 2.1.2., 2.1.2.1.
            with self.subTest(row=row):
                self.assertAmount("D%d" % row, SAMPLE["tariff"])
                self.assertAlmostEqual(self.value("E%d" % row), 50 * SAMPLE["total"], delta=0.5)
                self.assertAlmostEqual(self.value("L%d" % row), 50 * SAMPLE["wages"], delta=0.5)
        for row in (22, 25, 31, 53):  # management and rows without works
            self.assertEqual(self.value("E%d" % row), 0)


class Recalculated(unittest.TestCase):
    """Every formula LibreOffice recalculates equals the result stored with it."""

    # Every report once, the breakdowns also of the management line.
    CASES = [(name,) for name in (
        "T1 T2 T4 T5 T6 T7 T10 T11 T13 T14 T15 T16 T17 T18 T19 T20 T21 T22 T221 T222 T223 "
        "T224 T225 T226 T227 T228 T229 T2210 T2211 T2212 T23 T24 T25 T26 T27").split()] + [
        ("T9", "--improvement", "офисный центр кат. В"), ("T14", "--management"),
        ("T21", "--management"), ("T24", "--management"), ("T3", "--buildings", "50"),
        ("T8", "--buildings", "50")] + [
        (name,) + BY_BUILDINGS for name in ("T14", "T22", "T221", "T223", "T24")]

    def test_formulas(self):
        for case in self.CASES:
            with self.subTest(report=" ".join(case)):
                path = write(*case)
                cached = xlrd.open_workbook(path).sheet_by_index(0)
                asked = []
                doc = OFFICE.open_copy(path, asked=asked)
                try:
                    self.assertEqual(asked, [], "opened without a question")
                    sheet = doc.Sheets.getByIndex(0)
                    doc.calculateAll()
                    for r in range(cached.nrows):
                        for c in range(cached.ncols):
                            cell = sheet.getCellByPosition(c, r)
                            if not cell.getFormula().startswith("="):
                                continue
                            self.assertEqual(cell.getError(), 0)
                            self.assertAlmostEqual(cell.getValue(), cached.cell_value(r, c),
                                                   places=6)
                finally:
                    doc.close(True)

    def test_estimate_formulas_point_at_the_moved_rows(self):
        doc = OFFICE.open_copy(write("T10"))
        try:
            sheet = doc.Sheets.getByIndex(0)
            found = {}
            for r in range(70):
                for c in range(8):
                    cell = sheet.getCellByPosition(c, r)
                    if cell.getFormula().startswith("="):
                        found["%s%d" % (column_name(c), r + 1)] = formula(cell)
            self.assertEqual(found, {a1: f for a1, (f, _) in T10.FORMULAS.items()})
        finally:
            doc.close(True)


def pdf_text(pdf, layout=True):
    """The PDF's pages as pdftotext reads them."""
    text = subprocess.run(["pdftotext"] + (["-layout"] if layout else []) + [pdf, "-"],
                          check=True, capture_output=True, text=True).stdout
    return [p for p in text.split("\f") if p.strip()]


def office_pdf(path):
    """LibreOffice's PDF export of the workbook, and its first page style."""
    pdf = path[:-4] + ".office.pdf"
    doc = OFFICE.open_copy(path)
    try:
        style = doc.StyleFamilies.getByName("PageStyles").getByName(
            doc.Sheets.getByIndex(0).PageStyle)
        sheet = doc.Sheets.getByIndex(0)
        page = {"ScaleToPagesX": style.ScaleToPagesX, "ScaleToPagesY": style.ScaleToPagesY,
                "PageScale": style.PageScale, "TitleRows": sheet.PrintTitleRows and (
                    sheet.TitleRows.StartRow, sheet.TitleRows.EndRow),
                "TitleColumns": sheet.PrintTitleColumns and (
                    sheet.TitleColumns.StartColumn, sheet.TitleColumns.EndColumn)}
        doc.storeToURL(uno.systemPathToFileUrl(pdf), (prop("FilterName", "calc_pdf_Export"),))
    finally:
        doc.close(True)
    return pdf, page


class Printed(unittest.TestCase):
    """Through LibreOffice's PDF export: one page wide where that keeps the
    scale at 60 % or more, otherwise at 60 % with the headings and name
    columns repeated on every page; never "###"."""

    def pages(self, *case):
        pdf, page = office_pdf(write(*case))
        if page["ScaleToPagesX"] != 1:
            self.assertEqual((page["ScaleToPagesX"], page["PageScale"]), (0, 60))
            self.assertTrue(page["TitleRows"], "heading rows repeated")
        self.assertEqual(page["ScaleToPagesY"], 0)
        return pdf_text(pdf)

    def test_fifty_buildings(self):
        pages = self.pages("T3", "--buildings", "50")
        self.assertNotIn("###", "".join(pages))
        # Every page that shows a building shows its last column too: the
        # rows are never cut across pages.
        for i, page in enumerate(pages):
            with self.subTest(page=i + 1):
                self.assertEqual(page.count("Тюмень, Ленина"), page.count("234.00"))
        self.assertEqual(sum(p.count("Тюмень, Ленина") for p in pages), 50)

    def test_large_amounts(self):
        # 50 buildings: the needs reach 47 014 360.50 in columns 11 characters wide.
        pages = self.pages("T8", "--buildings", "50")
        text = "".join(pages)
        self.assertNotIn("###", text)
        self.assertIn("47 014 360", text.replace("\xa0", " ").replace(",", " "))
        self.assertIn("Общеэксплуата", text)  # the last column


class OrganisationOnForms(unittest.TestCase):
    """The organisation above each form's title (or in its own blank), the
    head's name on the "Утверждаю" line; forms that list it already as they were."""
    NAME = 'ООО "RU Didavoveravu"'
    LINE = NAME + ", ИНН 11111111111, 625500, г. Тюмень, ул. Ленина, 100"
    SIGNED = "________________ Фамилия Имя Отчество"
    CASES = [  # report, cell, text
        ("T7", "A7", LINE), ("T7", "R3", SIGNED), ("T7", "A3", "_" * 28),
        ("T5", "A2", "Организация " + NAME), ("T5", "A5", ""), ("T10", "A15", LINE),
        ("T14", "A7", LINE), ("T14", "A3", SIGNED), ("T3", "A7", LINE), ("T3", "J4", SIGNED),
        ("T1", "B9", NAME), ("T1", "A1", NOTE), ("T2", "B5", NAME),
    ]

    def test_forms(self):
        for name, a1, text in self.CASES:
            with self.subTest(report=name, cell=a1):
                report = Report()
                report.sheet = xlsread.Book(write(name)).sheet
                self.assertEqual(report.value(a1), text)


LONG_GROUP = "Содержание придомовой территории и элементов благоустройства"
LONG_WORK = ("Уборка мест общего пользования, включая мытье окон, подоконников, "
             "отопительных приборов, дверей и почтовых ящиков")


class LongNames(unittest.TestCase):
    """A T7 whose names are longer than their cells: they wrap, their rows
    grow to hold them, and the pages print them whole at 60 % or more."""

    @classmethod
    def setUpClass(cls):
        cls.path = write("T7", "--long-names")
        cls.book = xlsread.Book(cls.path)

    def rows_of(self, text):
        sheet = self.book.sheet
        return [r for r in range(sheet.nrows) if sheet.cell_value(r, 1) == text]

    def test_wrapped_rows_fit(self):
        sheet, book = self.book.sheet, self.book.book
        for text in (LONG_GROUP, LONG_WORK, "Содержание (периодическое обслуживание)"):
            rows = self.rows_of(text)
            self.assertTrue(rows, text)
            for r in rows:
                with self.subTest(text=text, row=r + 1):
                    xf = book.xf_list[sheet.cell_xf_index(r, 1)]
                    self.assertTrue(xf.alignment.text_wrapped)
                    font = book.font_list[xf.font_index].height / 20
                    # An Arial letter is at most about 0.6 of its size wide
                    # on average; a column of n characters is 7n + 5 pixels.
                    width = (sheet.computed_column_width(1) / 256 * 7 + 5) * 0.75
                    lines = -(-len(text) * font * 0.6 // width)
                    self.assertGreaterEqual(sheet.rowinfo_map[r].height / 20,
                                            lines * font * 1.1)

    def test_printed_whole_at_sixty(self):
        pdf, page = office_pdf(self.path)
        self.assertEqual((page["ScaleToPagesX"], page["PageScale"]), (0, 60))
        self.assertEqual(page["TitleRows"], (19, 20))  # the headings, rows 20 and 21
        self.assertEqual(page["TitleColumns"], (0, 2))  # number, name and hidden work
        text = " ".join(" ".join(pdf_text(pdf, layout=False)).split())
        for name in (LONG_GROUP, LONG_WORK):
            self.assertIn(name, text)
        self.assertNotIn("###", text)


def words(text):
    """The words of a page, every number reduced to its digits so that the
    separators of either reader's locale do not count."""
    text = re.sub(r"(\d)[ \xa0,](?=\d{3}\b)", r"\1", text.replace("\xa0", " "))
    out = []
    for word in text.split():
        if re.fullmatch(r"-?[\d.,]+(р\.)?", word) and any(ch.isdigit() for ch in word):
            word = re.sub(r"\D", "", word)
        out.append(word)
    return out


# The owners' summary of the sample, by hand: the one work, 2 times a day,
# 940 287.21 a year on 10 734 m², 7.30 a month per m²; management spread
# over the works is none in the sample.
SUMMARY = {"work": WORK_NAME, "group": GROUP, "period": "2 раза в сутки",
           "cost": 940287.21, "tariff": 7.30}


class OwnersSummary(unittest.TestCase):
    def summary_rows(self, sheet):
        return {sheet.cell_value(r, 1): sheet.row_values(r) for r in range(sheet.nrows)
                if sheet.cell_value(r, 1)}

    def test_sample_workbook(self):
        sheet = xlsread.Book(write("owners", "--building", "0")).sheet
        rows = self.summary_rows(sheet)
        work = rows[WORK_NAME]
        self.assertEqual(work[0], "1.1.")
        self.assertEqual(work[2:4], [GROUP, "2 раза в сутки"])
        self.assertEqual(round(work[4], 2), 940287.21)
        self.assertEqual(round(work[5], 2), 7.30)
        kind = rows["Итого: Содержание (периодическое обслуживание)"]
        self.assertEqual((round(kind[4], 2), round(kind[5], 2)), (940287.21, 7.30))
        total = rows["ВСЕГО по дому"]
        self.assertEqual((round(total[4], 2), round(total[5], 2)), (940287.21, 7.30))
        texts = [v for r in range(sheet.nrows) for v in sheet.row_values(r) if v]
        for expected in ('ООО "RU Didavoveravu"', "ИНН 11111111111, 625500, г. Тюмень, ул. Ленина, 100",
                         "Адрес дома: " + ADDRESS, "Период: " + PERIOD, "Утверждаю", NOTE,
                         "Руководитель ________________ Фамилия Имя Отчество"):
            self.assertIn(expected, texts)

    def test_sample_pdf(self):
        pages = pdf_text(self.program_pdf("--building", "0"))
        self.assertEqual(len(pages), 1)
        text = " ".join(pages[0].split())
        for expected in ('ООО "RU Didavoveravu"', "ИНН 11111111111", "Тюмень, Ленина, 100",
                         "Мытье вестибюля", "2 раза в сутки", "940 287,21", "7,30",
                         "ВСЕГО по дому", "Фамилия Имя Отчество"):
            self.assertIn(expected, text)

    def program_pdf(self, *options):
        path = os.path.join(WORK.name, "owners" + "_".join(options) + ".pdf")
        if not os.path.exists(path):
            subprocess.run([WRITER, "owners", path, *options], check=True)
        return path

    # Two buildings: the first of 21 468 m² (21 234 + 234), the second of
    # 10 734 m², each with the sample work of 940 287.21 a year:
    # 940 287.21 / 21 468 / 12 = 3.65 and 940 287.21 / 10 734 / 12 = 7.30.
    TWO = ("--buildings", "2", "--office-area", "21234", "--building", "-1")

    def test_two_buildings(self):
        sheet = xlsread.Book(write("owners", *self.TWO)).sheet
        totals = [round(sheet.cell_value(r, 5), 2) for r in range(sheet.nrows)
                  if sheet.cell_value(r, 1) == "ВСЕГО по дому"]
        self.assertEqual(totals, [3.65, 7.30])
        pages = pdf_text(self.program_pdf(*self.TWO))
        self.assertEqual(len(pages), 2)
        for page, (number, tariff) in zip(pages, (("1", "3,65"), ("2", "7,30"))):
            text = " ".join(page.split())
            self.assertIn("Адрес дома: Тюмень, Ленина, " + number, text)
            self.assertIn("2 раза в сутки", text)
            self.assertIn("ВСЕГО по дому 940 287,21 " + tariff, text)

    def test_program_pdf_reads_as_office_pdf(self):
        path = write("owners", *self.TWO)
        office, _ = office_pdf(path)
        ours = pdf_text(self.program_pdf(*self.TWO), layout=False)
        theirs = pdf_text(office, layout=False)
        self.assertEqual(len(ours), len(theirs))
        for i, (a, b) in enumerate(zip(ours, theirs)):
            with self.subTest(page=i + 1):
                self.assertEqual(words(a), words(b))

    def test_program_pdf_of_a_wide_form(self):
        # T7 spills onto a second page at 60 %: the same pages, the first
        # with the same letters (the readers may break a long heading's word
        # at another letter); on the second, a merged title that starts on
        # the first page shows only in LibreOffice's.
        path = write("T7", "--long-names")
        office, _ = office_pdf(path)
        ours = os.path.join(WORK.name, "t7-long-names.pdf")
        subprocess.run([WRITER, "T7", ours, "--long-names"], check=True)
        ours, theirs = pdf_text(ours, layout=False), pdf_text(office, layout=False)
        self.assertEqual(len(ours), len(theirs))
        self.assertEqual(sorted("".join(words(ours[0]))), sorted("".join(words(theirs[0]))))
        missing = collections.Counter(words(ours[1])) - collections.Counter(words(theirs[1]))
        self.assertEqual(dict(missing), {})


if __name__ == "__main__":
    WORK = tempfile.TemporaryDirectory(prefix="zhilmer-reports-")
    OFFICE = Office(locale="en_US.UTF-8")
    try:
        unittest.main(verbosity=2)
    finally:
        OFFICE.close()
        WORK.cleanup()
