#!/usr/bin/env python3
"""Reads the database template CLEAR_BD back through SQLite, read-only, with
texts as raw bytes, and checks its header, schema and rows.

    test_database_template.py GENERATOR TEMPLATE

GENERATOR is the resource generator, TEMPLATE the file the build made.
"""

import math
from collections import defaultdict
import pathlib
import sqlite3
import struct
import subprocess
import sys
import tempfile
import unittest

GENERATOR = None
TEMPLATE = None

CREATE_STATEMENTS = [
    "CREATE TABLE sved_ob_org (CPO_http TEXT, CPO_address TEXT, CPO_name TEXT, reg_organ TEXT, "
    "OGRN_date TEXT, KPP TEXT, OGRN TEXT, INN TEXT, pom_sq TEXT, disp_hours TEXT, "
    "priem_hours TEXT, rejim_rab TEXT, fio_ruk TEXT, http TEXT, email TEXT, phones TEXT, "
    "fact_address TEXT, post_address TEXT, ur_address TEXT, full_name TEXT, name TEXT)",
    "CREATE TABLE tabl_sposob_upravleny (id INTEGER PRIMARY KEY, sposob_upravleny_comment TEXT, "
    "sposob_upravleny_name TEXT)",
    "CREATE TABLE tabl_temperatur_zona (id INTEGER PRIMARY KEY, nomer_zone NUMERIC, "
    "oblast_name TEXT)",
    "CREATE TABLE tabl_parametr (numer_zona TEXT, period_rachet_konec TEXT, "
    "period_rachet_nachalo TEXT, rentabel_plan TEXT, sposob_upravleny_name TEXT)",
    "CREATE TABLE TABL_HARAKTER_DOM (ID INTEGER PRIMARY KEY, GOROD_NAME TEXT, ULICA_NAME TEXT, "
    "DOM_NUMER TEXT, PERIOD_RACHET_NACHALO TEXT, PERIOD_RACHET_KONEC TEXT, STEPENY_NAME TEXT, "
    "SROK_EKSPL NUMERIC, IZNOS NUMERIC, ETAGY NUMERIC, PODJEZDY NUMERIC, LIFTY NUMERIC, "
    "KVARTIRY NUMERIC, PLOSHAD_KV NUMERIC, KOL_GILC NUMERIC, PLOSHAD_NEG NUMERIC)",
    "CREATE TABLE Objects (id INTEGER PRIMARY KEY, type NUMERIC)",
    "CREATE TABLE Att_text (id INTEGER PRIMARY KEY, oid NUMERIC, val TEXT)",
    "CREATE TABLE Att_num (id INTEGER PRIMARY KEY, oid TEXT, val NUMERIC)",
    "CREATE TABLE TABL_MATERIAL (JID TEXT, COST NUMERIC, ED_IZM TEXT, ID INTEGER PRIMARY KEY, "
    "NAME TEXT, NORM NUMERIC, PRIM TEXT)",
    "CREATE TABLE TABL_REMONT_DEL (ed_izm TEXT, gruppa TEXT, id INTEGER PRIMARY KEY, "
    "id_house NUMERIC, name TEXT, norma NUMERIC, objem NUMERIC, podryad NUMERIC, "
    "primechany TEXT, tip TEXT)",
    "CREATE TABLE tarif_setka (id INTEGER PRIMARY KEY, koef NUMERIC, name TEXT)",
    "CREATE TABLE const (id INTEGER PRIMARY KEY, name TEXT, val TEXT)",
    "CREATE TABLE tabl_gsm (kolvo NUMERIC, raspr NUMERIC, cost NUMERIC, ed_izm TEXT, gsm TEXT, "
    "id INTEGER PRIMARY KEY, jid TEXT, name TEXT, prim TEXT)",
    "CREATE TABLE tabl_to (cost NUMERIC, id INTEGER PRIMARY KEY, jid NUMERIC, name TEXT, "
    "prim TEXT, raspr NUMERIC)",
    "CREATE TABLE tabl_trud (cost NUMERIC, ed_izm TEXT, id INTEGER PRIMARY KEY, jid NUMERIC, "
    "name TEXT, norma_ed NUMERIC, norma_per NUMERIC, pid NUMERIC, prim TEXT)",
    "CREATE TABLE tabl_inv (prim TEXT, cost NUMERIC, ed_izm TEXT, id INTEGER PRIMARY KEY, "
    "jid NUMERIC, name TEXT, norma_ed NUMERIC, norma_per NUMERIC, pid NUMERIC)",
    "CREATE TABLE tabl_rashody (id INTEGER PRIMARY KEY, jid NUMERIC, name TEXT, prim TEXT, "
    "raspr NUMERIC, summa NUMERIC)",
    "CREATE TABLE tabl_amort (trans NUMERIC, raspr NUMERIC, auto TEXT, cost NUMERIC, "
    "id INTEGER PRIMARY KEY, jid TEXT, name TEXT, osago NUMERIC, prim TEXT, sil NUMERIC, "
    "srok TEXT)",
    "CREATE TABLE sved_nalog (min_usn NUMERIC, foms NUMERIC, fss NUMERIC, imush NUMERIC, "
    "nalog NUMERIC, pens NUMERIC, prib NUMERIC, tfoms NUMERIC, tip NUMERIC, trans NUMERIC)",
    "CREATE TABLE razv_org (amort NUMERIC, celev NUMERIC, id INTEGER PRIMARY KEY, name TEXT, "
    "prib NUMERIC, prim TEXT, zaem NUMERIC)",
    "CREATE TABLE razv_soc (cost NUMERIC, id INTEGER PRIMARY KEY, name TEXT, prim TEXT)",
    "CREATE TABLE oplata_truda (norma_kv_m NUMERIC, real_chisl NUMERIC, oplata NUMERIC, "
    "chisl NUMERIC, doplata1 TEXT, doplata2 TEXT, doplata3 TEXT, dstavka1 NUMERIC, "
    "dstavka2 NUMERIC, dstavka3 NUMERIC, dsumma1 NUMERIC, dsumma2 NUMERIC, dsumma3 NUMERIC, "
    "god_norma NUMERIC, id INTEGER PRIMARY KEY, jid TEXT, k_nev NUMERIC, name_pod TEXT, "
    "name_prof TEXT, norm_chisl NUMERIC, oklad NUMERIC, prem NUMERIC, rab_ned NUMERIC, "
    "razryad NUMERIC, rkoef NUMERIC, skoef NUMERIC, summa NUMERIC)",
    "CREATE TABLE tabl_proch (id INTEGER PRIMARY KEY, name TEXT, prim TEXT, summa NUMERIC, "
    "tip NUMERIC)",
    "CREATE TABLE tabl_canc (cost NUMERIC, ed_izm TEXT, id INTEGER PRIMARY KEY, name TEXT, "
    "norma_ed NUMERIC, norma_per NUMERIC, pid NUMERIC, prim TEXT)",
    "CREATE TABLE ot_oplata (chislen NUMERIC, id INTEGER PRIMARY KEY, jid NUMERIC, prof TEXT, "
    "razryad NUMERIC, soc_month NUMERIC, soc_year NUMERIC, stavka NUMERIC, tzatraty NUMERIC, "
    "zp_full NUMERIC, zp_month NUMERIC, zp_year NUMERIC)",
    "CREATE TABLE ot_mat (cost NUMERIC, cost_year NUMERIC, ed_izm TEXT, id INTEGER PRIMARY KEY, "
    "jid NUMERIC, kolvo NUMERIC, name TEXT, prim TEXT)",
    "CREATE TABLE ot_gsm (cost NUMERIC, cost_year NUMERIC, ed_izm TEXT, id INTEGER PRIMARY KEY, "
    "jid NUMERIC, kolvo NUMERIC, name1 TEXT, name2 TEXT, prim TEXT)",
    "CREATE TABLE ot_amort (cost NUMERIC, id INTEGER PRIMARY KEY, jid NUMERIC, name TEXT, "
    "norma NUMERIC, prim TEXT, srok NUMERIC, summa NUMERIC)",
    "CREATE TABLE ot_to (cost NUMERIC, id INTEGER PRIMARY KEY, jid NUMERIC, name TEXT, prim TEXT)",
    "CREATE TABLE ot_inv (cost NUMERIC, ed_izm TEXT, id INTEGER PRIMARY KEY, jid NUMERIC, "
    "kolvo NUMERIC, name TEXT, norma_k NUMERIC, norma_p NUMERIC, prim TEXT, prof TEXT, "
    "rashod NUMERIC, summa NUMERIC)",
    "CREATE TABLE ot_trud (name TEXT, cost NUMERIC, ed_izm TEXT, id INTEGER PRIMARY KEY, "
    "jid NUMERIC, kolvo NUMERIC, norma_k NUMERIC, norma_p NUMERIC, prim TEXT, prof TEXT, "
    "rashod NUMERIC, summa NUMERIC)",
    "CREATE TABLE ot_rashody (id INTEGER PRIMARY KEY, jid NUMERIC, name TEXT, prim TEXT, "
    "summa NUMERIC)",
    "CREATE TABLE TABL_RABOT (tip2 TEXT, tarif NUMERIC, summa NUMERIC, tip TEXT, "
    "podryad NUMERIC, period_n TEXT, ed_izm TEXT, gruppa TEXT, id INTEGER PRIMARY KEY, "
    "id_house NUMERIC, kol_dney NUMERIC, name TEXT, objem NUMERIC, period_p TEXT, "
    "povtor NUMERIC, primechany TEXT, norma NUMERIC)",
    "CREATE TABLE ot_vneexpl (summa4 , summa3 NUMERIC, summa2 NUMERIC, stavka4 NUMERIC, "
    "stavka3 NUMERIC, stavka2 NUMERIC, name4 TEXT, name3 TEXT, name2 , id INTEGER PRIMARY KEY, "
    "jid NUMERIC, name1 TEXT, stavka1 NUMERIC, summa1 NUMERIC)",
    "CREATE TABLE ot_prib (id INTEGER PRIMARY KEY, jid NUMERIC, name1 TEXT, name2 TEXT, "
    "stavka1 NUMERIC, stavka2 NUMERIC, summa1 NUMERIC, summa2 NUMERIC)",
    "CREATE TABLE ot_nalogi (id INTEGER PRIMARY KEY, jid NUMERIC, name TEXT, stavka NUMERIC, "
    "summa NUMERIC)",
    "CREATE TABLE tabl_temp (obsh NUMERIC, prib_ot4 NUMERIC, prib_ost NUMERIC, "
    "soc_nujdy NUMERIC, amort NUMERIC, gsm NUMERIC, id INTEGER PRIMARY KEY, jid NUMERIC, "
    "mat NUMERIC, oborud NUMERIC, ohrana NUMERIC, oplata NUMERIC, rashody NUMERIC, "
    "remont NUMERIC, vneexpl NUMERIC)",
    "CREATE TABLE tabl_temp_house (summa NUMERIC, obsh NUMERIC, amort NUMERIC, gsm NUMERIC, "
    "hid NUMERIC, id INTEGER PRIMARY KEY, mat NUMERIC, oborud NUMERIC, ohrana NUMERIC, "
    "oplata NUMERIC, prib_ost NUMERIC, prib_ot4 NUMERIC, rashody NUMERIC, remont NUMERIC, "
    "soc_nujdy NUMERIC, vneexpl NUMERIC)",
    "CREATE TABLE log (dt TEXT, id INTEGER PRIMARY KEY, txt TEXT)",
    "CREATE TABLE roles (permits_net TEXT, id INTEGER PRIMARY KEY, name TEXT, "
    "permits_local TEXT)",
    "CREATE TABLE users (gid TEXT, id INTEGER PRIMARY KEY, name TEXT, password TEXT)",
]

ROW_COUNTS = {
    "sved_ob_org": 1, "tabl_sposob_upravleny": 2, "tabl_temperatur_zona": 5,
    "tabl_parametr": 1, "TABL_HARAKTER_DOM": 0, "Objects": 0, "Att_text": 0, "Att_num": 0,
    "TABL_MATERIAL": 0, "TABL_REMONT_DEL": 7, "tarif_setka": 19, "const": 9, "tabl_gsm": 0,
    "tabl_to": 0, "tabl_trud": 0, "tabl_inv": 0, "tabl_rashody": 0, "tabl_amort": 0,
    "sved_nalog": 1, "razv_org": 0, "razv_soc": 0, "oplata_truda": 0, "tabl_proch": 0,
    "tabl_canc": 0, "ot_oplata": 2, "ot_mat": 0, "ot_gsm": 0, "ot_amort": 1, "ot_to": 0,
    "ot_inv": 0, "ot_trud": 0, "ot_rashody": 0, "TABL_RABOT": 0, "ot_vneexpl": 533,
    "ot_prib": 533, "ot_nalogi": 2665, "tabl_temp": 0, "tabl_temp_house": 2, "log": 0,
    "roles": 4, "users": 0,
}

# Each listed row as the query gives it, with each value's storage class:
# int is an integer, float a real, str a text, None NULL.
LISTED_ROWS = [
    ("SELECT OGRN_date, pom_sq, CPO_http, KPP, INN, name FROM sved_ob_org",
     [("01.01.2011", "654", "", "", "", "")]),
    ("SELECT min_usn, foms, fss, imush, nalog, pens, prib, tfoms, tip, trans FROM sved_nalog",
     [(0, 0, 0, 0, 0, 0, 0, 0, 1, None)]),
    ("SELECT numer_zona, period_rachet_konec, period_rachet_nachalo, rentabel_plan, "
     "sposob_upravleny_name FROM tabl_parametr",
     [(None, "01.01.2013", "01.01.2012", "", "1")]),
    ("SELECT id, name, val FROM const ORDER BY id",
     [(1, "koef1", "4500"), (2, "s_ost_prib", "0"), (3, "s_razv_proizv", "0"),
      (4, "s_soc_razv", "0"), (5, "s_ot4_prib", "0"), (6, "vsego_uprav", "0"),
      (7, "raspr", "0"), (8, "big_cycle", "false"), (9, "blocked_user", "1")]),
    ("SELECT id, sposob_upravleny_comment, sposob_upravleny_name FROM tabl_sposob_upravleny "
     "ORDER BY id",
     [(1, "Комментарий по отдельной услуге", "Отдельная услуга"),
      (2, "Комментарий по общеэксплуатационным расходам", "Общеэкспл. расх.")]),
    ("SELECT id, nomer_zone, oblast_name FROM tabl_temperatur_zona ORDER BY id",
     [(1, 1, "Московская"), (2, 2, "Свердловская"), (3, 3, "Тюменская"), (4, 4, "Омская"),
      (5, 5, "Другая")]),
    ("SELECT id, koef, name FROM tarif_setka ORDER BY id",
     [(1, 1.1, "1"), (2, 1.2, "2"), (3, 1.3, "3"), (4, 1.4, "4"), (5, 1.5, "5"), (6, 1.6, "6"),
      (7, 1.7, "7"), (8, 1.8, "8"), (9, 1.9, "9"), (10, 2, "10"), (11, 2.1, "11"),
      (12, 2.2, "12"), (13, 2.3, "13"), (14, 2.4, "14"), (15, 2.5, "15"), (16, 2.6, "16"),
      (17, 2.7, "17"), (18, 2.8, "18"), (19, 0, "0")]),
    ("SELECT id, ed_izm, gruppa, name, norma, objem, podryad, primechany, tip, id_house "
     "FROM TABL_REMONT_DEL ORDER BY id",
     [(2, "шт", "Мелкий ремонт 1", "Коммунальная ХВС", 6, 10, 0, "11111", "1", 11),
      (4, "п.м.", "Капитальный ремонт ХВС", "Замена труб д. 100", 1.25, 250, 0,
       "Все трубы выкидываем!", "3", 11),
      (6, "0", "0", "Коммунальная ХВС", 0, 87, 1, "Договор", "4", 11),
      (12, "п.м.", "Капитальный ремонт ХВС", "Замена труб д. 99", 1, 25, 0, "", "3", 11),
      (13, "1", "Текущий ремонт ХВС", "Замена задвижки д. 100", 1, 1, 0, "1", "1", 11),
      (14, "5", "Мелкий ремонт 222", "Левая работа", 5, 5, 0, "5", "1", 11),
      (15, "6", "Мелкий ремонт 1", "Коммун", 6, 6, 0, "6", "2", 11)]),
    ("SELECT id, jid, chislen, prof, razryad, soc_month, soc_year, stavka, tzatraty, zp_full, "
     "zp_month, zp_year FROM ot_oplata ORDER BY id",
     [(18, 1, 1, "Дворник", 4, 2477.79, 29733.48, 6300, 1981, 7245, 7245, 86940),
      (19, 267, 1, "Дворник", 4, 2477.79, 29733.48, 6300, 1981, 7245, 7245, 86940)]),
    ("SELECT cost, id, jid, name, norma, prim, srok, summa FROM ot_amort",
     [(5000, 6, 1, "Газонокосилка", 20, "", 5, 1000)]),
    ("SELECT id, hid, summa, obsh, amort, gsm, mat, oborud, ohrana, oplata, prib_ost, "
     "prib_ot4, rashody, remont, soc_nujdy, vneexpl FROM tabl_temp_house ORDER BY id",
     [(1, 1, 277152.380109356, 0, 5000, 1198.3419, 0, 293.190324, 2062.39488, 123107.04,
       3358.54713494121, 1278.03315769528, 66506.01265, 500, 42102.60768, 31746.21238272),
      (2, 2, 277161.776143133, 0, 5000, 1198.3419, 0, 293.190324, 2062.39488, 123107.04,
       3367.94316871815, 1278.03315769528, 66506.01265, 500, 42102.60768, 31746.21238272)]),
    ("SELECT id, name, permits_net, permits_local FROM roles ORDER BY id",
     [(2, "Default", "XXXXXX_XXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXX"),
      (4, "Директор", "XXXXXX_XXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXX"),
      (5, "Экономист", "XXXXXX_XXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXX"),
      (6, "Инженер", "XXX__X____X_XX____X___", "XXX__X____X_XX____X___")]),
]

TAXES = [("НДС", 18), ("Транспортный налог", 0), ("Налог на имущество", 2), ("ОСАГО", 0),
         ("Налог на прибыль", 20)]


def connect(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    db.text_factory = bytes
    return db


def typed(value):
    """A value with its storage class kept apart, texts read as code page 1251."""
    if isinstance(value, bytes):
        value = value.decode("cp1251")
    return (type(value).__name__, value)


class TestDatabaseTemplate(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bytes = pathlib.Path(TEMPLATE).read_bytes()
        cls.db = connect(TEMPLATE)

    @classmethod
    def tearDownClass(cls):
        cls.db.close()

    def query(self, sql, *args):
        return self.db.execute(sql, args).fetchall()

    def column(self, sql, *args):
        return [row[0] for row in self.query(sql, *args)]

    def test_every_run_writes_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            runs = []
            for folder in (first, second):
                subprocess.run([GENERATOR, "db", folder], check=True)
                runs.append((pathlib.Path(folder) / "CLEAR_BD.db").read_bytes())
                self.assertEqual(sorted(p.name for p in pathlib.Path(folder).iterdir()),
                                 ["CLEAR_BD.db"])
        self.assertEqual(runs[0], runs[1])
        self.assertEqual(runs[0], self.bytes)

    def test_a_stale_file_is_replaced(self):
        with tempfile.TemporaryDirectory() as folder:
            stale = pathlib.Path(folder) / "CLEAR_BD.db"
            stale.write_bytes(b"not a database" * 1000)
            subprocess.run([GENERATOR, "db", folder], check=True)
            self.assertEqual(stale.read_bytes(), self.bytes)

    def test_header_fields(self):
        cases = [  # offset, struct format, value
            (0, "16s", b"SQLite format 3\0"),
            (16, ">H", 1024),   # page size
            (18, ">B", 1),      # write version: rollback journal
            (19, ">B", 1),      # read version
            (20, ">B", 0),      # reserved bytes per page
            (21, ">3B", (64, 32, 32)),  # payload fractions
            (44, ">I", 4),      # schema format
            (48, ">I", 0),      # suggested cache size
            (52, ">I", 0),      # largest root page: no auto-vacuum
            (56, ">I", 1),      # UTF-8
            (60, ">I", 0),      # user version
            (64, ">I", 0),      # incremental vacuum
            (68, ">I", 0),      # application id
        ]
        for offset, fmt, value in cases:
            with self.subTest(offset=offset):
                got = struct.unpack_from(fmt, self.bytes, offset)
                self.assertEqual(got if len(got) > 1 else got[0], value)
        self.assertEqual(len(self.bytes) % 1024, 0)
        pages = len(self.bytes) // 1024
        self.assertEqual(self.column("PRAGMA page_count"), [pages])
        self.assertEqual(self.column("PRAGMA journal_mode"), [b"delete"])
        self.assertEqual(self.column("PRAGMA encoding"), [b"UTF-8"])
        self.assertEqual(self.column("PRAGMA auto_vacuum"), [0])
        # The size field is either left at 0 or true to the file's length.
        self.assertIn(struct.unpack_from(">I", self.bytes, 28)[0], (0, pages))

    def test_integrity(self):
        self.assertEqual(self.column("PRAGMA integrity_check"), [b"ok"])

    def test_create_statements(self):
        rows = self.query("SELECT type, sql FROM sqlite_master ORDER BY rowid")
        self.assertEqual({row[0] for row in rows}, {b"table"})
        got = [row[1].decode("ascii") for row in rows]
        self.assertEqual(len(got), 41)
        for expected, statement in zip(CREATE_STATEMENTS, got):
            self.assertEqual(statement, expected)

    def test_row_counts(self):
        tables = [name.decode() for name in
                  self.column("SELECT name FROM sqlite_master ORDER BY rowid")]
        self.assertEqual(tables, list(ROW_COUNTS))
        for table, count in ROW_COUNTS.items():
            with self.subTest(table=table):
                self.assertEqual(self.column(f'SELECT count(*) FROM "{table}"'), [count])

    def test_listed_rows(self):
        for sql, expected in LISTED_ROWS:
            with self.subTest(sql=sql):
                got = [tuple(typed(v) for v in row) for row in self.query(sql)]
                self.assertEqual(got, [tuple(typed(v) for v in row) for row in expected])

    def test_storage_classes_of_edge_cases(self):
        cases = [  # query, the rows it must give
            ("SELECT DISTINCT typeof(summa4), summa4 FROM ot_vneexpl", [(b"text", b"0")]),
            ("SELECT DISTINCT typeof(summa2), typeof(stavka2), typeof(stavka4), summa2 "
             "FROM ot_vneexpl", [(b"integer", b"integer", b"integer", 0)]),
            ("SELECT DISTINCT typeof(name2) FROM ot_vneexpl", [(b"text",)]),
            ("SELECT typeof(koef), koef FROM tarif_setka WHERE id = 10", [(b"integer", 2)]),
            ("SELECT DISTINCT typeof(koef) FROM tarif_setka WHERE id BETWEEN 1 AND 18 "
             "AND id <> 10", [(b"real",)]),
            ("SELECT typeof(numer_zona), typeof(rentabel_plan), length(rentabel_plan) "
             "FROM tabl_parametr", [(b"null", b"text", 0)]),
            ("SELECT typeof(trans), typeof(tip) FROM sved_nalog", [(b"null", b"integer")]),
            ("SELECT count(*) FROM users", [(0,)]),
        ]
        for sql, expected in cases:
            with self.subTest(sql=sql):
                self.assertEqual(self.query(sql), expected)

    def test_texts_are_code_page_1251(self):
        (name,) = self.column("SELECT oblast_name FROM tabl_temperatur_zona WHERE id = 3")
        self.assertEqual(name.decode("cp1251"), "Тюменская")
        with self.assertRaises(UnicodeDecodeError):
            name.decode("utf-8", errors="strict")
        # No stored text anywhere is UTF-8 beyond ASCII.
        utf8 = []
        for table in ROW_COUNTS:
            for row in self.query(f'SELECT * FROM "{table}"'):
                for value in row:
                    if isinstance(value, bytes) and not value.isascii():
                        try:
                            utf8.append((table, value.decode("utf-8")))
                        except UnicodeDecodeError:
                            pass
        self.assertEqual(utf8, [])

    def test_non_operating_expense_rows(self):
        rows = self.query("SELECT id, jid, name1, stavka1, summa1, name2, stavka2, summa2, "
                          "name3, stavka3, summa3, name4, stavka4, summa4 FROM ot_vneexpl "
                          "ORDER BY id")
        self.assertEqual([row[0] for row in rows], list(range(533)))
        exceptions = {0: {3: 0, 9: 0}, 1: {4: 21181.2264, 10: 100}, 267: {4: 21001.2264}}
        for row in rows:
            expected = [row[0], row[0], "НДС", 18, 0, "Транспортный налог", 0, 0,
                        "Налог на имущество", 2, 0, "ОСАГО", 0, "0"]
            for index, value in exceptions.get(row[0], {}).items():
                expected[index] = value
            self.assertEqual([typed(v) for v in row], [typed(v) for v in expected])

    def test_profit_deduction_rows(self):
        rows = self.query("SELECT id, jid, name1, stavka1, summa1, name2, stavka2, summa2 "
                          "FROM ot_prib ORDER BY id")
        self.assertEqual([row[0] for row in rows], list(range(533)))
        sums = {1: (295.461515710582, 328.290573011758),
                267: (293.770229630734, 326.411366256371)}
        for row in rows:
            jid = row[0]
            if jid == 0:
                expected = [0, 0, None, None, None, None, None, None]
            else:
                summa1, summa2 = sums.get(jid, (0, 0))
                expected = [jid, jid, "НДС", 18, summa1, "Налог на прибыль", 20, summa2]
            self.assertEqual([typed(v) for v in row], [typed(v) for v in expected])

    def test_tax_blocks(self):
        rows = self.query("SELECT id, jid, name, stavka, summa FROM ot_nalogi ORDER BY id")
        self.assertEqual([row[0] for row in rows], list(range(5331, 7996)))
        blocks = [rows[i:i + 5] for i in range(0, len(rows), 5)]
        order = []
        sums = {(1, "НДС"): 21476.687915710583, (1, "Налог на имущество"): 100,
                (1, "Налог на прибыль"): 328.290573011758,
                (267, "НДС"): 21294.996629630732, (267, "Налог на прибыль"): 326.411366256371}
        for block in blocks:
            jid = block[0][1]
            order.append(jid)
            expected = [(row[0], jid, name, 0 if jid == 0 else rate, sums.get((jid, name), 0))
                        for row, (name, rate) in zip(block, TAXES)]
            self.assertEqual([tuple(typed(v) for v in row) for row in block],
                             [tuple(typed(v) for v in row) for row in expected])
        first, second = order[:266], order[266:532]
        self.assertEqual(first[:4], [266, 265, 48, 47])
        self.assertEqual(sorted(first), list(range(1, 267)))
        self.assertEqual(second, [jid + 266 for jid in first])
        self.assertEqual(order[532:], [0])
        self.assertNotEqual(order, sorted(order))

    def test_halves_are_alike(self):
        # Works n and n + 266 have equal rows; works 1 and 267 differ in sums only.
        for table in ("ot_vneexpl", "ot_prib", "ot_nalogi"):
            cursor = self.db.execute(f"SELECT * FROM {table} ORDER BY id")
            names = [d[0] for d in cursor.description]
            whole, without_sums = defaultdict(list), defaultdict(list)
            for row in cursor:
                values = dict(zip(names, row))
                kept = [name for name in names if name not in ("id", "jid")]
                whole[values["jid"]].append([typed(values[n]) for n in kept])
                without_sums[values["jid"]].append(
                    [typed(values[n]) for n in kept if not n.startswith("summa")])
            with self.subTest(table=table):
                for jid in range(2, 267):
                    self.assertEqual(whole[jid], whole[jid + 266], jid)
                self.assertEqual(without_sums[1], without_sums[267])
                self.assertNotEqual(whole[1], whole[267])

    def test_relations_between_leftover_rows(self):
        close = lambda a, b: math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-9)
        taxes = {(jid, name.decode("cp1251")): (rate, summa) for jid, name, rate, summa in
                 self.query("SELECT jid, name, stavka, summa FROM ot_nalogi")}
        expenses = {row[0]: row[1:] for row in self.query(
            "SELECT jid, stavka1, summa1, stavka3, summa3 FROM ot_vneexpl")}
        deductions = {row[0]: row[1:] for row in self.query(
            "SELECT jid, stavka1, summa1, stavka2, summa2 FROM ot_prib")}
        for jid in range(1, 533):
            vat_rate, vat, property_rate, property_tax = expenses[jid]
            _, vat_on_profit, profit_rate, profit_tax = deductions[jid]
            self.assertEqual(taxes[(jid, "НДС")][0], vat_rate)
            self.assertEqual(taxes[(jid, "Налог на имущество")][0], property_rate)
            self.assertEqual(taxes[(jid, "Налог на прибыль")][0], profit_rate)
            self.assertTrue(close(taxes[(jid, "НДС")][1], vat + vat_on_profit), jid)
            self.assertEqual(taxes[(jid, "Налог на имущество")][1], property_tax)
            self.assertEqual(taxes[(jid, "Налог на прибыль")][1], profit_tax)
        for zp_month, zp_year, soc_month, soc_year in self.query(
                "SELECT zp_month, zp_year, soc_month, soc_year FROM ot_oplata"):
            self.assertEqual(zp_year, 12 * zp_month)
            self.assertTrue(close(soc_month, 0.342 * zp_month))
            self.assertTrue(close(soc_year, 0.342 * zp_year))
        for row in self.query("SELECT summa, oplata, soc_nujdy, obsh + amort + gsm + mat + "
                              "oborud + ohrana + oplata + prib_ost + prib_ot4 + rashody + "
                              "remont + soc_nujdy + vneexpl FROM tabl_temp_house"):
            summa, oplata, soc_nujdy, items = row
            self.assertTrue(close(summa, items))
            self.assertTrue(close(soc_nujdy, 0.342 * oplata))
        # The works and the buildings the leftover rows name are not held.
        works = set(expenses)
        self.assertEqual(set(deductions), works)
        self.assertEqual({jid for jid, _ in taxes}, works)
        self.assertLessEqual(set(self.column("SELECT jid FROM ot_oplata UNION "
                                             "SELECT jid FROM ot_amort")), works)
        self.assertEqual(self.column("SELECT count(*) FROM TABL_RABOT"), [0])
        self.assertEqual(self.column("SELECT count(*) FROM TABL_HARAKTER_DOM"), [0])
        self.assertEqual(self.column("SELECT DISTINCT id_house FROM TABL_REMONT_DEL"), [11])
        self.assertEqual(self.column("SELECT hid FROM tabl_temp_house ORDER BY id"), [1, 2])
        # The chosen way of reflecting management costs names its row by key.
        self.assertEqual(self.query(
            "SELECT s.sposob_upravleny_name FROM tabl_parametr p JOIN tabl_sposob_upravleny s "
            "ON s.id = CAST(p.sposob_upravleny_name AS INTEGER)"),
            [("Отдельная услуга".encode("cp1251"),)])


if __name__ == "__main__":
    GENERATOR, TEMPLATE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
