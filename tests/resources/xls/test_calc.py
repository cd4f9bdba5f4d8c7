"""The report templates in LibreOffice Calc, one headless process for all:
every workbook opens without a question from the application, shows its
texts where they belong, has its page setup, and lists Module1's macros with
their source; the macros run in its VBA interpreter. The formula workbook of
the edge writer is recalculated and compared with the cached results."""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.task import XInteractionHandler

import catalogue

DOCS, EDGE_WRITER = sys.argv.pop(1), sys.argv.pop(1)
INCH = 2540  # 1/100 mm


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class Questions(unohelper.Base, XInteractionHandler):
    """Records every question the application asks while loading."""

    def __init__(self):
        self.asked = []

    def handle(self, request):
        self.asked.append(request.getRequest())


class Office:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="zhilmer-lo-")
        pipe = "zhilmer-xls-%d" % os.getpid()
        self.proc = subprocess.Popen(
            ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profile),
             "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "--accept=pipe,name=%s;urp;" % pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + 90
        while True:
            try:
                ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                if time.time() > deadline or self.proc.poll() is not None:
                    raise
                time.sleep(0.2)
        self.desktop = ctx.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", ctx)
        self.dispatcher = ctx.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.DispatchHelper", ctx)

    def open(self, path):
        questions = Questions()
        doc = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
            (prop("Hidden", True), prop("MacroExecutionMode", 4),
             prop("InteractionHandler", questions)))
        return doc, questions.asked

    @contextlib.contextmanager
    def document(self, name):
        """One template, the only document open: the VBA interpreter's
        Application and Range act on the one document in view."""
        doc, _ = self.open(os.path.join(DOCS, name + ".xls"))
        try:
            yield doc
        finally:
            doc.close(True)

    def enter(self, doc, cell, text):
        """Types text into a cell as a user does, through the cell's format."""
        doc.CurrentController.select(cell)
        self.dispatcher.executeDispatch(doc.CurrentController.Frame, ".uno:EnterString", "", 0,
                                        (prop("StringName", text),))

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


MERGED = {"T1": ["A6:B6"], "T2": ["L2:N2"], "T3": ["A8:K8"], "T4": ["A15:A16", "C15:D15"]}
# Cells whose look is compared: (bold, points, number format, top border width > thin).
LOOKS = {
    "T1": {"B17": (False, 10, "@", False), "A2": (False, 12, "General", False),
           "A6": (False, 9, "General", False)},
    # Calc writes the escaped minus of the stored code as a plain one.
    "T2": {"E17": (True, 10, '_-* #,##0.00_р_._-;-* #,##0.00_р_._-;_-* "-"_р_._-;_-@_-', False),
           "A13": (False, 10, "General", False)},
    "T4": {"G14": (False, 10, '#,##0.00"р."', False), "A15": (True, 10, "General", False)},
    "T13": {"A14": (True, 10, "General", True), "E13": (False, 10, "0.00", False)},
}
office = None
facts = {}


def look(doc, cell):
    return (cell.CharWeight > 100, round(cell.CharHeight),
            doc.NumberFormats.getByKey(cell.NumberFormat).FormatString,
            cell.TopBorder.OuterLineWidth + cell.TopBorder.InnerLineWidth > 30)


def collect(name):
    """What a user sees of a template, read while it is the only one open."""
    doc, asked = office.open(os.path.join(DOCS, name + ".xls"))
    try:
        s = doc.Sheets.getByIndex(0)
        style = doc.StyleFamilies.getByName("PageStyles").getByName(s.PageStyle)
        libraries = doc.BasicLibraries
        modules = {}
        if libraries.hasByName("VBAProject"):
            library = libraries.getByName("VBAProject")
            modules = {m: library.getByName(m) for m in library.getElementNames()}
        return {
            "asked": asked,
            "sheets": [doc.Sheets.getByIndex(i).Name for i in range(doc.Sheets.getCount())],
            "grid": [list(row) for row in
                     s.getCellRangeByPosition(0, 0, 21, 39).getDataArray()],
            "page": {k: getattr(style, k) for k in (
                "ScaleToPages", "ScaleToPagesX", "ScaleToPagesY", "LeftMargin", "RightMargin",
                "TopMargin", "BottomMargin", "HeaderIsOn", "FooterIsOn", "IsLandscape",
                "PageScale", "Width", "Height")},
            "modules": modules,
            "visible": [s.Columns.getByIndex(i).IsVisible for i in range(22)],
            "merged": {r: s.getCellRangeByName(r).getIsMerged() for r in MERGED.get(name, [])},
            "looks": {a: look(doc, s.getCellRangeByName(a)) for a in LOOKS.get(name, {})},
        }
    finally:
        doc.close(True)


def setUpModule():
    global office
    office = Office()
    started = time.time()
    for name in catalogue.TEMPLATES:
        facts[name] = collect(name)
    print("read %d workbooks in %.1f s" % (len(facts), time.time() - started), file=sys.stderr)


def tearDownModule():
    office.close()


def text(name, a1):
    r, c = address(a1)
    return facts[name]["grid"][r][c]


def address(a1):
    col, i = 0, 0
    while a1[i].isalpha():
        col = col * 26 + ord(a1[i]) - ord("A") + 1
        i += 1
    return int(a1[i:]) - 1, col - 1


def macro(doc, sub):
    return doc.getScriptProvider().getScript(
        "vnd.sun.star.script:VBAProject.Module1.%s?language=Basic&location=document" % sub)


class Opening(unittest.TestCase):
    def test_every_workbook_opens_without_a_question(self):
        for name in catalogue.TEMPLATES:
            with self.subTest(name):
                self.assertEqual(facts[name]["asked"], [])
                self.assertEqual(facts[name]["sheets"], [catalogue.sheet_name(name)])

    def test_title_lines_show_in_their_cells(self):
        for name, (lines, _, _, _) in catalogue.TEMPLATES.items():
            with self.subTest(name):
                grid = facts[name]["grid"]
                hits = [(r, c) for r in range(20) for c in range(22) if grid[r][c] == lines[0]]
                self.assertTrue(hits, lines[0])
                r, c = hits[0]
                self.assertEqual([grid[r + i][c] for i in range(len(lines))], lines)

    def test_page_setup(self):
        for name, (_, landscape, scale, _) in catalogue.TEMPLATES.items():
            with self.subTest(name):
                page = facts[name]["page"]
                self.assertEqual((page["ScaleToPages"], page["ScaleToPagesX"],
                                  page["ScaleToPagesY"]), (0, 0, 0))
                got = [page[k] for k in ("LeftMargin", "RightMargin", "TopMargin",
                                         "BottomMargin")]
                for want, value in zip(catalogue.margins(name), got):
                    self.assertAlmostEqual(value, want * INCH, delta=2)
                self.assertFalse(page["HeaderIsOn"] or page["FooterIsOn"])
                if scale is None:
                    continue
                self.assertEqual((page["IsLandscape"], page["PageScale"]), (landscape, scale))
                width, height = sorted((page["Width"], page["Height"]))
                self.assertAlmostEqual(width, 21000, delta=2)
                self.assertAlmostEqual(height, 29700, delta=2)


class Texts(unittest.TestCase):
    CELLS = [
        ("T1", "A9", "Фирменное наименование:"), ("T1", "A28", "Ф.И.О. руководителя:"),
        ("T1", "A33", "Составил:"), ("T2", "B16", "ВСЕГО"), ("T2", "N4", "0301017"),
        ("T2", "A13", "№ п/п"), ("T2", "N12", "(руб.)"), ("T3", "J3", "Утверждаю"),
        ("T3", "A14", "Адрес"), ("T3", "A20", "Проверил:"), ("T4", "C15", "объем"),
        ("T4", "D16", "значение"), ("T4", "A22", "Проверил:"),
        ("T13", "D14", "Наименование налогов, сборов и отчислений"), ("T13", "A11", "(период)"),
    ]

    def test_texts_at_their_cells(self):
        for name, a1, want in self.CELLS:
            with self.subTest(name + "!" + a1):
                self.assertEqual(text(name, a1), want)

    def test_merged_ranges(self):
        for name, ranges in MERGED.items():
            for r in ranges:
                with self.subTest(name + "!" + r):
                    self.assertTrue(facts[name]["merged"][r])

    def test_fonts_formats_and_frames(self):
        for name, cells in LOOKS.items():
            for a1, want in cells.items():
                with self.subTest(name + "!" + a1):
                    self.assertEqual(facts[name]["looks"][a1], want)

    def test_t2_prints_x_and_hides_the_rate_columns(self):
        self.assertEqual([text("T2", a) for a in ("C16", "D16", "F16")], ["X", "X", "X"])
        visible = facts["T2"]["visible"]
        self.assertEqual(visible[15:18], [False] * 3)
        self.assertTrue(all(visible[:14]))
        self.assertEqual([text("T2", c + "13") for c in "PQR"], ["Премия", "Сев.н.", "Коэф."])

    def test_t1_value_cells_keep_leading_zeros(self):
        with office.document("T1") as doc:
            s = doc.Sheets.getByIndex(0)
            for a1 in ("B17", "B18", "B19"):  # ИНН, КПП, ОГРН
                cell = s.getCellRangeByName(a1)
                office.enter(doc, cell, "0012345678")
                self.assertEqual((cell.String, cell.Type.value), ("0012345678", "TEXT"), a1)
            general = s.getCellRangeByName("D17")
            office.enter(doc, general, "0012345678")
            self.assertEqual(general.Type.value, "VALUE", "a cell without the text format")


class Macros(unittest.TestCase):
    def test_module1_lists_the_macros_with_their_source(self):
        for name, (_, _, _, macros) in catalogue.TEMPLATES.items():
            with self.subTest(name):
                modules = facts[name]["modules"]
                if not macros:
                    self.assertEqual(modules, {})
                    continue
                self.assertEqual(sorted(modules), sorted(["Module1", "ЭтаКнига", "Лист1"]))
                self.assertEqual(re.findall(r"^Sub (\w+)\(", modules["Module1"], re.M), macros)
                self.assertIn("Application.CutCopyMode = False", modules["Module1"])

    def test_before_fill_stops_and_after_fill_restores_recalculation(self):
        with office.document("T2") as doc:
            s = doc.Sheets.getByIndex(0)
            total = s.getCellRangeByName("E16")
            macro(doc, "before_fill").invoke((), (), ())
            self.assertFalse(doc.isAutomaticCalculationEnabled())
            s.getCellRangeByName("E15").setValue(4)
            self.assertEqual(total.Value, 0, "no recalculation while filling")
            macro(doc, "after_fill").invoke((), (), ())
            self.assertTrue(doc.isAutomaticCalculationEnabled())
            self.assertEqual(total.Value, 2)
            # Already automatic: after_fill leaves it so and the figures stay current.
            s.getCellRangeByName("E15").setValue(10)
            macro(doc, "after_fill").invoke((), (), ())
            self.assertTrue(doc.isAutomaticCalculationEnabled())
            self.assertEqual(total.Value, 5)

    def test_t10_copyformat_leaves_the_target_row_unchanged(self):
        with office.document("T10") as doc:
            s = doc.Sheets.getByIndex(0)
            row = [s.getCellByPosition(c, 29) for c in range(7)]
            row[5].setValue(12.5)
            before = [(c.String, c.NumberFormat, c.CharWeight, c.CharHeight) for c in row]
            macro(doc, "copyformat").invoke(("24", "30"), (), ())
            self.assertEqual([(c.String, c.NumberFormat, c.CharWeight, c.CharHeight)
                              for c in row], before)

    def test_copyformats_covers_dest_to_dest_plus_cnt(self):
        # PasteSpecial needs a clipboard, which a headless office lacks; the
        # rows the macro addresses are marked instead of pasted onto.
        for name, last_column in (("T13", 25), ("T10", 6), ("T4", 25)):
            with self.subTest(name), office.document(name) as doc:
                library = doc.BasicLibraries.getByName("VBAProject")
                source = library.getByName("Module1")
                marked = source.replace(".PasteSpecial Paste:=xlPasteFormats", '.Value = "x"')
                self.assertNotEqual(marked, source)
                library.replaceByName("Module1", marked)
                s = doc.Sheets.getByIndex(0)
                copy = macro(doc, "copyformats")
                expected = []
                for dest, cnt, rows in (("40", "0", [40]), ("50", "3", [50, 51, 52, 53]),
                                        (60, 2, [60, 61, 62])):
                    copy.invoke(("14", dest, cnt), (), ())
                    expected += rows
                    marks = [r + 1 for r in range(35, 70)
                             if s.getCellByPosition(0, r).String == "x"]
                    self.assertEqual(marks, expected)
                    last = s.getCellByPosition(last_column, rows[-1] - 1).String
                    beyond = s.getCellByPosition(last_column + 1, rows[-1] - 1).String
                    self.assertEqual((last, beyond), ("x", ""))


class FormulaWorkbook(unittest.TestCase):
    def test_recalculated_values_equal_the_cached_ones(self):
        out = tempfile.mkdtemp(prefix="zhilmer-xls-edge-")
        subprocess.run([EDGE_WRITER, out], check=True)
        doc, asked = office.open(os.path.join(out, "formulas.xls"))
        try:
            self.assertEqual(asked, [])
            s = doc.Sheets.getByIndex(0)
            cached = [s.getCellByPosition(1, r).String for r in range(20)]
            formulas = [s.getCellByPosition(1, r).Formula.replace(";", ",") for r in range(20)]
            doc.calculateAll()
            self.assertEqual([s.getCellByPosition(1, r).String for r in range(20)], cached)
            self.assertEqual(formulas[:3], ["=SUM(A1:A2)", "=SUM(A1,A2,5)", "=SUM(A1:A3,B1)"])
            self.assertEqual(formulas[6], "=$A$1+A$2-$A3")
            self.assertEqual(formulas[10], "=IF(A1<2,1)")
            self.assertEqual(formulas[17], "=A1/A3")
            self.assertEqual(s.getCellByPosition(1, 17).getError(), 532)  # #DIV/0!
            strings, _ = office.open(os.path.join(out, "sst.xls"))
            self.assertEqual(strings.Sheets.getByIndex(0).getCellRangeByName("A42").String,
                             "абвгд" * 1000)
            strings.close(True)
        finally:
            doc.close(True)
            shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
