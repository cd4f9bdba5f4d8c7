"""The cells of the report templates as xlrd reads them with their
formatting: texts, fonts, number formats, borders, alignment, merges, row
heights and hidden columns."""

import os
import sys
import unittest

import xlrd

import catalogue

DOCS = sys.argv.pop(1) if len(sys.argv) > 1 else "."

ACC0 = '_-* #,##0_р_._-;\\-* #,##0_р_._-;_-* "-"_р_._-;_-@_-'
ACC2 = '_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* "-"??_р_._-;_-@_-'
ACC2_DASH = '_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* "-"_р_._-;_-@_-'
MONEY = '#,##0.00"р."'
UNDERSCORES = set("_")


def address(a1):
    col = 0
    i = 0
    while a1[i].isalpha():
        col = col * 26 + ord(a1[i]) - ord("A") + 1
        i += 1
    return int(a1[i:]) - 1, col - 1


class Book:
    def __init__(self, name):
        self.book = xlrd.open_workbook(os.path.join(DOCS, name + ".xls"), formatting_info=True)
        self.sheet = self.book.sheet_by_index(0)

    def value(self, a1):
        r, c = address(a1)
        if r >= self.sheet.nrows or c >= self.sheet.ncols:
            return ""
        return self.sheet.cell_value(r, c)

    def look(self, a1):
        """The cell's font, number format, borders and alignment."""
        r, c = address(a1)
        xf = self.book.xf_list[self.sheet.cell_xf_index(r, c)]
        font = self.book.font_list[xf.font_index]
        b = xf.border
        return {
            "font": (font.name, font.height / 20),
            "bold": bool(font.bold), "italic": bool(font.italic),
            "underline": bool(font.underline_type),
            "num": self.book.format_map[xf.format_key].format_str,
            "borders": (b.left_line_style, b.right_line_style, b.top_line_style,
                        b.bottom_line_style),
            "h": {0: "general", 1: "left", 2: "center", 3: "right"}[xf.alignment.hor_align],
            "wrap": bool(xf.alignment.text_wrapped),
        }

    def merged(self):
        """Merged ranges in A1 notation."""
        out = set()
        for rlo, rhi, clo, chi in self.sheet.merged_cells:
            out.add("%s%d:%s%d" % (xlrd.colname(clo), rlo + 1, xlrd.colname(chi - 1), rhi))
        return out

    def height(self, row):
        return self.sheet.rowinfo_map[row - 1].height / 20


class Common(unittest.TestCase):
    def test_sheet_names_and_title_lines(self):
        for name, (lines, _, _, _) in catalogue.TEMPLATES.items():
            with self.subTest(name):
                b = Book(name)
                self.assertEqual(b.book.nsheets, 1)
                self.assertEqual(b.sheet.name, catalogue.sheet_name(name))
                rows = range(min(b.sheet.nrows, 20))
                r, c = [(r, c) for r in rows for c in range(b.sheet.ncols)
                        if b.sheet.cell_value(r, c) == lines[0]][0]
                below = [b.sheet.cell_value(r + i, c) for i in range(len(lines))]
                self.assertEqual(below, lines)
                self.assertEqual(b.look(xlrd.colname(c) + str(r + 1))["bold"], False)


class T1(unittest.TestCase):
    LABELS = ["Фирменное наименование:", "Полное наименование:",
              "Юридический адрес организации:", "Почтовый адрес организации:",
              "Фактический адрес организации:", "Телефоны:", "E-mail:", "http:", "ИНН:", "КПП:",
              "ОГРН:", "Дата присвоения ОГРН:",
              "Наименование органа, принявшего решение о регистрации:",
              "Режим работы организации:", "Часы приема граждан:",
              "Часы работы диспетчерских служб:",
              "Наименование СРО или иного объединения, в котором состоит организация",
              "Адрес СРО или иного объединения:", "http:// СРО или иного объединения:",
              "Ф.И.О. руководителя:"]

    def test_layout(self):
        b = Book("T1")
        self.assertTrue({"A2:B2", "A3:B3", "A4:B4", "A6:B6", "A7:B7"} <= b.merged())
        for a1 in ("A2", "A3", "A4"):
            self.assertEqual((b.look(a1)["font"], b.look(a1)["h"]), (("Arial", 12), "center"))
        period = b.look("A6")
        self.assertEqual((period["font"], period["underline"], period["h"]),
                         (("Arial", 9), True, "center"))
        self.assertEqual(b.value("A7"), "(период)")
        self.assertEqual([b.value("A%d" % r) for r in range(9, 29)], self.LABELS)
        for r in range(9, 29):
            label, value = b.look("A%d" % r), b.look("B%d" % r)
            self.assertEqual((label["h"], label["wrap"]), ("left", True))
            self.assertEqual((value["num"], value["h"], b.value("B%d" % r)), ("@", "left", ""))
        self.assertEqual(b.height(21), 27)
        self.assertEqual((b.value("A33"), set(b.value("A34"))), ("Составил:", UNDERSCORES))
        self.assertNotIn("Проверил:", [b.sheet.cell_value(r, 0) for r in range(b.sheet.nrows)])
        self.assertGreater(b.sheet.colinfo_map[1].width, b.sheet.colinfo_map[0].width)


class T2(unittest.TestCase):
    def test_header_block(self):
        b = Book("T2")
        self.assertIn("L2:N2", b.merged())
        self.assertEqual(b.value("L2"), "Унифицированая форма №Т-3\nУтверждена постановлением "
                                        "Госкомстата России от 05.01.2004 №1")
        self.assertEqual((b.look("L2")["font"], b.look("L2")["h"]), (("Arial", 8), "right"))
        self.assertEqual(b.height(2), 41.25)
        self.assertEqual([b.value(a) for a in ("N3", "M4", "N4", "M5")],
                         ["Код", "Форма по ОКУД", "0301017", "по ОКПО"])
        for a1 in ("N3", "N4", "N5"):
            self.assertEqual(b.look(a1)["borders"], (1, 1, 1, 1))
        self.assertEqual(b.look("C5")["borders"][3], 1)
        self.assertEqual(b.value("B6"), "наименование организации")
        self.assertEqual((b.value("E7"), b.value("F7"), b.value("E8")),
                         ("Номер документа", "Дата\nсоставления", 1.0))
        self.assertEqual(b.look("F8")["num"], "m/d/yy")  # the system short date
        self.assertEqual((b.value("B8"), b.look("B8")["font"], b.look("B8")["h"]),
                         ("ШТАТНОЕ РАСПИСАНИЕ", ("Arial", 12), "center"))
        self.assertEqual(b.value("M8"), "УТВЕРЖДЕНО")
        self.assertTrue(b.value("M9").startswith("Приказом организации от"))
        self.assertTrue(b.value("M10").startswith("Штат в количестве"))
        self.assertTrue(b.value("C10").startswith("на период с"))
        self.assertEqual(b.value("N12"), "(руб.)")

    def test_table(self):
        b = Book("T2")
        cols = "ABCDEFGHIJKLMN"
        self.assertEqual(b.value("A13"), "№ п/п")
        self.assertEqual(b.value("G13"), "Должностной оклад на количество штатных единиц \n"
                                         "(гр. 6 х гр. 5)")
        self.assertEqual(b.value("N13"), "Всего месячный  ФОТ\nгр.7 + гр.8 + гр.9 + гр.10 + "
                                         "гр.11 + гр. 12 + гр. 13")
        for i, c in enumerate(cols):
            h = b.look(c + "13")
            self.assertEqual((h["bold"], h["wrap"], h["h"], h["borders"]),
                             (False, True, "center", (1, 1, 1, 1)), c)
            self.assertEqual((b.value(c + "14"), b.look(c + "14")["h"]), (i + 1, "center"))
            for row in ("15", "16"):
                self.assertEqual(b.look(c + row)["borders"], (1, 1, 1, 1), c + row)
            self.assertFalse(b.look(c + "17")["borders"] != (0, 0, 0, 0))

    def test_total_row_prints_x_in_the_columns_not_totalled(self):
        b = Book("T2")
        self.assertEqual(b.value("B16"), "ВСЕГО")
        for a1 in ("C16", "D16", "F16"):
            self.assertEqual((b.value(a1), b.look(a1)["h"]), ("X", "right"))
        self.assertEqual(b.look("E16")["num"], ACC2)
        self.assertEqual([b.look(c + "16")["num"] for c in "GHIJKLM"], [ACC0] * 7)
        self.assertEqual(b.look("N16")["num"], ACC2)

    def test_bold_pattern_row(self):
        b = Book("T2")
        for c in "CDEFGHIJKLMN":
            look = b.look(c + "17")
            self.assertTrue(look["bold"], c)
            self.assertEqual(look["num"], ACC0 if c in "CD" else ACC2_DASH, c)
            self.assertEqual(b.value(c + "17"), "")
        self.assertTrue(b.value("B18").startswith("Ответственное лицо:"))
        self.assertIn("(личная подпись)", b.value("B19"))
        self.assertIn("(расшифровка подписи)", b.value("B19"))

    def test_rate_columns_are_hidden_with_their_headings(self):
        b = Book("T2")
        self.assertEqual([b.value(c + "13") for c in "PQR"], ["Премия", "Сев.н.", "Коэф."])
        for col in (15, 16, 17):
            self.assertEqual(b.sheet.colinfo_map[col].hidden, 1)
        for col in range(14):
            info = b.sheet.colinfo_map.get(col)
            self.assertFalse(info and info.hidden)


class T3(unittest.TestCase):
    def test_layout(self):
        b = Book("T3")
        self.assertEqual([b.value(a) for a in ("A2", "J3")], ["Согласовано", "Утверждаю"])
        for a1 in ("A3", "J4"):
            self.assertEqual(set(b.value(a1)), UNDERSCORES)
        for a1 in ("A4", "J5"):
            self.assertTrue(b.value(a1).startswith('"') and b.value(a1).endswith("20___ г."))
        self.assertTrue({"A8:K8", "A9:K9", "A11:K11", "A12:K12"} <= b.merged())
        self.assertEqual((b.value("A11"), b.value("A12")), (" _____________", "(период)"))
        heads = [b.value(c + "14") for c in "ABCDEFGHIJK"]
        self.assertEqual(heads[0], "Адрес")
        self.assertEqual(heads[10], "Площадь нежилых помещений, не входящих в состав общего "
                                    "имущества, кв.м")
        for c in "ABCDEFGHIJK":
            self.assertFalse(b.look(c + "14")["bold"])
            self.assertEqual(b.look(c + "15")["num"], "@" if c in "AB" else "0.00")
            self.assertEqual(b.look(c + "15")["borders"], (1, 1, 1, 1))
        self.assertEqual((b.value("A18"), b.value("A20")), ("Составил:", "Проверил:"))


class T4(unittest.TestCase):
    def test_layout(self):
        b = Book("T4")
        self.assertEqual(b.value("A2"), "Согласовано")
        self.assertTrue({"A8:I8", "A9:I9", "A10:I10", "A12:I12", "A13:I13"} <= b.merged())
        self.assertEqual(b.value("A13"), "(период)")
        formats = {"D": "#,##0.00", "F": "#,##0.00", "G": MONEY, "H": MONEY}
        for c, code in formats.items():
            look = b.look(c + "14")
            self.assertEqual((look["num"], look["borders"], b.value(c + "14")),
                             (code, (0, 0, 0, 0), ""))
            self.assertEqual(b.look(c + "17")["num"], code)
        self.assertEqual({"A15:A16", "B15:B16", "C15:D15", "E15:F15", "G15:G16", "H15:H16",
                          "I15:I16"}, {m for m in b.merged() if m[1:3] == "15"})
        self.assertEqual([b.value(c + "15") for c in "ABCEGHI"],
                         ["№ п/п", "Наименование работ и услуг", "объем", "периодичность",
                          "Сумма, руб./год", "Тариф, руб./мес.", "Примечания"])
        self.assertEqual([b.value(c + "16") for c in "CDEF"],
                         ["ед. изм.", "значение", "ед. изм.", "значение"])
        for c in "ABCDEFGHI":
            self.assertTrue(b.look(c + "15")["bold"])
            self.assertEqual(b.look(c + "17")["borders"], (1, 1, 1, 1))
        self.assertEqual((b.value("A20"), b.value("A22")), ("Составил:", "Проверил:"))


class T13(unittest.TestCase):
    def test_layout(self):
        b = Book("T13")
        self.assertEqual(b.value("A2"), "Утверждаю")
        self.assertNotIn("Согласовано", [b.sheet.cell_value(r, c) for r in range(6)
                                        for c in range(b.sheet.ncols)])
        for a1 in ("A8", "A9"):
            self.assertEqual((b.look(a1)["font"], b.look(a1)["h"]), (("Arial", 12), "left"))
        self.assertEqual((set(b.value("A10")), b.value("A11")), (UNDERSCORES, "(период)"))
        self.assertEqual((b.look("E13")["num"], b.look("F13")["num"]), ("0.00", MONEY))
        heads = ["№ п/п", "Группа работ, услуг", "Наименование работы, услуги",
                 "Наименование налогов, сборов и отчислений", "Ставка, %", "Сумма, руб./год",
                 "Примечания"]
        self.assertEqual([b.value(c + "14") for c in "ABCDEFG"], heads)
        for i, c in enumerate("ABCDEFG"):
            left, right, top, bottom = b.look(c + "14")["borders"]
            self.assertEqual((top, bottom), (2, 2))
            self.assertEqual(left, 2 if i == 0 else 1)
            self.assertEqual(right, 2 if i == 6 else 1)
            self.assertTrue(b.look(c + "14")["bold"])
        self.assertEqual(b.sheet.nrows, 14, "no data row and no signature block")


if __name__ == "__main__":
    unittest.main()
