"""Writes the registers of buildings the import test reads, with writers of
its own: the register as a code page 1251 text table with ";" under a title
(numbers as a Russian spreadsheet writes them: a comma before the fraction,
spaces between thousands), the same register as a flat OpenDocument spreadsheet (numbers as
numbers, one year built as a formula with its value) turned by LibreOffice
into .xlsx, .ods and .xls, the register as UTF-8 text tables apart by commas
and by tabs, tables of bad rows, and a text table of more rows than a sheet
may hold.

usage: make_registers.py FOLDER"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape

HEADINGS = ["№ п/п", "Населенный пункт", "Улица", "Номер дома", "Количество этажей",
            "Количество подъездов", "Количество лифтов", "Количество жилых помещений",
            "Общая площадь жилых помещений, кв.м", "Общая площадь нежилых помещений, кв.м",
            "Количество проживающих", "Год постройки", "Износ, %"]

# city, street, number, floors, entrances, lifts, flats, residential area,
# non-residential area, residents, year built, wear
REGISTER = [
    ["Тюмень", "Ленина", "5", 9, 4, 4, 144, 7250.5, 120.3, 310, 1985, 35],
    ["Тюмень", "Мира", "12а", 5, 3, 0, 60, 2840, 0, 135, 1972, 48.5],
    ["Ишим", "Карла Маркса", "1/2", 2, 1, 0, 8, 412.75, 35, 19, 1958, 62],
]

# Rows a register should not hold, each with the cell at fault.
BAD_ROWS = [
    ["Тюмень", "Ленина", "5", "9", "4", "4", "144", "7 250,5", "120,3", "310", "1985", "35"],
    ["Тюмень", "Мира", "7", "9а", "1", "0", "10", "500", "0", "20", "1990", "10"],
    ["Тюмень", "", "9", "5", "1", "0", "10", "500", "0", "20", "1990", "10"],
    ["тюмень", "ЛЕНИНА", " 5 ", "5", "1", "0", "10", "500", "0", "20", "1990", "10"],
    ["Тюмень", "Мира", "11", "5", "1", "0", "10", "-5", "0", "20", "1990", "10"],
    ["Тюмень", "Мира", "13", "5", "1", "0", "8,5", "500", "0", "20", "1990", "10"],
    ["Тюмень", "Мира", "15", "5", "1", "0", "10", "500", "0", "20", "2020", "120"],
]

ROWS_ABOVE_LIMIT = 1_000_000


def russian(value):
    """A number as a Russian spreadsheet writes it into a text table."""
    if isinstance(value, str):
        return value
    whole, _, fraction = f"{value:.10g}".partition(".")
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    return " ".join(groups) + ("," + fraction if fraction else "")


def write_csv(path, rows, encoding="cp1251", separator=";"):
    with open(path, "w", encoding=encoding, newline="") as out:
        for row in rows:
            out.write(separator.join(f'"{c}"' if " " in c or separator in c else c
                                     for c in row) + "\r\n")


def cell(value, formula=None):
    if isinstance(value, str):
        return f'<table:table-cell office:value-type="string"><text:p>{escape(value)}</text:p></table:table-cell>'
    shown = russian(value)
    f = f' table:formula="of:={formula}"' if formula else ""
    return (f'<table:table-cell{f} office:value-type="float" office:value="{value}">'
            f"<text:p>{shown}</text:p></table:table-cell>")


def write_fods(path):
    rows = ["<table:table-row>" + "".join(cell(h) for h in HEADINGS) + "</table:table-row>"]
    for n, building in enumerate(REGISTER, 1):
        cells = [cell(n)] + [cell(v) for v in building]
        if n == 1:  # the year built as a formula, with the value it gives
            cells[11] = cell(1985, "1980+5")
        rows.append("<table:table-row>" + "".join(cells) + "</table:table-row>")
    cover = "<table:table-row>" + cell("Реестр многоквартирных домов") + "</table:table-row>"
    with open(path, "w", encoding="utf-8") as out:
        out.write(
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
            'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
            'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            "<office:body><office:spreadsheet>"
            f'<table:table table:name="Обложка">{cover}</table:table>'
            f'<table:table table:name="Реестр">{"".join(rows)}</table:table>'
            "</office:spreadsheet></office:body></office:document>\n")


def convert(source, folder, kinds):
    """LibreOffice writes `source` again as each kind, in a profile of its own."""
    profile = tempfile.mkdtemp(prefix="zhilmer-import-lo-")
    try:
        for kind in kinds:
            subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                            "--norestore", "--convert-to", kind, "--outdir", folder, source],
                           check=True, stdout=subprocess.DEVNULL, timeout=300)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    # A title above the headings, as registers often have.
    table = [["Реестр многоквартирных домов"], HEADINGS] + [[str(n)] + [russian(v) for v in b] for n, b in enumerate(REGISTER, 1)]
    write_csv(os.path.join(folder, "register.csv"), table)
    # The same register in UTF-8 (with its mark) apart by commas, and apart by tabs.
    write_csv(os.path.join(folder, "register-utf8.csv"), table, "utf-8-sig", ",")
    write_csv(os.path.join(folder, "register-tab.csv"), table, "utf-8", "\t")
    write_csv(os.path.join(folder, "bad-rows.csv"), [HEADINGS[1:]] + BAD_ROWS)
    # A text the database cannot keep (outside code page 1251).
    write_csv(os.path.join(folder, "foreign-text.csv"),
              [HEADINGS[1:], ["Тюмень", "Мира ✓", "3", "5"]], "utf-8")
    write_csv(os.path.join(folder, "headings-only.csv"), [HEADINGS])
    with open(os.path.join(folder, "too-many-rows.csv"), "w", encoding="cp1251") as out:
        out.write(";".join(HEADINGS[1:]) + "\n")
        out.write("Тюмень;Мира;1;5\n" * ROWS_ABOVE_LIMIT)
    # Archives that hold no sheet, and a workbook part that is not XML.
    with zipfile.ZipFile(os.path.join(folder, "no-sheets.ods"), "w") as ods:
        ods.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        ods.writestr("content.xml", '<?xml version="1.0"?><office:document-content '
                     'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0">'
                     "<office:body><office:spreadsheet/></office:body></office:document-content>")
    with zipfile.ZipFile(os.path.join(folder, "damaged-part.xlsx"), "w") as xlsx:
        xlsx.writestr("xl/_rels/workbook.xml.rels", "<Relationships><Relationship")
        xlsx.writestr("xl/workbook.xml", "<workbook/>")
    fods = os.path.join(folder, "register.fods")
    write_fods(fods)
    convert(fods, folder, ["xlsx", "ods", "xls"])


if __name__ == "__main__":
    main(sys.argv[1])
