"""Every report template as a compound file: its layout, its streams, the
BIFF records that link it to its macro project and its page setup, and the
macro project itself, read with olefile and the readers of xlsread."""

import os
import re
import struct
import sys
import unittest

import olefile

import catalogue
import xlsread

DOCS = sys.argv.pop(1) if len(sys.argv) > 1 else "."
STANDARD = ["\x01CompObj", "\x05DocumentSummaryInformation", "\x05SummaryInformation",
            "Workbook"]
VBA = ["_VBA_PROJECT_CUR/PROJECT", "_VBA_PROJECT_CUR/PROJECTwm", "_VBA_PROJECT_CUR/VBA/dir",
       "_VBA_PROJECT_CUR/VBA/_VBA_PROJECT", "_VBA_PROJECT_CUR/VBA/Module1",
       "_VBA_PROJECT_CUR/VBA/ЭтаКнига", "_VBA_PROJECT_CUR/VBA/Лист1"]


def path(name):
    return os.path.join(DOCS, name + ".xls")


class Container(unittest.TestCase):
    def test_every_template_is_a_version_3_compound_file_with_the_standard_streams(self):
        for name, (_, _, _, macros) in catalogue.TEMPLATES.items():
            with self.subTest(name), xlsread.open_ole(path(name)) as ole:
                self.assertEqual(ole.dll_version, 3)
                self.assertEqual(ole.sectorsize, 512)
                self.assertEqual(ole.minisectorsize, 64)
                self.assertEqual(ole.minisectorcutoff, 4096)
                self.assertEqual(ole.root.clsid, "00020820-0000-0000-C000-000000000046")
                streams = sorted("/".join(p) for p in ole.listdir())
                self.assertEqual(streams, sorted(STANDARD + (VBA if macros else [])))

    def test_summary_streams_use_code_page_1251(self):
        for name in catalogue.TEMPLATES:
            with self.subTest(name), xlsread.open_ole(path(name)) as ole:
                for stream in ("\x05SummaryInformation", "\x05DocumentSummaryInformation"):
                    self.assertEqual(ole.getproperties(stream)[1], 1251)
                compobj = ole.openstream("\x01CompObj").read()
                self.assertIn(b"Biff8\x00", compobj)
                self.assertIn(b"Excel.Sheet.8\x00", compobj)


class Records(unittest.TestCase):
    def globals_and_sheet(self, name):
        with xlsread.open_ole(path(name)) as ole:
            parts = xlsread.substreams(ole.openstream("Workbook").read())
        self.assertEqual(len(parts), 2, "globals and exactly one worksheet")
        return parts

    def test_code_names_link_workbook_and_sheet_to_the_document_modules(self):
        for name, (_, _, _, macros) in catalogue.TEMPLATES.items():
            with self.subTest(name):
                book, sheet = self.globals_and_sheet(name)
                names = [xlsread.unicode_string(b) for t, b in book if t == 0x01BA]
                sheet_names = [xlsread.unicode_string(b) for t, b in sheet if t == 0x01BA]
                has_project = any(t == 0x00D3 for t, _ in book)
                if macros:
                    self.assertEqual((names, sheet_names, has_project),
                                     (["ЭтаКнига"], ["Лист1"], True))
                else:
                    self.assertEqual((names, sheet_names, has_project), ([], [], False))

    def test_no_names_comments_pictures_links_validation_or_conditional_formats(self):
        forbidden = {0x0018: "NAME", 0x001C: "NOTE", 0x00EC: "MSODRAWING", 0x01B8: "HLINK",
                     0x01BE: "DV", 0x01B0: "CONDFMT", 0x00EB: "MSODRAWINGGROUP"}
        for name in catalogue.TEMPLATES:
            with self.subTest(name):
                book, sheet = self.globals_and_sheet(name)
                found = [forbidden[t] for t, _ in book + sheet if t in forbidden]
                self.assertEqual(found, [])
                headers = [b for t, b in sheet if t in (0x0014, 0x0015)]
                self.assertEqual(headers, [b"", b""], "empty header and footer")

    def test_page_setup_follows_the_catalogue(self):
        for name, (_, landscape, scale, _) in catalogue.TEMPLATES.items():
            with self.subTest(name):
                _, sheet = self.globals_and_sheet(name)
                rec = {t: b for t, b in sheet}
                paper, pscale, _, _, _, flags = struct.unpack_from("<6H", rec[0x00A1])
                no_printer = bool(flags & 0x04)
                if scale is None:
                    self.assertTrue(no_printer, "printer defaults apply")
                else:
                    self.assertFalse(no_printer)
                    self.assertEqual((paper, pscale), (9, scale))
                    self.assertEqual(not (flags & 0x02), landscape)
                got = tuple(round(struct.unpack("<d", rec[t])[0], 2)
                            for t in (0x26, 0x27, 0x28, 0x29))
                self.assertEqual(got, catalogue.margins(name))
                wsbool = struct.unpack("<H", rec[0x0081])[0]
                self.assertFalse(wsbool & 0x0100, "fit to pages is off")

    def test_russian_locale_format_records(self):
        for name in catalogue.TEMPLATES:
            with self.subTest(name):
                book, _ = self.globals_and_sheet(name)
                formats = {struct.unpack_from("<H", b)[0]: xlsread.unicode_string(b, 2)
                           for t, b in book if t == 0x041E}
                self.assertEqual(formats[5], '#,##0"р.";\\-#,##0"р."')
                self.assertEqual(formats[7], '#,##0.00"р.";\\-#,##0.00"р."')
                self.assertEqual(sorted(i for i in formats if i < 164),
                                 [5, 6, 7, 8, 41, 42, 43, 44])

    def test_shared_strings_are_stored_as_unicode(self):
        for name in ("T1", "T2", "T13"):
            with self.subTest(name):
                book, _ = self.globals_and_sheet(name)
                sst = [b for t, b in book if t == 0x00FC][0]
                self.assertEqual(sst[10] & 1, 1)
                codepage = [b for t, b in book if t == 0x0042][0]
                self.assertEqual(struct.unpack("<H", codepage)[0], 1200)


class MacroProject(unittest.TestCase):
    def project(self, name):
        with xlsread.open_ole(path(name)) as ole:
            read = lambda s: ole.openstream("_VBA_PROJECT_CUR/" + s).read()
            return {
                "PROJECT": read("PROJECT").decode("cp1251"),
                "PROJECTwm": read("PROJECTwm"),
                "dir": xlsread.decompress(read("VBA/dir")),
                "_VBA_PROJECT": read("VBA/_VBA_PROJECT"),
                "Module1": xlsread.decompress(read("VBA/Module1")).decode("cp1251"),
                "ЭтаКнига": xlsread.decompress(read("VBA/ЭтаКнига")).decode("cp1251"),
                "Лист1": xlsread.decompress(read("VBA/Лист1")).decode("cp1251"),
            }

    def macro_books(self):
        return [(n, m) for n, (_, _, _, m) in catalogue.TEMPLATES.items() if m]

    def test_the_fifteen_macro_workbooks(self):
        self.assertEqual([n for n, _ in self.macro_books()],
                         ["T2", "T4", "T7", "T9", "T10", "T11", "T13", "T14", "T15", "T16",
                          "T17", "T18", "T19", "T20", "T21"])

    def test_project_stream_names_the_modules_and_carries_the_protection_fields(self):
        for name, _ in self.macro_books():
            with self.subTest(name):
                text = self.project(name)["PROJECT"]
                lines = text.split("\r\n")
                self.assertIn('Name="VBAProject"', lines)
                self.assertIn("Document=ЭтаКнига/&H00000000", lines)
                self.assertIn("Document=Лист1/&H00000000", lines)
                self.assertIn("Module=Module1", lines)
                fields = dict(re.findall(r'^(CMG|DPB|GC)="([0-9A-F]+)"\r$', text, re.M))
                project_id = re.search(r'^ID="(\{[0-9A-F-]+\})"\r$', text, re.M).group(1)
                expected_key = sum(project_id.encode("ascii")) & 0xFF
                plain = {k: xlsread.decrypt(v) for k, v in fields.items()}
                self.assertEqual(plain, {"CMG": (expected_key, b"\x00\x00\x00\x00"),
                                         "DPB": (expected_key, b"\x00"),
                                         "GC": (expected_key, b"\xff")})

    def test_dir_stream_describes_the_project_and_its_three_modules(self):
        for name, _ in self.macro_books():
            with self.subTest(name):
                p = self.project(name)
                recs = xlsread.dir_records(p["dir"])
                by_id = {}
                for rid, payload in recs:
                    by_id.setdefault(rid, []).append(payload)
                self.assertEqual(by_id[0x0004], [b"VBAProject"])
                self.assertEqual(struct.unpack("<H", by_id[0x0003][0])[0], 1251)
                self.assertEqual(struct.unpack("<H", by_id[0x000F][0])[0], 3)
                names = [b.decode("utf-16-le") for b in by_id[0x0047]]
                self.assertEqual(names, ["ЭтаКнига", "Лист1", "Module1"])
                self.assertEqual([b.decode("cp1251") for b in by_id[0x001A]], names)
                kinds = [rid for rid, _ in recs if rid in (0x0021, 0x0022)]
                self.assertEqual(kinds, [0x0022, 0x0022, 0x0021])
                self.assertEqual(recs[-1], (0x0010, b""))
                self.assertEqual(p["_VBA_PROJECT"][:4], b"\xcc\x61\xff\xff")
                wm = "ЭтаКнига".encode("cp1251") + b"\0" + "ЭтаКнига".encode("utf-16-le")
                self.assertTrue(p["PROJECTwm"].startswith(wm + b"\0\0"))

    def test_module1_holds_the_macros_of_each_variant(self):
        for name, macros in self.macro_books():
            with self.subTest(name):
                p = self.project(name)
                source = p["Module1"]
                self.assertTrue(source.startswith('Attribute VB_Name = "Module1"\r\n'))
                self.assertEqual(re.findall(r"^Sub (\w+)\(", source, re.M), macros)
                copies = re.findall(r'Range\("A" & src & ":(\w)" & src\)\.Copy', source)
                if name == "T10":
                    self.assertIn("Sub copyformat(src, dest)\r\nEnd Sub", source)
                    self.assertEqual(copies, ["G"])
                elif "copyformat" in macros:
                    self.assertEqual(copies, ["U", "Z"])
                else:
                    self.assertEqual(copies, ["Z"])
                self.assertEqual("WrapText = False" in source, name == "T4")
                self.assertIn("(CLng(dest) + CLng(cnt))", source)
                for module in ("ЭтаКнига", "Лист1"):
                    code = [l for l in p[module].split("\r\n") if l and
                            not l.startswith("Attribute ")]
                    self.assertEqual(code, [], module + " has no code")


if __name__ == "__main__":
    unittest.main()
