"""The cost-item breakdown report templates (T14 to T27, T221 to T2212) as a
user sees them: opened in LibreOffice Calc (one headless process for the
whole program) and read with xlrd. Their titles come from the catalogue; the
macro sets of T14 to T21 are checked with the catalogue of every workbook.

Usage: test_breakdown_templates.py DOCS_DIR
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import uno
import xlrd
from com.sun.star.beans import PropertyValue

sys.dont_write_bytecode = True  # no cache files beside the sources
import catalogue  # noqa: E402

DOCS = sys.argv[1] if len(sys.argv) > 1 else "."

NUM = "№ п/п"
GROUP = "Группа работ, услуг"
WORK = "Наименование работы, услуги"
NORM = "Норма обеспеченности"
TAX_HEADINGS = [NUM, GROUP, WORK, "Наименование налогов, сборов и отчислений", "Ставка",
                "Сумма, руб./год", "Примечания"]


class Form:
    """What one template shows. headings: the column headings left to right
    (those under a group heading stand in the second heading row); groups:
    {heading: "F:G"}; data: {"E:M": format code} of the data row, other columns
    General; bold: the data row's bold columns; bare_rows: rows that carry the
    data row's formats without lines; merged_title: "A:H", the columns the title
    and period rows are merged across."""

    def __init__(self, name, headings, heading_row=14, groups=None, data=None,
                 bold="", medium=True, signature_row=18, title_row=8, period_row=9,
                 heights=None, merged_title="", data_row=True, bare_rows=()):
        self.name, self.headings = name, headings
        # The sheet name and title lines as the catalogue lists them.
        self.sheet, self.titles = catalogue.sheet_name(name), catalogue.TEMPLATES[name][0]
        self.heading_row, self.groups = heading_row, groups or {}
        self.data, self.bold, self.medium = data or {}, bold, medium
        self.signature_row, self.title_row, self.period_row = signature_row, title_row, period_row
        self.heights, self.merged_title = heights or {}, merged_title
        self.data_row, self.bare_rows = data_row, bare_rows

    @property
    def last_heading_row(self):
        return self.heading_row + (1 if self.groups else 0)

    @property
    def width(self):
        return len(self.headings)

    def grouped(self, col):
        return any(first <= col <= last for first, last in map(span, self.groups.values()))

    def number_format(self, col):
        for columns, code in self.data.items():
            first, last = span(columns)
            if first <= col <= last:
                return code
        return "General"

    def is_bold(self, col):
        return any(first <= col <= last for first, last in map(span, self.bold.split()))


def index(letter):
    return ord(letter) - ord("A")


def letter(col):
    return chr(ord("A") + col)


def span(columns):
    """'E:M' or 'B' -> (first, last), 0-based."""
    first, _, last = columns.partition(":")
    return index(first), index(last or first)


def per_work(name, headings, **kw):
    return Form(name, headings, period_row=10, **kw)


def sub_item(name, last_heading, title_row=8):
    return Form(name, [NUM, "Наименование расходов", "Сумма, руб./год", last_heading],
                heading_row=12, data={"C:D": "0"}, signature_row=16, title_row=title_row)


FORMS = [
    per_work("T14", [NUM, GROUP, "Работа", "Наименование должности, профессии работника",
                     "нормативная численность (чел.)", "трудозатраты (чел. час)", "разряд",
                     "тарифная ставка, должностной оклад (руб.)",
                     "размер заработной платы с учетом всех доплат, надбавок и премий (руб.)",
                     "сумма заработной платы на численность (руб./мес.)",
                     "сумма заработной платы на численность (руб./год)",
                     "отчисления на социальные нужды (руб./год)",
                     "отчисления на социальные нужды (руб./мес.)"],
             data={"A": "0", "B:D": "@", "E:M": "0.00"}, bold="B", bare_rows=(16,)),
    per_work("T15", [NUM, GROUP, "Работа", "Наименование материала", "ед. изм.",
                     "кол-во в ед. изм.", "Цена за ед.изм. (руб.)", "Сумма (руб./год)",
                     "Примечание"],
             merged_title="A:H"),
    per_work("T16", [NUM, GROUP, WORK, "Наименование транспорта, оборудования, машин и механизмов",
                     "Наименование вида топлива, ГСМ", "ед. изм.", "кол-во в ед. изм.",
                     "Цена за ед.изм. (руб.)", "Сумма (руб./год)", "Примечания"],
             merged_title="A:J"),
    per_work("T17", [NUM, GROUP, WORK, "Наименование основного средства",
                     "балансовая (остаточная) стоимость (руб.)", "срок эксплуатации (лет)",
                     "норма амортизационных отчислений (%)",
                     "сумма амортизационных отчислений (руб./год)", "Примечание"],
             data={"G": "0.00%"}, medium=False),
    per_work("T18", [NUM, GROUP, WORK, "Наименование видов работ", "Сумма, руб./год", "Примечание"],
             data={"E:F": "0"}),
    per_work("T19", [NUM, GROUP, WORK, "Наименование инвентаря", "Ед. изм.", "кол-во", "период",
                     "Расход инвентаря в год", "Цена за ед. изм., руб.", "Должность, профессия",
                     "Кол-во рабочих", "Сумма, руб./год", "Примечание"],
             heading_row=13, groups={NORM: "F:G"}, data={"I:L": "0.00", "M": "@"},
             heights={13: 51}),
    per_work("T20", [NUM, GROUP, WORK, "Наименование средства инд. защиты, спецпитания", "Ед. изм.",
                     "кол-во", "период", "Расход средства инд. защиты, спецпитания в год",
                     "Цена за ед. изм., руб.", "Должность, профессия",
                     "Нормативная численность, чел.", "Сумма, руб./год", "Примечания"],
             heading_row=13, groups={NORM: "F:G"}, data={"H:K": "0.00", "L:M": "#,##0.00"},
             bold="A:C", heights={13: 31.5, 14: 33.75}),
    per_work("T21", [NUM, GROUP, WORK, "Наименование расходов", "Сумма, руб./год", "Примечание"],
             data={"E:F": "0"}, heights={14: 25.5}),
    Form("T22", [NUM, "Наименование расходов", "Сумма, руб./год"], data={"C": "0"}),
    Form("T23", [NUM, "Статьи затрат", "Сумма, руб./год"], heading_row=12, medium=False,
         title_row=7, signature_row=40, data_row=False),
    Form("T24", TAX_HEADINGS, title_row=7, data={"E:G": "0"}, data_row=False, bare_rows=(15,),
         signature_row=19),
    Form("T25", TAX_HEADINGS, data={"E:G": "0"}, data_row=False, bare_rows=(15, 16)),
    Form("T26", [NUM, "Наименование мероприятия", "Сумма (руб./год)", "Амортизационные отчисления",
                 "Прибыль", "Целевое финансирование", "Заемные средства"],
         heading_row=13, groups={"Источники финансирования": "D:G"}, data={"D:G": "0"},
         medium=False),
    Form("T27", [NUM, "Наименование мероприятия", "Сумма, руб./год", "Примечания"], heading_row=12,
         data={"C:D": "0"}, medium=False, signature_row=16),
    sub_item("T221", "Примечание"),
    sub_item("T222", "Примечания"),
    Form("T223", [NUM, "Наименование товара", "Ед. изм.", "кол-во", "период",
                  "Расход (кол-во в ед. изм.)", "Цена за ед. изм.", "Должность, профессия",
                  "Кол-во работников", "Сумма, руб./год", "Примечания"],
         heading_row=13, groups={NORM: "D:E"}, data={"F": "0.00"}, heights={13: 26.25},
         bare_rows=(16,)),
    sub_item("T224", "Примечания"),
    sub_item("T225", "Примечания"),
    sub_item("T226", "Примечания", title_row=7),
    sub_item("T227", "Примечания"),
    sub_item("T228", "Примечания", title_row=7),
    sub_item("T229", "Примечания"),
    sub_item("T2210", "Примечания", title_row=7),
    sub_item("T2211", "Примечания"),
    sub_item("T2212", "Примечания"),
]

# The overhead summary's fixed rows 13 to 37: number, label; amounts in C.
T23_ROWS = [
    (1, "Затраты на оплату труда"), (2, "Отчисления на социальные нужды"),
    (3, "Топливо и ГСМ"), (4, "Амортизация"), (5, "Ремонт и техническое обслуживание"),
    (6, "Инструменты и оборудование (МБП)"), (7, "Охрана труда"),
    (8, "Прочие прямые расходы"),
    ("8.1.", "Почтово-телеграфные и телефонные расходы"),
    ("8.2.", "Содержание вычислительной техники"), ("8.3.", "Канцелярские товары"),
    ("8.4.", "Командировки и перемещения"), ("8.5.", "Транспортные расходы"),
    ("8.6.", "Затраты на оплату консультационных, информационных и аудиторских услуг"),
    ("8.7.", "Представительские расходы"), ("8.8.", "Содержание зданий (офиса), сооружений"),
    ("8.9.", "Подготовка и переподготовка кадров"),
    ("8.10.", "Оплата процентов по кредитам, ссудам, услуг банков"),
    ("8.11.", "Расходы, связанные с рекламой"), ("8.12.", "Прочие расходы"),
    (None, "Итого прямых затрат"), (None, "Внеэксплуатационные расходы"),
    (None, "Прибыль, остающаяся в распоряжении организации"),
    (None, "Прибыль отчисляемая (налоги уплачиваемые из прибыли)"), (None, "ВСЕГО"),
]
MONEY = '#,##0.00"р."'
DIRECT, TOTAL = 33, 37

THIN, MEDIUM = "thin", "medium"


class Calc:
    """One headless LibreOffice for the whole program."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="zhilmer-lo-")
        pipe = "zhilmer_breakdowns_%d" % os.getpid()
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "--nolockcheck",
             "-env:UserInstallation=file://" + self.profile,
             "--accept=pipe,name=%s;urp;" % pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + 120
        while True:
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                if time.time() > deadline or self.process.poll() is not None:
                    self.close()
                    raise RuntimeError("LibreOffice did not start")
                time.sleep(0.2)
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)

    def open(self, path):
        args = []
        for name, value in (("Hidden", True),):
            p = PropertyValue()
            p.Name, p.Value = name, value
            args.append(p)
        doc = self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                tuple(args))
        if doc is None:
            raise RuntimeError("LibreOffice did not open " + path)
        return doc

    def close(self):
        try:
            if getattr(self, "desktop", None) is not None:
                self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            pass
        try:  # the launcher's children (soffice.bin) share its process group
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


calc = None
documents = {}


def setUpModule():
    global calc
    calc = Calc()


def tearDownModule():
    try:
        for doc in documents.values():
            doc.close(True)
    finally:
        calc.close()


def path_of(name):
    return os.path.join(DOCS, name + ".xls")


def document(name):
    """The workbook opened from a copy, so that a test may change it."""
    if name not in documents:
        copy = os.path.join(calc.profile, name + ".xls")
        shutil.copyfile(path_of(name), copy)
        documents[name] = calc.open(copy)
    return documents[name]


def sheet(name):
    return document(name).Sheets.getByIndex(0)


def lo_line(border):
    width = border.OuterLineWidth + border.InnerLineWidth + border.LineDistance
    return None if width == 0 else MEDIUM if width > 40 else THIN


def lo_lines(cell):
    """(left, right, top, bottom) as THIN, MEDIUM or None."""
    return tuple(lo_line(b) for b in
                 (cell.LeftBorder, cell.RightBorder, cell.TopBorder, cell.BottomBorder))


def lo_merged(sh, a1):
    cursor = sh.createCursorByRange(sh.getCellRangeByName(a1))
    cursor.collapseToMergedArea()
    return cursor.AbsoluteName.split(".")[-1].replace("$", "")


def lo_format(doc, cell):
    return doc.NumberFormats.getByKey(cell.NumberFormat).FormatString


def lo_bold(cell):
    return cell.CharWeight >= 150


UNDERSCORES = re.compile(r"^\s*_{5,}\s*$")


class LibreOfficeView(unittest.TestCase):
    """Texts, merges, frames and formats in the spreadsheet application."""

    def test_common_frame(self):
        for form in FORMS:
            with self.subTest(form=form.name):
                doc = document(form.name)
                self.assertEqual(doc.Sheets.ElementNames, (form.sheet,))
                sh = sheet(form.name)
                cell = sh.getCellRangeByName

                self.assertEqual(cell("A2").String, "Утверждаю")
                self.assertRegex(cell("A3").String, UNDERSCORES)
                self.assertRegex(cell("A4").String, r'^"_+" _+ 20___ г\.$')
                for a1 in ("A2", "A3", "A4"):
                    self.assertEqual(cell(a1).CharHeight, 8)

                across = "A%d:" + form.merged_title[-1:] + "%d"
                for i, title in enumerate(form.titles):
                    a1 = "A%d" % (form.title_row + i)
                    self.assertEqual(cell(a1).String, title)
                    self.assertEqual((cell(a1).CharHeight, lo_bold(cell(a1))), (12, False))
                    self.assertEqual(cell(a1).HoriJustify.value, "LEFT")
                    expected = across % ((form.title_row + i,) * 2) if form.merged_title else a1
                    self.assertEqual(lo_merged(sh, a1), expected)

                period, caption = "A%d" % form.period_row, "A%d" % (form.period_row + 1)
                self.assertRegex(cell(period).String, UNDERSCORES)
                self.assertEqual(cell(caption).String, "(период)")
                for a1, row in ((period, form.period_row), (caption, form.period_row + 1)):
                    self.assertEqual(cell(a1).CharHeight, 8)
                    self.assertEqual(lo_merged(sh, a1),
                                     across % (row, row) if form.merged_title else a1)

                row = form.signature_row
                self.assertEqual(cell("A%d" % row).String, "Составил:")
                self.assertRegex(cell("A%d" % (row + 1)).String, UNDERSCORES)
                self.assertEqual(cell("A%d" % (row + 2)).String, "Проверил:")
                self.assertRegex(cell("A%d" % (row + 3)).String, UNDERSCORES)
                for a1 in ("A%d" % r for r in range(row, row + 4)):
                    self.assertEqual(cell(a1).CharHeight, 8)

                for row, points in form.heights.items():
                    height = sh.Rows.getByIndex(row - 1).Height / 2540 * 72
                    self.assertAlmostEqual(height, points, delta=0.3)

    def test_headings(self):
        for form in FORMS:
            with self.subTest(form=form.name):
                sh = sheet(form.name)
                top, bottom = form.heading_row, form.last_heading_row
                for col, heading in enumerate(form.headings):
                    grouped = form.grouped(col)
                    a1 = "%s%d" % (letter(col), bottom if grouped else top)
                    cell = sh.getCellRangeByName(a1)
                    self.assertEqual(cell.String, heading, a1)
                    self.assertTrue(lo_bold(cell), a1)
                    self.assertEqual(cell.HoriJustify.value, "CENTER", a1)
                    self.assertTrue(cell.IsTextWrapped, a1)
                    if not grouped:
                        self.assertEqual(lo_merged(sh, a1), "%s%d:%s%d" % (
                            letter(col), top, letter(col), bottom) if bottom > top else a1)
                for heading, columns in form.groups.items():
                    first, last = span(columns)
                    a1 = "%s%d" % (letter(first), top)
                    self.assertEqual(sh.getCellRangeByName(a1).String, heading)
                    self.assertEqual(lo_merged(sh, a1), "%s%d:%s%d" % (
                        letter(first), top, letter(last), top))
                # Nothing stands right of the table.
                for row in (top, bottom):
                    self.assertEqual(
                        sh.getCellRangeByName("%s%d" % (letter(form.width), row)).String, "")

    def test_heading_frame(self):
        for form in FORMS:
            with self.subTest(form=form.name):
                sh = sheet(form.name)
                outer = MEDIUM if form.medium else THIN
                top, bottom, last = form.heading_row, form.last_heading_row, form.width - 1
                for row in range(top, bottom + 1):
                    for col in range(form.width):
                        merged = bottom > top and not form.grouped(col)
                        if merged and row == bottom:
                            continue  # the area is read at its first cell
                        cell = sh.getCellRangeByName("%s%d" % (letter(col), row))
                        expected = (outer if col == 0 else THIN, outer if col == last else THIN,
                                    outer if row == top else THIN,
                                    outer if row == bottom or merged else THIN)
                        self.assertEqual(lo_lines(cell), expected, (row, col))

    def test_data_row(self):
        for form in FORMS:
            if not form.data_row:
                continue
            with self.subTest(form=form.name):
                doc, sh = document(form.name), sheet(form.name)
                row = form.last_heading_row + 1
                for col in range(form.width):
                    cell = sh.getCellRangeByName("%s%d" % (letter(col), row))
                    left, right, _, bottom = lo_lines(cell)
                    self.assertEqual((left, right, bottom), (THIN, THIN, THIN), (row, col))
                    self.assertEqual(cell.String, "")
                    self.assertEqual(lo_format(doc, cell), form.number_format(col), col)
                    self.assertEqual(lo_bold(cell), form.is_bold(col), col)
                beyond = sh.getCellRangeByName("%s%d" % (letter(form.width), row))
                self.assertEqual(lo_lines(beyond), (None, None, None, None))

    def test_format_rows(self):
        """Rows that carry the data row's formats for a filler to copy, without lines."""
        for form in FORMS:
            for row in form.bare_rows:
                with self.subTest(form=form.name, row=row):
                    doc, sh = document(form.name), sheet(form.name)
                    for col in range(form.width):
                        cell = sh.getCellRangeByName("%s%d" % (letter(col), row))
                        self.assertEqual(lo_format(doc, cell), form.number_format(col), col)
                        self.assertEqual(lo_bold(cell), form.is_bold(col), col)
                        self.assertEqual(lo_lines(cell), (None, None, None, None), col)
                        self.assertEqual(cell.String, "")

    def test_overhead_summary_rows(self):
        doc, sh = document("T23"), sheet("T23")
        for row, (number, label) in enumerate(T23_ROWS, start=13):
            with self.subTest(row=row):
                a, b, c = (sh.getCellRangeByName("%s%d" % (col, row)) for col in "ABC")
                if isinstance(number, int):
                    self.assertEqual(a.Value, number)
                    self.assertEqual(a.Type.value, "VALUE")
                else:
                    self.assertEqual(a.String, number or "")
                self.assertEqual(b.String, label)
                self.assertEqual(lo_format(doc, c), MONEY)
                total = row in (DIRECT, TOTAL)
                self.assertEqual((lo_bold(b), lo_bold(c)), (total, total))
                for cell in (a, b, c):
                    self.assertEqual(lo_lines(cell), (THIN,) * 4)
        self.assertEqual(sh.getCellRangeByName("C33").Formula, "=SUM(C13:C20)")
        self.assertEqual(sh.getCellRangeByName("C37").Formula, "=SUM(C33:C36)")
        self.assertEqual(sh.getCellRangeByName("B38").String, "")

    def test_overhead_summary_formulas(self):
        """Direct costs sum items 1 to 8 only; the total adds rows 34 to 36 to them."""
        doc, sh = document("T23"), sheet("T23")

        def compute(amounts):
            for row in range(13, 37):
                if row != DIRECT:
                    sh.getCellRangeByName("C%d" % row).Value = amounts.get(row, 0)
            doc.calculateAll()
            return (sh.getCellRangeByName("C%d" % DIRECT).Value,
                    sh.getCellRangeByName("C%d" % TOTAL).Value)

        self.assertEqual(compute({row: 100 + row for row in range(21, 33)}), (0, 0))
        for row in range(13, 21):
            with self.subTest(item=row):
                self.assertEqual(compute({row: 7.5}), (7.5, 7.5))
        for row in (34, 35, 36):
            with self.subTest(row=row):
                self.assertEqual(compute({row: 3, 20: 10}), (10, 13))
        for row in range(21, 33):
            with self.subTest(sub_item=row):
                self.assertEqual(compute({row: 5, 13: 1, 36: 2}), (1, 3))
        mixed = {row: row for row in range(13, 37)}
        self.assertEqual(compute(mixed), (sum(range(13, 21)), sum(range(13, 21)) + 34 + 35 + 36))

    def test_tax_total_row(self):
        """T24's total row is hidden; shown, it reads "ВСЕГО" in bold inside thin lines."""
        doc, sh = document("T24"), sheet("T24")
        row = sh.Rows.getByIndex(15)
        self.assertFalse(row.IsVisible)
        row.IsVisible = True
        self.assertTrue(sh.Rows.getByIndex(15).IsVisible)
        total = sh.getCellRangeByName("B16")
        self.assertEqual(total.String, "ВСЕГО")
        self.assertTrue(lo_bold(total))
        for col in range(7):
            cell = sh.getCellRangeByName("%s16" % letter(col))
            self.assertEqual(lo_lines(cell), (THIN,) * 4, col)
            self.assertEqual(lo_format(doc, cell), "0" if col >= 4 else "General", col)
        for other in range(16, 21):
            self.assertTrue(sh.Rows.getByIndex(other).IsVisible, other)


class XlrdView(unittest.TestCase):
    """The stored merges, formats, lines and hidden rows, read with xlrd."""

    STYLE = {0: None, 1: THIN, 2: MEDIUM}

    @classmethod
    def setUpClass(cls):
        cls.books = {form.name: xlrd.open_workbook(path_of(form.name), formatting_info=True)
                     for form in FORMS}

    def xf(self, book, sh, row, col):
        return book.xf_list[sh.cell_xf_index(row - 1, col)]

    def lines(self, xf):
        b = xf.border
        return tuple(self.STYLE[s] for s in (b.left_line_style, b.right_line_style,
                                             b.top_line_style, b.bottom_line_style))

    def test_merges(self):
        for form in FORMS:
            with self.subTest(form=form.name):
                sh = self.books[form.name].sheet_by_index(0)
                top, bottom = form.heading_row - 1, form.last_heading_row - 1
                expected = set()
                if form.merged_title:
                    for row in [form.title_row, form.period_row, form.period_row + 1]:
                        expected.add((row - 1, row, 0, span(form.merged_title)[1] + 1))
                for col in range(form.width):
                    if bottom > top and not form.grouped(col):
                        expected.add((top, bottom + 1, col, col + 1))
                for first, last in map(span, form.groups.values()):
                    expected.add((top, top + 1, first, last + 1))
                self.assertEqual(set(sh.merged_cells), expected)

    def test_formats_and_lines(self):
        for form in FORMS:
            with self.subTest(form=form.name):
                book = self.books[form.name]
                sh = book.sheet_by_index(0)
                self.assertEqual(book.sheet_names(), [form.sheet])
                outer = MEDIUM if form.medium else THIN
                corner = self.lines(self.xf(book, sh, form.heading_row, 0))
                self.assertEqual((corner[0], corner[2]), (outer, outer))
                rows = list(form.bare_rows)
                if form.data_row:
                    rows.append(form.last_heading_row + 1)
                for row in rows:
                    for col in range(form.width):
                        xf = self.xf(book, sh, row, col)
                        self.assertEqual(book.format_map[xf.format_key].format_str,
                                         form.number_format(col), (row, col))
                        self.assertEqual(book.font_list[xf.font_index].weight >= 700,
                                         form.is_bold(col), (row, col))

    def test_hidden_rows(self):
        for form in FORMS:
            with self.subTest(form=form.name):
                sh = self.books[form.name].sheet_by_index(0)
                hidden = [r + 1 for r, info in sh.rowinfo_map.items() if info.hidden]
                self.assertEqual(hidden, [16] if form.name == "T24" else [])

    def test_overhead_money_cells(self):
        book = self.books["T23"]
        sh = book.sheet_by_index(0)
        for row in range(13, 38):
            xf = self.xf(book, sh, row, 2)
            self.assertEqual(book.format_map[xf.format_key].format_str, MONEY, row)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
