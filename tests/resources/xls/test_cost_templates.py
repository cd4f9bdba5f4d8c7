"""The cost, tariff and estimate report templates T5 to T11, read back with
xlrd (cells, formats, merges, hidden rows and columns) and computed by
LibreOffice Calc through its Python bridge: one office process serves the
whole program; every case opens a fresh copy of its workbook.

Usage: test_cost_templates.py DOCS_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import uno
import xlrd
from com.sun.star.beans import PropertyValue

DOCS = None
OFFICE = None


# ---------------------------------------------------------------------------
# A1 helpers


def column_index(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def split(a1):
    letters = a1.rstrip("0123456789")
    return int(a1[len(letters):]) - 1, column_index(letters)


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


MONTHS = [column_name(c) for c in range(3, 15)]  # D to O
TARIFF = [column_name(c) for c in range(21)]  # A to U

MONEY = '#,##0.00"р."'
ACCOUNTING0 = '_-* #,##0_р_._-;\\-* #,##0_р_._-;_-* "-"_р_._-;_-@_-'
ACCOUNTING2 = '_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* "-"??_р_._-;_-@_-'


# ---------------------------------------------------------------------------
# LibreOffice


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class Office:
    """One headless soffice listening on a private pipe, in the English (US)
    locale, so that the shown numbers do not depend on the machine's."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="zhilmer-costs-")
        pipe = "zhilmer_costs_%d" % os.getpid()
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--nologo", "--norestore",
             "--nodefault", "--nolockcheck",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(self.home + "/profile"),
             "--accept=pipe,name=%s;urp;" % pipe],
            env=dict(os.environ, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8"),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + 90
        while True:
            try:
                ctx = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                if time.time() > deadline or self.process.poll() is not None:
                    raise RuntimeError("LibreOffice did not start")
                time.sleep(0.3)
        self.desktop = ctx.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", ctx)
        self.copies = 0

    def open(self, name):
        """A fresh copy of the template, so that no case sees another's inputs."""
        self.copies += 1
        path = os.path.join(self.home, "%s-%d.xls" % (name, self.copies))
        shutil.copy(os.path.join(DOCS, name + ".xls"), path)
        doc = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(path), "_blank", 0,
            (prop("Hidden", True), prop("MacroExecutionMode", 0)))
        if doc is None:
            raise RuntimeError("LibreOffice cannot open " + name)
        return Calc(doc)

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


class Calc:
    def __init__(self, doc):
        self.doc = doc
        self.sheet = doc.Sheets.getByIndex(0)

    def cell(self, a1):
        return self.sheet.getCellRangeByName(a1)

    def text(self, a1):
        return self.cell(a1).getString()

    def formula(self, a1):
        return self.cell(a1).getFormula().replace(";", ",")

    def write(self, values):
        for a1, v in values.items():
            self.cell(a1).setValue(v)
        self.doc.calculateAll()

    def value(self, a1):
        c = self.cell(a1)
        if c.getError():
            return "error %d" % c.getError()
        return c.getValue()

    def insert_rows(self, before_row, count):
        self.sheet.getRows().insertByIndex(before_row - 1, count)
        self.doc.calculateAll()

    def close(self):
        self.doc.close(True)


# ---------------------------------------------------------------------------
# xlrd


class Book:
    def __init__(self, name):
        self.book = xlrd.open_workbook(os.path.join(DOCS, name + ".xls"),
                                       formatting_info=True)
        self.sheet = self.book.sheet_by_index(0)

    def xf(self, a1):
        r, c = split(a1)
        return self.book.xf_list[self.sheet.cell_xf_index(r, c)]

    def number_format(self, a1):
        return self.book.format_map[self.xf(a1).format_key].format_str

    def font(self, a1):
        return self.book.font_list[self.xf(a1).font_index]

    def text(self, a1):
        r, c = split(a1)
        return self.sheet.cell_value(r, c)

    def merges(self):
        return {(rlo + 1, rhi, column_name(clo), column_name(chi - 1))
                for rlo, rhi, clo, chi in self.sheet.merged_cells}

    def merged(self, a1range):
        first, last = a1range.split(":")
        (r1, c1), (r2, c2) = split(first), split(last)
        return (r1 + 1, r2 + 1, column_name(c1), column_name(c2)) in self.merges()

    def row_hidden(self, row):
        info = self.sheet.rowinfo_map.get(row - 1)
        return bool(info and info.hidden)

    def row_height(self, row):
        info = self.sheet.rowinfo_map.get(row - 1)
        return info.height / 20 if info else None

    def column_hidden(self, letters):
        info = self.sheet.colinfo_map.get(column_index(letters))
        return bool(info and info.hidden)

    def bordered(self, a1):
        b = self.xf(a1).border
        return all(x == 1 for x in (b.left_line_style, b.right_line_style,
                                    b.top_line_style, b.bottom_line_style))


# ---------------------------------------------------------------------------
# The expected layouts

LIST_M = ["Затраты на оплату труда", "Отчисления на социальные нужды", "Топливо и ГСМ",
          "Амортизация", "Ремонт и техническое обслуживание",
          "Инструменты и оборудование (МБП)", "Охрана труда", "Прочие расходы"]
LIST_N = ["Затраты на оплату труда", "Отчисления на социальные нужды", "Материалы",
          "Топливо и ГСМ", "Амортизация", "Ремонт и техническое обслуживание",
          "Инструменты и оборудование (МБП)", "Охрана труда", "Прочие расходы"]
LIST_W = LIST_N[1:]
LIST_E = ["Оплата труда", "Отчисления на социальные нужды", "Материалы", "Топливо и ГСМ",
          "Амортизация", "Ремонт и техническое обслуживание", "Инструменты и оборудование",
          "Охрана труда", "Прочие расходы"]


def listed(column, first_row, labels):
    return {"%s%d" % (column, first_row + i): t for i, t in enumerate(labels)}


HEAD_TITLES = {
    "A6": "ПОЛНАЯ СЕБЕСТОИМОСТЬ",
    "A7": "СОДЕРЖАНИЯ И РЕМОНТА ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
    "A8": "В МНОГОКВАРТИРНОМ ДОМЕ",
    "A12": "(адрес)", "A14": "(период)",
    "A16": "№ п/п", "B16": "Показатели", "C16": "Сумма, руб.",
}

T5_TEXTS = {
    **HEAD_TITLES,
    "A9": "(произвольная форма)",
    "B18": "НАТУРАЛЬНЫЕ ПОКАЗАТЕЛИ (кв.м)",
    "B19": "Среднеэксплуатируемая приведенная общая площадь жилых помещений",
    "B20": "Среднеэксплуатируемая приведенная общая площадь нежилых помещений",
    "B21": "ПОЛНАЯ СЕБЕСТОИМОСТЬ СОДЕРЖАНИЯ И РЕМОНТА (руб.)",
    "B22": "Управление, всего\nв т.ч.:",
    **listed("B", 23, LIST_M),
    "B31": "Содержание общего имущества, всего\nв т.ч.:",
    **listed("B", 32, LIST_N),
    "B41": "Текущий ремонт, всего\nв т.ч.:",
    **listed("B", 42, LIST_N),
    "B51": "Капитальный ремонт общего имущества, всего\nв т.ч.:",
    **listed("B", 52, LIST_N[:-1] + ["Прочие прямые расходы"]),
    "B61": "Общеэксплуатационные расходы",
    "B62": "Всего расходов по эксплуатации",
    "B63": "Внеэксплуатационные расходы (налоги, сборы и отчисления)",
    "B64": "Расходы по полной себестоимости",
    "B65": "Себестоимость содержания и ремонта 1 кв.м общей площади жилых и нежилых помещений",
    "B66": "Прибыль (валовая)",
    "B67": "Прибыль отчисляемая (налоги уплачиваемые из прибыли)",
    "B68": "Прибыль остающаяся в распоряжении организации (чистая)",
    "B69": "Всего доходов (потребность организации в финансовых средствах)",
    "B70": "Экономически обоснованный тариф для населения с учетом рентабельности",
    "B71": "Справочно:",
    "B72": "Полная рентабельность (%)",
    "B73": "Чистая рентабельность (%)",
    "B80": "Планируемый уровень рентабельности",
    "A22": "1", "A31": "2", "A41": "3", "A51": "4", "A61": "5", "A62": "6", "A63": "7",
    "A64": "8", "A65": "9", "A66": "10", "A69": "11", "A70": "12",
    "A17": "1", "B17": "2", "C17": "3",
}

T5_FORMULAS = {
    "C18": "=SUM(C19:C20)", "C22": "=SUM(C23:C30)", "C31": "=SUM(C32:C40)",
    "C41": "=SUM(C42:C50)", "C51": "=SUM(C52:C60)", "C62": "=SUM(C61,C51,C41,C31,C22)",
    "C64": "=SUM(C62,C63)", "C65": "=IF(C18=0,0,C64/C18/12)", "C66": "=SUM(C67:C68)",
    "C69": "=C64+C66", "C70": "=IF(C18=0,0,C69/C18/12)",
    "C72": "=IF(C64=0,0,C66/C64*100)",
    "C73": "=IF(C80=0,IF(C64=0,0,C68/C64*100),C80)",
}

T6_TEXTS = {
    **HEAD_TITLES,
    "A9": "(по форме 6-ж)",
    "B18": "НАТУРАЛЬНЫЕ ПОКАЗАТЕЛИ (кв.м)",
    "B22": "Ремонт и обслуживание конструктивных элементов жилых зданий, всего\nв т.ч.:",
    "B23": "Заработная плата рабочих, выполняющих ремонт конструктивных элементов жилых "
           "зданий",
    **listed("B", 24, LIST_W),
    "B32": "Ремонт и обслуживание внутридомового инженерного оборудования, всего\nв т.ч.:",
    "B33": "Заработная плата рабочих, выполняющих ремонт и обслуживание внутридомового "
           "инженерного оборудования",
    **listed("B", 34, LIST_W),
    "B42": "Благоустройство и обеспечение санитарного состояния жилых зданий и придомовой "
           "территории, всего\nв т.ч.:",
    "B43": "Заработная плата рабочих, занятых благоустройством и обеспечением санитарного "
           "состояния жилых зданий и придомовой территории",
    **listed("B", 44, LIST_W),
    "B52": "Ремонтный фонд (капитальный ремонт жилищного фонда)",
    "B53": "Прочие прямые затраты",
    "B54": "Оплата работ по управлению жилищным фондом (СЗ, ДЕЗ)",
    "B55": "Отчисления на страхование имущества",
    "B56": "Другие расходы",
    "C53": "\u0445", "C54": "\u0445", "C55": "\u0445", "C56": "\u0445",
    "B57": "Общеэксплуатационные расходы",
    "B58": "Всего расходов по эксплуатации",
    "B59": "Внеэксплуатационные расходы",
    "B60": "Расходы по полной себестоимости",
    "B64": "Прибыль остающаяся в распоряжении организации",
    "B69": "Чистая рентабельности (%)",
    "B75": "План. Рентабельность",
    "A22": "1", "A32": "2", "A42": "3", "A52": "4", "A53": "5", "A57": "6", "A58": "7",
    "A59": "8", "A60": "9", "A61": "10", "A62": "11", "A65": "12", "A66": "13",
    "C18": "", "C75": "",
}

T6_FORMULAS = {
    "C22": "=SUM(C23:C31)", "C32": "=SUM(C33:C41)", "C42": "=SUM(C43:C51)",
    "C58": "=C22+C32+C42+C52+C57", "C60": "=C58+C59",
    "C61": "=IF(C19+C20=0,0,(C60)/(C19+C20)/12)", "C62": "=SUM(C63:C64)",
    "C65": "=C60+C62", "C66": "=IF(C19+C20=0,0,((C65)/12/(C19+C20)))",
    "C68": "=IF(C60=0,0,(C62/C60*100))",
    "C69": "=IF(C60=0,0,(IF(C75>0,C75,C64/C60*100)))",
}

TARIFF_HEADINGS = {
    "A": "№ п/п", "B": "Вид и группа работ, услуг", "C": "Наименование работ, услуг",
    "D": "Стоимость на 1 кв.м общей площади (руб./мес.)",
    "E": "Всего потребность организации в финансовых средствах",
    "F": "Прибыль (валовая)", "I": "Расходы по полной себестоимости",
    "J": "Внеэксплуатационные расходы (налоги, сборы и отчисления)",
    "K": "Итого расходов по эксплуатации", "L": "Прямые затраты",
}
TARIFF_LOWER = {
    "F": "Всего", "G": "Прибыль отчисляемая (налоги, уплачиваемые из прибыли)",
    "H": "Прибыль остающаяся в распоряжении организации", "L": "Оплата труда",
    "M": "Отчисления на социальные нужды", "N": "Материалы", "O": "Топливо и ГСМ",
    "P": "Амортизация", "Q": "Ремонт и техническое обслуживание",
    "R": "Инструменты и оборудование (МБП)", "S": "Охрана труда",
    "T": "Прочие прямые расходы", "U": "Общеэксплуатационные расходы",
}

T8_WORKS = [
    ("1.", "Управление"),
    ("2.", "Содержание и ремонт общего имущества"),
    ("2.1.", "Содержание общего имущества"),
    ("2.1.1.", "Содержание придомовой территории"),
    ("2.1.1.1.", "Уборка придомовой территории"),
    ("2.1.1.2.", "Благоустройство придомовой территории"),
    ("2.1.1.3.", "Озеленение придомовой территории"),
    ("2.1.2.", "Содержание мест общего пользования"),
    ("2.1.2.1.", "Уборка мест общего пользования"),
    ("2.1.2.2.", "Обслуживание мусоропроводов"),
    ("2.1.2.3.", "Дезинсекция и дератизация"),
    ("2.1.3.", "Техническое обслуживание лифтов"),
    ("2.1.4.", "Вывоз ТБО"),
    ("2.1.5.", "Техническое обслуживание инженерного оборудования и конструктивных "
               "элементов здания"),
    ("2.1.5.1.", "Техническое обслуживание конструктивных элементов здания"),
    ("2.1.5.2.", "Техническое обслуживание системы вентиляции"),
    ("2.1.5.3.", "Техническое обслуживание системы дымоудаления"),
    ("2.1.5.4.", "Техническое обслуживание систем водоснабжения и водоотведения "
                 "(в т.ч. аварийное обслуживание)"),
    ("2.1.5.5.", "Техническое обслуживание системы электроснабжения (в т.ч. аварийное "
                 "обслуживание)"),
    ("2.1.5.6.", "Техническое обслуживание системы отопления (в т.ч. аварийное "
                 "обслуживание)"),
    ("2.1.5.7.", "Техническое обслуживание системы газоснабжения (в т.ч. аварийное "
                 "обслуживание)"),
    ("2.2.", "Текущий ремонт общего имущества"),
    ("2.2.1.", "Текущий ремонт конструктивных элементов здания"),
    ("2.2.2.", "Текущий ремонт системы вентиляции"),
    ("2.2.3.", "Текущий ремонт системы дымоудаления"),
    ("2.2.4.", "Текущий ремонт внутренней системы электроснабжения и электротехнических "
               "устройств"),
    ("2.2.5.", "Текущий ремонт внутренней системы ХВС"),
    ("2.2.6.", "Текущий ремонт внутренней системы ГВС"),
    ("2.2.7.", "Текущий ремонт внутренней системы водоотведения, канализации"),
    ("2.2.8.", "Текущий ремонт внутренней системы отопления"),
    ("2.2.9.", "Текущий ремонт внутренней системы газоснабжения"),
    ("2.3.", "Капитальный ремонт общего имущества"),
]

# Per tariff form: the first heading row, the total row, where "Утверждаю"
# stands, the blank lines' captions, the first signature row.
TARIFF_FORMS = {
    "T7": dict(heading=20, total=22, approve="R2", captions={"A14": "(адрес)", "A16": "(период)"},
               sign=25, roubles="U19",
               titles=["РАСЧЕТ ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                       "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                       "В МНОГОКВАРТИРНОМ ДОМЕ",
                       "(расчет размера платы за содержание и ремонт жилого помещения)"]),
    "T8": dict(heading=19, total=21, approve="U2", captions={"A14": "(период)"}, sign=56,
               roubles="U18",
               titles=["РАСЧЕТ СРЕДНЕГО ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                       "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                       "ПО ВСЕМ МНОГОКВАРТИРНЫМ ДОМАМ, НАХОДЯЩИМСЯ В УПРАВЛЕНИИ",
                       "(расчет среднего размера платы за содержание и ремонт жилого "
                       "помещения по работам и услугам и статья затрат)"]),
    "T9": dict(heading=20, total=22, approve="U2",
               captions={"A14": "(степень благоустройства)", "A17": "(период)"}, sign=25,
               roubles="U19",
               titles=["РАСЧЕТ СРЕДНЕГО ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                       "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                       "ПО МНОГОКВАРТИРНЫМ ДОМАМ СО СТЕПЕНЬЮ БЛАГОУСТРОЙСТВА",
                       "(расчет среднего размера платы за содержание и ремонт жилого "
                       "помещения по работам и услугам)"]),
}

T10_LINES = [  # row, number, label, unit
    (26, "10", "Итого прямых затрат по смете (сумма стр. 1-9)", "руб."),
    (27, "11", "Общеэксплуатационные расходы", "руб."),
    (28, "12", "Всего расходов по эксплуатации (сумма стр. 10-11)", "руб."),
    (29, "13", "Внеэксплуатационные расходы (налоги, сборы и отчисления)", "руб."),
    (30, "14", "Всего расходов по смете (сумма стр. 12-13)", "руб."),
    (31, "15", "Итого себестоимость работы, услуги", "руб./кв.м"),
    (32, "16", "Прибыль (валовая)", "руб."),
    (33, "16.1.", "Прибыль отчисляемая (налоги уплачиваемые из прибыли)", "руб."),
    (34, "16.2.", "Прибыль остающаяся в распоряжении организации", "руб."),
    (35, "17", "ВСЕГО потребность организации в финансовых средствах (сумма стр. 14 и 16)",
     "руб."),
    (36, "18", "Экономически обоснованный тариф для населения с учетом рентабельности",
     "руб./кв.м"),
    (37, "", "Справочно:", ""),
    (38, "", "Полная рентабельность", "%"),
    (39, "", "Чистая рентабельности", "%"),
]


def t10_formulas(shift=0):
    """The fixed formulas of the estimate, with the rows shifted by inserted lines."""
    def r(n):
        return n + shift
    return {
        "F%d" % r(28): "=F%d+F%d" % (r(27), r(26)),
        "F%d" % r(30): "=F%d+F%d" % (r(29), r(28)),
        "F%d" % r(32): "=SUM(F%d:F%d)" % (r(33), r(34)),
        "F%d" % r(35): "=F%d+F%d" % (r(30), r(32)),
        "D%d" % r(38): "=IF($F%d=0,0,$F%d/$F%d*100)" % (r(30), r(32), r(30)),
        "D%d" % r(39): "=IF($F%d=0,IF($F%d=0,0,$F%d/$F%d*100),$F%d)"
                       % (r(47), r(30), r(34), r(30), r(47)),
    }


# T11: the groups of expense items (group row, first item row, number).
T11_GROUPS = [(28, 29, 3), (38, 39, 4), (48, 49, 5), (58, 59, 6)]
T11_INCOME_ITEMS = [21, 22, 23, 24, 25]
T11_SPREAD = [68, 69, 71]  # utilities, general operating, non-operating


def t11_item_rows():
    rows = list(T11_INCOME_ITEMS)
    for _, first, _ in T11_GROUPS:
        rows += range(first, first + 9)
    return rows + T11_SPREAD


def t11_formulas():
    f = {}
    for row in t11_item_rows():
        for m in MONTHS:
            f["%s%d" % (m, row)] = "=$C%d/12" % row
    for group, first, _ in [(20, 21, 1)] + T11_GROUPS:
        last = first + (4 if group == 20 else 8)
        for c in ["C"] + MONTHS:
            f["%s%d" % (c, group)] = "=SUM(%s%d:%s%d)" % (c, first, c, last)
    f["C26"] = "=SUM(C21:C25)"
    for m in MONTHS:
        f["%s26" % m] = "=%s20" % m
        f["%s70" % m] = "=$C70/12"
    f["C70"] = "=C38+C48+C58+C68+C69+C28"
    f["C72"] = "=SUM(C70:C71)"
    f["C73"] = "=C26-C72"
    return f


T11_TEXTS = {
    "A8": "СМЕТА", "A9": "ДОХОДОВ И РАСХОДОВ", "A10": "ПО УПРАВЛЕНИЮ МНОГОКВАРТИРНЫМ ДОМОМ",
    "A13": "(адрес)", "A16": "(период)",
    "A18": "№ п/п", "B18": "Наименование статей", "C18": "Год",
    "A19": "ДОХОДЫ (руб.): ", "A27": "РАСХОДЫ (руб.):",
    "A20": "1", "B20": "Платежи за жилищно-коммунальные\nуслуги, всего",
    "A21": "1.1.", "B21": "управление", "A22": "1.2.", "B22": "содержание ",
    "A23": "1.3.", "B23": "текущий ремонт", "A24": "1.4.", "B24": "капитальный ремонт",
    "A25": "1.5.", "B25": "коммунальные услуги", "A26": "2", "B26": "ВСЕГО ДОХОДОВ",
    "A28": "3", "B28": "Управление, всего:",
    "A38": "4", "B38": "Содержание общего имущества,  всего:",
    "A48": "5", "B48": " Текущий ремонт, всего:",
    "A58": "6", "B58": " Капитальный ремонт, всего:",
    "A68": "7", "B68": " Коммунальные услуги, всего:",
    "A69": "8", "B69": "Общеэксплуатационные расходы",
    "A70": "9", "B70": "Всего расходов по эксплуатации",
    "A71": "10", "B71": "Внеэксплуатационные расходы (налоги, сборы и отчисления)",
    "A72": "11", "B72": "ВСЕГО РАСХОДЫ",
    "A73": "12", "B73": "РЕЗУЛЬТАТ + прибыль, \u2013 убыток ",
    "A76": "Составил:", "A78": "Проверил:",
    **{"%s18" % m: "" for m in MONTHS},
}
for _group, _first, _n in T11_GROUPS:
    for _i, _label in enumerate(LIST_E):
        T11_TEXTS["A%d" % (_first + _i)] = "%d.%d." % (_n, _i + 1)
        T11_TEXTS["B%d" % (_first + _i)] = _label


# ---------------------------------------------------------------------------
# Independent computations of the forms' figures


def t5_expected(v):
    """The figures of T5 from its inputs (cell -> value), by the form's rules."""
    g = lambda a1: v.get(a1, 0)  # noqa: E731
    area = g("C19") + g("C20")
    groups = [sum(g("C%d" % r) for r in rows)
              for rows in (range(23, 31), range(32, 41), range(42, 51), range(52, 61))]
    operating = sum(groups) + g("C61")
    full = operating + g("C63")
    profit = g("C67") + g("C68")
    need = full + profit
    planned = g("C80")
    net = planned if planned != 0 else (0 if full == 0 else g("C68") / full * 100)
    return {"C18": area, "C22": groups[0], "C31": groups[1], "C41": groups[2],
            "C51": groups[3], "C62": operating, "C64": full,
            "C65": 0 if area == 0 else full / area / 12, "C66": profit, "C69": need,
            "C70": 0 if area == 0 else need / area / 12,
            "C72": 0 if full == 0 else profit / full * 100, "C73": net}


def t6_expected(v):
    g = lambda a1: v.get(a1, 0)  # noqa: E731
    area = g("C19") + g("C20")
    groups = [sum(g("C%d" % r) for r in range(first, first + 9)) for first in (23, 33, 43)]
    operating = sum(groups) + g("C52") + g("C57")
    full = operating + g("C59")
    profit = g("C63") + g("C64")
    need = full + profit
    planned = g("C75")
    if full == 0:
        net = 0
    elif planned > 0:
        net = planned
    else:
        net = g("C64") / full * 100
    return {"C22": groups[0], "C32": groups[1], "C42": groups[2], "C58": operating,
            "C60": full, "C61": 0 if area == 0 else full / area / 12, "C62": profit,
            "C65": need, "C66": 0 if area == 0 else need / 12 / area,
            "C68": 0 if full == 0 else profit / full * 100, "C69": net}


def t10_expected(v, shift=0):
    g = lambda row: v.get("F%d" % (row + shift), 0)  # noqa: E731
    operating = g(26) + g(27)
    total = operating + g(29)
    profit = g(33) + g(34)
    planned = g(47)
    net = planned if planned != 0 else (0 if total == 0 else g(34) / total * 100)
    r = lambda row: row + shift  # noqa: E731
    return {"F%d" % r(28): operating, "F%d" % r(30): total, "F%d" % r(32): profit,
            "F%d" % r(35): total + profit,
            "D%d" % r(38): 0 if total == 0 else profit / total * 100, "D%d" % r(39): net}


def t11_expected(v):
    g = lambda row: v.get("C%d" % row, 0)  # noqa: E731
    e = {}
    for row in t11_item_rows():
        e["C%d" % row] = g(row)
        for m in MONTHS:
            e["%s%d" % (m, row)] = g(row) / 12
    income = sum(g(r) for r in T11_INCOME_ITEMS)
    e["C20"] = e["C26"] = income
    for m in MONTHS:
        e["%s20" % m] = e["%s26" % m] = income / 12
    groups = {}
    for group, first, _ in T11_GROUPS:
        groups[group] = sum(g(r) for r in range(first, first + 9))
        e["C%d" % group] = groups[group]
        for m in MONTHS:
            e["%s%d" % (m, group)] = groups[group] / 12
    operating = sum(groups.values()) + g(68) + g(69)
    e["C70"] = operating
    for m in MONTHS:
        e["%s70" % m] = operating / 12
    e["C72"] = operating + g(71)
    e["C73"] = income - e["C72"]
    return e


# ---------------------------------------------------------------------------
# Cases


class Case(unittest.TestCase):
    def assertTexts(self, calc, expected):
        for a1, text in expected.items():
            with self.subTest(cell=a1):
                self.assertEqual(calc.text(a1), text)

    def assertFormulas(self, calc, expected):
        for a1, formula in expected.items():
            with self.subTest(cell=a1):
                self.assertEqual(calc.formula(a1), formula)

    def assertValues(self, calc, expected):
        for a1, value in expected.items():
            with self.subTest(cell=a1):
                self.assertAlmostEqual(calc.value(a1), value, places=6)

    def assertFormat(self, book, cells, code, bold=None, size=None):
        for a1 in cells:
            with self.subTest(cell=a1):
                self.assertEqual(book.number_format(a1), code)
                if bold is not None:
                    self.assertEqual(bool(book.font(a1).bold), bold)
                if size is not None:
                    self.assertEqual(book.font(a1).height / 20, size)


class FullCostFreeForm(Case):
    """T5."""

    def setUp(self):
        self.calc = OFFICE.open("T5")
        self.addCleanup(self.calc.close)

    def test_texts_and_formulas(self):
        self.assertTexts(self.calc, T5_TEXTS)
        self.assertTrue(self.calc.text("A2").startswith("Организация ___"))
        self.assertTrue(self.calc.text("A3").startswith("Отрасль (вид деятельности) ___"))
        self.assertTrue(self.calc.text("A76").startswith("Руководитель организации ___"))
        self.assertTrue(self.calc.text("A77").startswith("Главный бухгалтер ___"))
        self.assertEqual(self.calc.value("C80"), 0)
        self.assertFormulas(self.calc, T5_FORMULAS)
        # The empty form computes without errors.
        self.assertValues(self.calc, t5_expected({}))

    def test_both_areas_zero(self):
        inputs = {"C19": 0, "C20": 0, "C23": 1000, "C61": 500, "C63": 100, "C68": 60}
        self.calc.write(inputs)
        self.assertValues(self.calc, {"C65": 0, "C70": 0, "C64": 1600})

    def test_planned_profitability(self):
        costs = {"C19": 1000, "C23": 8000, "C63": 2000, "C67": 300, "C68": 700}
        for planned, inputs, net in [
            (0, costs, 700 / 10000 * 100),      # computed from the retained profit
            (15, costs, 15),                    # the planned value wins
            (-4, costs, -4),                    # also a negative one
            (15, {"C68": 700}, 15),             # also with a full cost of 0
            (0, {"C68": 700}, 0),               # nothing to divide by
        ]:
            with self.subTest(planned=planned, inputs=inputs):
                blank = {a1: 0 for a1 in costs}
                self.calc.write({**blank, **inputs, "C80": planned})
                self.assertAlmostEqual(self.calc.value("C73"), net, places=9)

    def test_filled_example(self):
        inputs = {"C19": 5230.4, "C20": 412.75}
        amounts = iter([41200, 12400, 3100, 2500, 1800, 900, 650, 4300,
                        98000, 29500, 15600, 7200, 5100, 8800, 2300, 1900, 6400,
                        45000, 13500, 38000, 2100, 1500, 4200, 1100, 800, 2900,
                        0, 0, 120000, 0, 0, 0, 0, 0, 15000])
        for row in list(range(23, 31)) + list(range(32, 41)) + list(range(42, 51)) + \
                list(range(52, 61)):
            inputs["C%d" % row] = next(amounts)
        inputs.update({"C61": 61500, "C63": 23800, "C67": 9100, "C68": 27300})
        self.calc.write(inputs)
        expected = t5_expected(inputs)
        self.assertValues(self.calc, expected)
        # Worked out by hand: the groups 66850 + 174800 + 109100 + 135000 and
        # 61500 of general expenses, 23800 of taxes and 36400 of profit give
        # 607450 over 5643.15 sq.m and 12 months.
        self.assertAlmostEqual(expected["C69"], 607450)
        self.assertAlmostEqual(self.calc.value("C70"), 607450 / 5643.15 / 12, places=9)

    def test_layout(self):
        book = Book("T5")
        for r in ["A6:C6", "A7:C7", "A8:C8", "A9:C9", "A2:C2", "A3:C3", "A11:C11",
                  "A12:C12", "A13:C13", "A14:C14", "A22:A30", "A31:A40", "A41:A50",
                  "A51:A60", "A66:A68"]:
            self.assertTrue(book.merged(r), r)
        self.assertTrue(book.row_hidden(80))
        self.assertEqual([book.row_height(2), book.row_height(3)], [15, 15])
        self.assertEqual(book.font("A6").height / 20, 12)
        self.assertFalse(book.font("A6").bold)
        self.assertEqual(book.font("A9").height / 20, 8)
        self.assertEqual(book.font("A12").height / 20, 8)
        self.assertFormat(book, ["A16", "B16", "C16", "A17"], "General", bold=True, size=10)
        self.assertFormat(book, ["C18", "C19", "C20", "C72", "C73", "C80"], "0.00")
        money = ["C%d" % r for r in list(range(22, 31)) + list(range(31, 71)) if r != 71]
        self.assertFormat(book, money, MONEY)
        self.assertFormat(book, ["B18", "B21", "B22", "B62", "B64", "B66", "B69", "B70"],
                          "General", bold=True)
        self.assertFormat(book, ["B19", "B23", "B61", "B65", "B67"], "General", bold=False)
        for a1 in ["A18", "B40", "C73", "A66"]:
            self.assertTrue(book.bordered(a1), a1)
        sheet = book.sheet
        self.assertEqual(round(sheet.colinfo_map[1].width / 256), 79)
        self.assertEqual(book.text("A22"), 1.0)
        self.assertTrue(book.font("A22").bold)
        self.assertTrue(book.bordered("A30"))


class FullCostForm6(Case):
    """T6."""

    def setUp(self):
        self.calc = OFFICE.open("T6")
        self.addCleanup(self.calc.close)

    def test_texts_and_formulas(self):
        self.assertTexts(self.calc, T6_TEXTS)
        self.assertFormulas(self.calc, T6_FORMULAS)
        self.assertValues(self.calc, t6_expected({}))

    def test_both_areas_zero(self):
        self.calc.write({"C19": 0, "C20": 0, "C23": 1200, "C59": 300, "C64": 90})
        self.assertValues(self.calc, {"C61": 0, "C66": 0, "C60": 1500, "C69": 6})

    def test_planned_profitability(self):
        costs = {"C19": 800, "C20": 200, "C33": 7000, "C57": 2000, "C59": 1000,
                 "C63": 400, "C64": 600}
        for planned, inputs, net in [
            (-5, costs, 600 / 10000 * 100),  # a negative plan: computed from the amounts
            (0, costs, 6),
            (12, costs, 12),                 # a positive plan wins
            (12, {"C64": 600}, 0),           # but not over a full cost of 0
        ]:
            with self.subTest(planned=planned, inputs=inputs):
                blank = {a1: 0 for a1 in costs}
                self.calc.write({**blank, **inputs, "C75": planned})
                self.assertAlmostEqual(self.calc.value("C69"), net, places=9)

    def test_filled_example(self):
        inputs = {"C19": 3120.6, "C20": 0, "C52": 54000, "C57": 38200, "C59": 11800,
                  "C63": 5200, "C64": 16600}
        amounts = iter([52000, 15700, 8300, 1200, 3400, 6100, 900, 700, 2100,
                        61000, 18400, 22300, 800, 2900, 7300, 1300, 950, 2600,
                        73000, 22000, 9100, 5400, 1800, 2500, 3900, 1100, 3000])
        for first in (23, 33, 43):
            for row in range(first, first + 9):
                inputs["C%d" % row] = next(amounts)
        self.calc.write(inputs)
        self.assertValues(self.calc, t6_expected(inputs))
        # The "х" rows stay out of the operating total: the groups 90400 +
        # 117550 + 121800, the repair fund 54000 and general expenses 38200.
        self.assertAlmostEqual(self.calc.value("C58"), 421950)

    def test_layout(self):
        book = Book("T6")
        for r in ["A22:A31", "A32:A41", "A42:A51", "A53:A56", "A62:A64", "A9:C9"]:
            self.assertTrue(book.merged(r), r)
        self.assertTrue(book.row_hidden(75))
        self.assertFalse(book.row_hidden(74))
        money = ["C%d" % r for r in range(19, 67) if r not in (21, 53, 54, 55, 56)]
        self.assertFormat(book, money, "#,##0.00")
        for a1 in money:
            self.assertEqual(book.xf(a1).alignment.hor_align, 2, a1)  # centred
        self.assertFormat(book, ["B58", "B60", "B62", "B65", "B66"], "General", bold=True)
        self.assertFormat(book, ["B22", "B23", "B57"], "General", bold=False)


class TariffForms(Case):
    """T7, T8 and T9."""

    def test_texts(self):
        for name, form in TARIFF_FORMS.items():
            calc = OFFICE.open(name)
            try:
                with self.subTest(form=name):
                    h = form["heading"]
                    expected = {"A2": "Согласовано", form["approve"]: "Утверждаю",
                                form["roubles"]: "(руб.)",
                                "B%d" % form["total"]: "Содержание и ремонт жилого помещения",
                                "A%d" % form["sign"]: "Составил:",
                                "A%d" % (form["sign"] + 2): "Проверил:",
                                **form["captions"]}
                    for i, title in enumerate(form["titles"]):
                        expected["A%d" % (8 + i)] = title
                    for c, t in TARIFF_HEADINGS.items():
                        expected["%s%d" % (c, h)] = t
                    for c, t in TARIFF_LOWER.items():
                        expected["%s%d" % (c, h + 1)] = t
                    if name == "T8":
                        for i, (number, work) in enumerate(T8_WORKS):
                            expected["A%d" % (22 + i)] = number
                            expected["B%d" % (22 + i)] = work
                    if name == "T7":
                        expected["A17"] = ("Общая площадь жилых помещений в многоквартирном "
                                           "доме: _______________ кв.м")
                        expected["A18"] = ("Общая площадь нежилых помещений в многоквартирном "
                                           "доме: _____________ кв.м")
                    self.assertTexts(calc, expected)
                    self.assertTrue(calc.text("A3").startswith("____"))
                    self.assertTrue(calc.text("A4").startswith('"'))
                    # No formula anywhere in the table.
                    for row in range(h, h + 40):
                        for c in TARIFF:
                            self.assertFalse(calc.formula("%s%d" % (c, row)).startswith("="))
            finally:
                calc.close()

    def test_filled_example(self):
        # The filler writes a building's figures: the form shows them in its
        # formats, a zero of the accounting formats as a dash.
        figures = {"D": 18.4567, "E": 1245678.9, "F": 98765.4, "G": 24691.35, "H": 74074.05,
                   "I": 1146913.5, "J": 31200, "K": 1115713.5, "L": 412000, "M": 124424,
                   "N": 0, "O": 8600, "P": 15400, "Q": 21000, "R": 6300, "S": 4100,
                   "T": 39000, "U": 484889.5}
        # The parts add up as the headings say.
        self.assertAlmostEqual(figures["F"], figures["G"] + figures["H"])
        self.assertAlmostEqual(figures["E"], figures["I"] + figures["F"])
        self.assertAlmostEqual(figures["I"], figures["K"] + figures["J"])
        self.assertAlmostEqual(figures["K"], sum(figures[c] for c in "LMNOPQRSTU"))
        for name, shown in [
            ("T7", {"D": "18.46", "E": "1,245,678.90", "N": "0.00", "U": "484,889.50"}),
            ("T8", {"D": "18.46", "E": "1,245,678.90", "N": "-", "U": "484,890"}),
            ("T9", {"D": "18.46", "E": "1,245,678.90", "N": "-", "F": "98,765"}),
        ]:
            calc = OFFICE.open(name)
            try:
                row = TARIFF_FORMS[name]["total"]
                calc.write({"%s%d" % (c, row): v for c, v in figures.items()})
                for c, text in shown.items():
                    with self.subTest(form=name, column=c):
                        self.assertEqual(calc.text("%s%d" % (c, row)).strip(), text)
            finally:
                calc.close()

    def test_layout(self):
        for name, form in TARIFF_FORMS.items():
            with self.subTest(form=name):
                book = Book(name)
                h, total = form["heading"], form["total"]
                for c in "ABCDEIJK":
                    self.assertTrue(book.merged("%s%d:%s%d" % (c, h, c, h + 1)), c)
                self.assertTrue(book.merged("F%d:H%d" % (h, h)))
                self.assertTrue(book.merged("L%d:U%d" % (h, h)))
                for row in range(8, 12):
                    self.assertTrue(book.merged("A%d:U%d" % (row, row)), row)
                for row in range(form["sign"], form["sign"] + 4):
                    self.assertTrue(book.merged("A%d:R%d" % (row, row)), row)
                self.assertEqual(book.column_hidden("C"), name == "T7")
                self.assertFormat(book, ["A%d" % h, "F%d" % (h + 1), "U%d" % (h + 1)],
                                  "General", bold=True, size=8)
                self.assertFormat(book, ["B%d" % total], "General", bold=True, size=8)
                self.assertEqual(book.font("A8").height / 20, 12)
                self.assertEqual(book.font("A11").height / 20, 8)
                if name == "T7":
                    for row in (total, 24):
                        self.assertFormat(book, ["%s%d" % (c, row) for c in TARIFF[3:]],
                                          "#,##0.00", bold=True, size=8)
                    self.assertTrue(book.bordered("D24"))
                else:
                    rows = [total] + (list(range(22, 54)) if name == "T8" else [])
                    for row in rows:
                        self.assertFormat(book, ["D%d" % row, "E%d" % row], ACCOUNTING2,
                                          bold=row == total, size=8)
                        self.assertFormat(book, ["%s%d" % (c, row) for c in TARIFF[5:]],
                                          ACCOUNTING0, bold=row == total, size=8)
                        self.assertTrue(book.bordered("A%d" % row))
                    self.assertEqual(book.xf(form["approve"]).alignment.hor_align, 3)


class LocalEstimate(Case):
    """T10."""

    def setUp(self):
        self.calc = OFFICE.open("T10")
        self.addCleanup(self.calc.close)

    def test_texts_and_formulas(self):
        expected = {"A2": "Согласовано", "G2": "Утверждаю", "A8": "(адрес многоквартирного дома)",
                    "A10": "Площадь жилых помещений (кв.м)",
                    "A12": "Площадь нежилых помещений (кв.м)", "A16": "ЛОКАЛЬНАЯ СМЕТА",
                    "A17": "(локальный сметный расчет)",
                    "A20": "(наименование работы, услуги)", "A23": "(период)",
                    "A25": "№ п/п", "B25": "Наименование расходов", "C25": "ед. изм.",
                    "D25": "кол-во в ед. изм.", "E25": "Цена за ед. изм., руб.",
                    "F25": "Сумма, руб./год", "G25": "Примечание",
                    "A42": "Составил:", "A44": "Проверил:", "E47": "Плановая рентабельность"}
        for row, number, label, unit in T10_LINES:
            expected.update({"A%d" % row: number, "B%d" % row: label, "C%d" % row: unit})
        self.assertTexts(self.calc, expected)
        for a1 in ["A11", "A13", "A7", "A19", "A22"]:
            self.assertTrue(self.calc.text(a1).startswith("_____"), a1)
        self.assertFormulas(self.calc, t10_formulas())

    def test_planned_profitability(self):
        base = {"F26": 84000, "F27": 12600, "F29": 3400, "F33": 2000, "F34": 8000}
        for planned, net in [(0, 8.0), (20, 20), (-3, -3)]:
            with self.subTest(planned=planned):
                self.calc.write({**base, "F47": planned})
                self.assertAlmostEqual(self.calc.value("D39"), net)
        self.calc.write({a1: 0 for a1 in base} | {"F47": 0})
        self.assertValues(self.calc, {"D38": 0, "D39": 0})

    def test_filled_example(self):
        inputs = {"F26": 153275.4, "F27": 22991.31, "F29": 5263.18, "F31": 2.35,
                  "F33": 3629.5, "F34": 14518.02, "F36": 2.84}
        self.calc.write(inputs)
        self.assertValues(self.calc, t10_expected(inputs))

    def test_nine_lines_inserted(self):
        self.calc.insert_rows(26, 9)
        moved = {"A%d" % (row + 9): number for row, number, _, _ in T10_LINES}
        moved.update({"B%d" % (row + 9): label for row, _, label, _ in T10_LINES})
        moved["E56"] = "Плановая рентабельность"
        self.assertTexts(self.calc, moved)
        self.assertFormulas(self.calc, t10_formulas(shift=9))
        # Estimate lines 1 to 9 total into line 10.
        lines = {"F%d" % row: 1000.0 * (row - 25) for row in range(26, 35)}
        inputs = {"F35": sum(lines.values()), "F36": 6750, "F38": 1890.5, "F42": 1400,
                  "F43": 5600, "F56": 0}
        self.calc.write({**lines, **inputs})
        self.assertValues(self.calc, t10_expected(inputs, shift=9))
        self.calc.write({"F56": 11.5})
        self.assertAlmostEqual(self.calc.value("D48"), 11.5)

    def test_layout(self):
        book = Book("T10")
        self.assertEqual(book.sheet.default_row_height / 20, 11.25)
        self.assertTrue(book.row_hidden(47))
        for r in ["A7:G7", "A8:G8", "A10:G10", "A11:G11", "A12:G12", "A13:G13", "A16:G16",
                  "A17:G17", "A19:G19", "A20:G20", "A22:G22", "A23:G23", "A37:A39"]:
            self.assertTrue(book.merged(r), r)
        formats = {"A24": "General", "B24": "@", "C24": "@", "D24": "0.00", "E24": "0.00", "F24": MONEY,
                   "G24": "@"}
        for a1, code in formats.items():
            self.assertFormat(book, [a1], code, size=8)
            self.assertFalse(book.bordered(a1))
        self.assertFormat(book, ["A25", "G25"], "General", bold=True, size=10)
        self.assertFormat(book, ["F%d" % r for r in range(26, 37)], MONEY)
        self.assertFormat(book, ["D38", "D39", "F47"], "0.00")
        self.assertEqual(book.font("E47").height / 20, 8)
        self.assertEqual(book.font("A16").height / 20, 12)
        self.assertEqual(book.xf("G2").alignment.hor_align, 3)
        self.assertEqual(book.xf("A7").alignment.hor_align, 1)


class IncomeExpenseEstimate(Case):
    """T11."""

    def setUp(self):
        self.calc = OFFICE.open("T11")
        self.addCleanup(self.calc.close)

    def test_texts_and_formulas(self):
        self.assertTexts(self.calc, {**T11_TEXTS, "A2": "Согласовано", "O2": "Утверждаю"})
        self.assertFormulas(self.calc, t11_formulas())
        for row in (72, 73):
            for m in MONTHS:
                self.assertEqual(self.calc.formula("%s%d" % (m, row)), "")

    def test_twelfths(self):
        self.calc.write({"C29": 1200})
        self.assertValues(self.calc, {"%s29" % m: 100 for m in MONTHS})
        self.assertValues(self.calc, {"%s28" % m: 100 for m in MONTHS})
        self.assertEqual(self.calc.text("D29"), "100")

    def test_expenses_above_income(self):
        inputs = {"C21": 120000, "C22": 240000, "C39": 310000, "C69": 45000, "C71": 12000}
        self.calc.write(inputs)
        self.assertValues(self.calc, {"C73": -7000, "C72": 367000, "C26": 360000})
        self.assertTrue(self.calc.text("C73").startswith("-"))

    def test_filled_example(self):
        inputs = {"C21": 186000, "C22": 512400, "C23": 298800, "C24": 144000, "C25": 2150000,
                  "C68": 2150000, "C69": 96000, "C71": 38400}
        amount = 4800
        for _, first, _ in T11_GROUPS:
            for row in range(first, first + 9):
                amount = (amount * 7) % 91000 + 1200
                inputs["C%d" % row] = amount
        self.calc.write(inputs)
        self.assertValues(self.calc, t11_expected(inputs))

    def test_layout(self):
        book = Book("T11")
        for r in ["A8:O8", "A9:O9", "A10:O10", "A12:O12", "A13:O13", "A15:O15", "A16:O16",
                  "A19:B19", "A27:B27"]:
            self.assertTrue(book.merged(r), r)
        amounts = ["%s%d" % (c, r) for r in range(20, 74) if r not in (27,)
                   for c in ["C"] + MONTHS if not (r in (72, 73) and c != "C")]
        self.assertFormat(book, amounts, "#,##0")
        self.assertFormat(book, ["A18", "B18", "C18", "D18", "O18"], "General", bold=False)
        for row in (20, 28, 38, 48, 58):
            font = book.font("B%d" % row)
            self.assertTrue(font.bold and font.italic, row)
            self.assertTrue(book.font("C%d" % row).bold)
        for row in (26, 70, 72, 73):
            self.assertTrue(book.font("C%d" % row).bold, row)
        self.assertFalse(book.font("B29").bold)
        self.assertTrue(book.font("A19").bold)
        self.assertEqual(book.xf("O2").alignment.hor_align, 3)


def main():
    global DOCS, OFFICE
    DOCS = sys.argv.pop(1)
    OFFICE = Office()
    try:
        program = unittest.main(exit=False, verbosity=1)
    finally:
        OFFICE.close()
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
