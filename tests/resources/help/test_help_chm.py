#!/usr/bin/env python3
"""Reads the compiled help back with chmlib's tools (enum_chmLib and
extract_chmLib) and checks what a reader of the help gets: the system files,
the window definition, the contents and index files, the frameset, both
forms of the navigation page, the topic pages, every link and every picture.

Usage: test_help_chm.py README.chm
"""

import html.parser
import json
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHM = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("README.chm")

HELP_TITLE = "Справка ZHILMER™ v 1.4"
WINDOW_TITLE = "ZHILMER™ v 1.4 help"
LCID_RUSSIAN = 0x0419
PICTURES = 69

# The table of contents as the help must show it: entry, title, and whether
# the entry has a page of its own (a heading without one only groups).
CONTENTS = [
    ("1", "О программе", True),
    ("2", "Установка", True),
    ("3", "Техподдержка", True),
    ("4", "Файл", True),
    ("5", "Данные", False),
    ("5.1", "Сведения об организации", True),
    ("5.2", "Параметры расчета", True),
    ("5.3", "Дома, работы и услуги", False),
    ("5.3.1", "Дома", True),
    ("5.3.2", "Параметры дома", True),
    ("5.3.3", "Содержание", True),
    ("5.3.4", "Ремонты", True),
    ("5.3.5", "Коммун. услуги", True),
    ("6", "Расчеты", False),
    ("6.1", "Тарифы", True),
    ("6.1.1", "Параметры работы", True),
    ("6.1.2", "Оплата труда", True),
    ("6.1.3", "Материалы", True),
    ("6.1.4", "Топливо и ГСМ", True),
    ("6.1.5", "Амортизация", True),
    ("6.1.6", "Ремонт и ТО", True),
    ("6.1.7", "Инстр. и оборуд.", True),
    ("6.1.8", "Охрана труда", True),
    ("6.1.9", "Прочие прямые", True),
    ("6.1.10", "Внеэксп. расходы", True),
    ("6.1.11", "Прибыль отчисл.", True),
    ("6.2", "Прибыль", True),
    ("6.2.1", "Способы расчета", True),
    ("6.2.2", "Прибыль отчисл.", True),
    ("6.2.3", "Развитие произв.", True),
    ("6.2.4", "Соц. развитие", True),
    ("6.3", "Управление", True),
    ("6.3.1", "Оплата труда", True),
    ("6.3.2", "Топливо и ГСМ", True),
    ("6.3.3", "Амортизация", True),
    ("6.3.4", "Ремонт и ТО", True),
    ("6.3.5", "Инстр. и оборуд.", True),
    ("6.3.6", "Охрана труда", True),
    ("6.3.7", "Прочие прямые", True),
    ("6.3.8", "Внеэксп. расходы", True),
    ("6.3.9", "Прибыль отчисл.", True),
    ("7", "Помощь", True),
]


def depth(entry):
    return entry.count(".")


class Page(html.parser.HTMLParser):
    """The parts of an HTML page the checks look at."""

    VOID = {"meta", "link", "img", "br", "frame", "hr", "input", "col"}

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.title = ""
        self.links = []  # (tag, href or src) of every reference
        self.frames = []  # attributes of each <frame>
        self.framesets = []
        self.blocks = []  # (tag, text) of the body's top-level elements, in order
        self.plain = []  # (depth, title, (href, target) or None) of the list in <noscript>
        self._stack = []
        self._block = None  # (tag, depth, text parts)
        self._lists = 0
        self._item = None
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for key in ("href", "src"):
            if a.get(key):
                self.links.append((tag, a[key]))
        if tag == "frame":
            self.frames.append(a)
        elif tag == "frameset":
            self.framesets.append(a)
        elif "noscript" in self._stack:
            if tag == "ul":
                self._lists += 1
            elif tag == "li":
                self._item = [self._lists - 1, "", None]
                self.plain.append(self._item)
            elif tag == "a":
                self._item[2] = (a.get("href"), a.get("target"))
        if self._stack[-1:] == ["body"] and tag != "script":
            self._block = (tag, len(self._stack), [])
        if tag not in self.VOID:
            self._stack.append(tag)

    def handle_endtag(self, tag):
        if tag == "ul" and "noscript" in self._stack:
            self._lists -= 1
        while self._stack and self._stack.pop() != tag:
            pass
        if self._block and len(self._stack) == self._block[1]:
            self.blocks.append((self._block[0], " ".join("".join(self._block[2]).split())))
            self._block = None

    def handle_data(self, data):
        if self._stack[-1:] == ["title"]:
            self.title += data.strip()
        if self._block:
            self._block[2].append(data)
        if self._item is not None and self._stack[-1:] in (["a"], ["span"]):
            self._item[1] += data.strip()


def page_text(data):
    """A page's text, decoded by the charset it declares."""
    declared = re.search(rb"charset=([\w-]+)", data[:1024])
    return data.decode(declared.group(1).decode("ascii") if declared else "cp1251")


def png_size(data):
    """Width and height of a PNG, after walking its chunks to IEND."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    at, width, height = 8, 0, 0
    while True:
        length, kind = struct.unpack_from(">I4s", data, at)
        if kind == b"IHDR":
            width, height = struct.unpack_from(">II", data, at + 8)
        at += 12 + length
        if kind == b"IEND":
            assert at == len(data), "bytes after IEND"
            return width, height
        assert at < len(data), "no IEND chunk"


def gif_size(data):
    assert data[:6] in (b"GIF87a", b"GIF89a"), "no GIF signature"
    assert data.endswith(b"\x3b"), "no GIF trailer"
    return struct.unpack_from("<HH", data, 6)


class HelpFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        out = Path(cls.tmp.name) / "x"
        listing = subprocess.run(["enum_chmLib", str(CHM)], check=True, capture_output=True)
        cls.listed = {}
        for line in listing.stdout.decode("utf-8", "replace").splitlines():
            m = re.match(r"\s*(\d+)\s+(\d+)\s+(\d+)\s+(normal|special|meta) (file|dir)\s+(\S.*)$", line)
            if m and m.group(5) == "file" and m.group(6).startswith("/"):
                cls.listed[m.group(6)] = (int(m.group(1)), int(m.group(3)))
        subprocess.run(["extract_chmLib", str(CHM), str(out)], check=True, capture_output=True)
        cls.files = {
            "/" + p.relative_to(out).as_posix(): p.read_bytes() for p in out.rglob("*") if p.is_file()
        }
        cls.raw = CHM.read_bytes()
        cls.strings = cls.files.get("/#STRINGS", b"")
        cls.pages = {
            name: Page(page_text(data))
            for name, data in cls.files.items()
            if name.endswith((".htm", ".html"))
        }
        cls.nav = cls.files.get("/nav.js", b"").decode("cp1251", "replace")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def string(self, offset):
        end = self.strings.index(b"\0", offset)
        return self.strings[offset:end]

    def page(self, name):
        self.assertIn("/" + name, self.pages, name)
        return self.pages["/" + name]

    # --- the container and its system files ---------------------------------

    def test_every_listed_file_is_extracted(self):
        # A directory spread over several chunks loses files in chmlib.
        self.assertGreaterEqual(len(self.listed), 43 + PICTURES)
        for name, (_, length) in self.listed.items():
            if name.startswith("/::"):
                continue
            self.assertTrue(name in self.files, name)
            self.assertEqual(len(self.files[name]), length, name)

    def test_header_is_itsf_3_in_russian(self):
        self.assertEqual(self.raw[:4], b"ITSF")
        self.assertEqual(struct.unpack_from("<I", self.raw, 4)[0], 3)
        self.assertEqual(struct.unpack_from("<I", self.raw, 0x14)[0], LCID_RUSSIAN)
        self.assertEqual(struct.unpack_from("<I", self.raw, 0x10)[0], 0, "time stamp not pinned")

    def test_system_files(self):
        for name in ("/#SYSTEM", "/#WINDOWS", "/#STRINGS", "/#TOPICS", "/#URLTBL", "/#URLSTR",
                     "/$FIftiMain", "/README.hhc", "/README.hhk"):
            self.assertTrue(name in self.files, name)
            self.assertTrue(self.files[name], name)
        # The contents and the index as sitemap pages, which every viewer reads;
        # no binary forms.
        for name in ("/#TOCIDX", "/#IDXHDR", "/$WWKeywordLinks/BTree", "/$WWAssociativeLinks/BTree"):
            self.assertNotIn(name, self.listed, name)

    def test_system_records(self):
        data = self.files["/#SYSTEM"]
        records, at = {}, 4
        while at + 4 <= len(data):
            code, length = struct.unpack_from("<HH", data, at)
            records[code] = data[at + 4 : at + 4 + length]
            at += 4 + length
        self.assertEqual(records[0].rstrip(b"\0"), b"README.hhc")  # contents file
        self.assertEqual(records[1].rstrip(b"\0"), b"README.hhk")  # index file
        self.assertEqual(records[2].rstrip(b"\0"), b"index.html")  # default topic
        self.assertEqual(records[3].rstrip(b"\0").decode("cp1251"), WINDOW_TITLE)
        self.assertEqual(struct.unpack_from("<I", records[4])[0], LCID_RUSSIAN)
        self.assertEqual(records[5].rstrip(b"\0"), b"Main")  # default window
        self.assertEqual(struct.unpack_from("<I", records[10])[0], 0, "time stamp not pinned")

    def test_window_definition(self):
        data = self.files["/#WINDOWS"]
        count, size = struct.unpack_from("<II", data)
        self.assertEqual((count, size), (1, 196))
        entry = data[8 : 8 + size]
        field = lambda at: self.string(struct.unpack_from("<I", entry, at)[0])
        self.assertEqual(field(0x08), b"Main")
        # The title in the file's code page: "™" is the byte 0x99.
        self.assertEqual(field(0x14), WINDOW_TITLE.encode("cp1251"))
        self.assertIn(b"\x99", field(0x14))
        self.assertEqual(field(0x68), b"index.html")  # default page
        self.assertEqual(field(0x6C), b"index.html")  # home page
        self.assertEqual(field(0x60), b"README.hhc")  # contents file
        self.assertEqual(field(0x64), b"README.hhk")  # index file

    def test_search_titles_read_right_in_code_page_1251(self):
        topics, urltbl, urlstr = (self.files[n] for n in ("/#TOPICS", "/#URLTBL", "/#URLSTR"))
        seen = {}
        for at in range(0, len(topics), 16):
            _, title_at, url_at, _ = struct.unpack_from("<IIIH", topics, at)
            url_str_at = struct.unpack_from("<I", urltbl, url_at + 8)[0]
            url = urlstr[url_str_at + 8 : urlstr.index(b"\0", url_str_at + 8)].decode("ascii")
            if title_at != 0xFFFFFFFF:
                seen[url] = self.string(title_at).decode("cp1251")
        pages = {name.lstrip("/"): p.title for name, p in self.pages.items()}
        self.assertEqual(seen, pages)

    # --- what a viewer makes of the pages -------------------------------------

    def test_pages_are_named_as_html_pages(self):
        # xCHM 1.35 (wxWidgets 3.2, Debian 12) takes a page's type from its
        # name: a topic named ".htm" is shown as its source text, read as
        # Latin-1; one named ".html" is laid out as a page. Every page the
        # file lists, and every page a link or the contents lead to, is ".html".
        urlstr = self.files["/#URLSTR"]
        listed = {m.decode("ascii") for m in re.findall(rb"([\w.]+\.html?)\0", urlstr)}
        self.assertGreaterEqual(len(listed), 39)
        for name in sorted(listed | {n.lstrip("/") for n in self.pages}):
            with self.subTest(page=name):
                self.assertTrue(name.endswith(".html"), name)
        for name, page in self.pages.items():
            for tag, target in page.links:
                if tag == "a" and not target.startswith("#"):
                    self.assertRegex(target.split("#")[0], r"\.html$", name)

    def test_pages_are_written_in_the_code_page_of_the_files_language(self):
        # KChmViewer reads every page in the code page of the file's language
        # (1251 for 1049), whatever the page declares: a UTF-8 page showed
        # there as mojibake. Each page declares that code page and is written
        # in it; a character it lacks is a character reference.
        self.assertEqual(struct.unpack_from("<I", self.raw, 0x14)[0], LCID_RUSSIAN)
        for name in self.pages:
            with self.subTest(page=name):
                data = self.files[name]
                self.assertRegex(data[:400], rb'charset=windows-1251"')
                self.assertNotRegex(data, rb"charset=utf-8")
                data.decode("cp1251")
                with self.assertRaises(UnicodeDecodeError):
                    data.decode("utf-8")
        # The navigation script's titles too.
        self.assertIn('"О программе"', self.files["/nav.js"].decode("cp1251"))

    def sitemap(self, name):
        """(depth, Name, Local or None) of each entry of a sitemap file,
        read in the code page of the file's language."""
        text = self.files[name].decode("cp1251")
        entries, depth = [], -1
        for m in re.finditer(r"<(/?)UL>|<OBJECT type=\"text/sitemap\">(.*?)</OBJECT>", text,
                             re.I | re.S):
            if m.group(2) is None:
                depth += -1 if m.group(1) else 1
                continue
            params = dict(re.findall(r'<param name="(\w+)" value="([^"]*)">', m.group(2), re.I))
            entries.append((depth, params["Name"], params.get("Local")))
        return entries

    def test_contents_file_is_the_table(self):
        entries = self.sitemap("/README.hhc")
        self.assertEqual([(d, t, p is not None) for d, t, p in entries],
                         [(depth(n), t, has) for n, t, has in CONTENTS])
        plain = [link[0] for _, _, link in self.navigation().plain if link]
        self.assertEqual([p for _, _, p in entries if p], plain,
                         "the contents panel and the navigation page lead to the same pages")

    def test_index_file_lists_every_topic_by_its_title(self):
        entries = self.sitemap("/README.hhk")
        self.assertEqual({d for d, _, _ in entries}, {0})
        topics = [p for _, _, p in self.sitemap("/README.hhc") if p]
        self.assertEqual(sorted(p for _, _, p in entries), sorted(topics))
        for _, name, page in entries:
            self.assertEqual(name, self.page(page).title)
        names = [n for _, n, _ in entries]
        self.assertEqual(names, sorted(names))

    # --- the frameset and the navigation page ------------------------------

    def test_frameset(self):
        index = self.page("index.html")
        self.assertEqual(index.title, HELP_TITLE)
        self.assertEqual(len(index.framesets), 1)
        self.assertEqual(index.framesets[0].get("cols", "").replace(" ", ""), "30%,*")
        self.assertEqual(len(index.frames), 2)
        nav, content = index.frames
        self.assertEqual(content.get("name"), "main")
        self.assertEqual(self.page(nav["src"]).title, HELP_TITLE)
        self.assertEqual(self.page(content["src"]).blocks[0], ("h1", "О программе"))
        # The topic named after "?" is shown by the script once the frames are loaded.
        self.assertIn(("script", "nav.js"), index.links)
        self.assertIn("showRequestedTopic", index.framesets[0].get("onload", ""))
        self.assertRegex(self.nav, r"function showRequestedTopic\(")

    def navigation(self):
        return self.page(self.page("index.html").frames[0]["src"])

    def test_plain_contents_match_the_table(self):
        nav = self.navigation()
        self.assertEqual(nav.blocks[0], ("h1", HELP_TITLE))
        got = [(d, title, link is not None) for d, title, link in nav.plain]
        want = [(depth(n), title, has_page) for n, title, has_page in CONTENTS]
        self.assertEqual(got, want)
        for _, title, link in nav.plain:
            if link:
                self.assertEqual(link[1], "main", title)

    def test_scripted_contents_match_the_table(self):
        rows = re.findall(r'\[\s*"([\d.]+)",\s*"([^"]*)",\s*"([^"]*)"\s*\]', self.nav)
        self.assertEqual([(n, t, bool(p)) for n, t, p in rows], CONTENTS)
        plain = [link[0] for _, _, link in self.navigation().plain if link]
        self.assertEqual([p for _, _, p in rows if p], plain, "both forms lead to the same pages")
        self.assertIn('target = "main"', self.nav)
        self.assertIn(("script", "nav.js"), self.navigation().links)

    def test_script_builds_the_foldable_tree_and_opens_requested_topics(self):
        # The navigation script run against a minimal document: the tree it
        # builds, what a click on a folder icon does, and which addresses
        # open which topic.
        harness = r"""
        function El(tag) { this.tagName = tag; this.childNodes = []; this.style = {};
                           this.nextSibling = null; this.firstChild = null; }
        El.prototype.appendChild = function (c) {
            var last = this.childNodes[this.childNodes.length - 1];
            if (last) last.nextSibling = c;
            this.childNodes.push(c); this.firstChild = this.childNodes[0]; return c; };
        var document = { createElement: function (t) { return new El(t); },
                         createTextNode: function (s) { var e = new El("#text"); e.data = s; return e; } };
        var replaced = [];
        var window = { location: { href: "" },
                       frames: { main: { location: { replace: function (u) { replaced.push(u); } } } } };
        NAV
        function walk(box, depth, out) {
            for (var i = 0; i < box.childNodes.length; i++) {
                var row = box.childNodes[i];
                if (row.className != "row") continue;
                var label = row.childNodes[2];
                out.push([depth, label.childNodes[0].data, label.tagName == "a" ? label.href : null,
                          label.target || null, row.childNodes[1].src]);
                if (row.nextSibling && row.nextSibling.className == "kids")
                    walk(row.nextSibling, depth + 1, out);
            }
            return out;
        }
        var root = new El("div");
        buildTree(root);
        var rows = walk(root, 0, []);
        var data = root.childNodes[4], kids = root.childNodes[5];
        var folded = kids.style.display;
        data.firstChild.onclick();
        var unfolded = [kids.style.display, data.firstChild.src, data.childNodes[1].src];
        var asked = ["ms-its:README.chm::/index.html?t_wage.html", "index.html?t_wage.html#x",
                     "index.html?nosuch.html", "index.html?javascript:alert(1)", "index.html"];
        var topics = asked.map(requestedTopic);
        window.location.href = asked[0];
        showRequestedTopic();
        console.log(JSON.stringify({rows: rows, folded: folded, unfolded: unfolded,
                                    topics: topics, replaced: replaced}));
        """.replace("NAV", self.nav)
        run = subprocess.run(["node", "-e", harness], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        got = json.loads(run.stdout)
        self.assertEqual([(d, t, h is not None) for d, t, h, _, _ in got["rows"]],
                         [(depth(n), t, has) for n, t, has in CONTENTS])
        plain = [link[0] for _, _, link in self.navigation().plain if link]
        self.assertEqual([h for _, _, h, _, _ in got["rows"] if h], plain)
        self.assertEqual({tg for _, _, h, tg, _ in got["rows"] if h}, {"main"})
        self.assertEqual(got["rows"][0][4], "i_page.png")
        self.assertEqual(got["rows"][4][1:], ["Данные", None, None, "i_book.png"])
        self.assertEqual(got["folded"], "none")
        self.assertEqual(got["unfolded"], ["block", "i_minus.png", "i_open.png"])
        self.assertEqual(got["topics"], ["t_wage.html", "t_wage.html", "", "", ""])
        self.assertEqual(got["replaced"], ["t_wage.html"])

    # --- topic pages --------------------------------------------------------

    def topics(self):
        links = [link[0] for _, _, link in self.navigation().plain if link]
        return list(zip([t for _, t, has in CONTENTS if has], links))

    def test_topic_pages(self):
        topics = self.topics()
        self.assertEqual(len(topics), 39)
        self.assertEqual(len({page for _, page in topics}), 39)
        footers = set()
        for title, name in topics:
            with self.subTest(page=name):
                page = self.page(name)
                self.assertEqual(page.blocks[0], ("h1", title))
                self.assertTrue(page.title.startswith(title))
                self.assertEqual(page.blocks[-1][0], "p")
                footers.add(page.blocks[-1][1])
                words = sum(len(text.split()) for _, text in page.blocks)
                self.assertGreater(words, 80, "a topic explains its window")
        self.assertEqual(len(footers), 1, footers)
        self.assertIn("Разработчик", footers.pop())

    def test_support_topic(self):
        # "Помощь" › "Вопрос-ответ" and "База знаний службы техподдержки" open
        # these two sections of the support topic.
        source = page_text(self.files["/support.html"])
        for anchor, heading in (("faq", "Вопрос-ответ"), ("kb", "База знаний")):
            self.assertIn(f'<h2><a name="{anchor}"></a>{heading}</h2>', source)
        text = " ".join(t for _, t in self.page("support.html").blocks)
        for what_to_send in ("(*.db)", "«Файл» › «Резервная копия базы данных»",
                             "«Файл» › «Журнал»", "ZHILMER™ v 2.1"):
            self.assertIn(what_to_send, text)
        # No invented contacts: no telephone numbers, mail or web addresses.
        self.assertNotRegex(text, r"\+7|\(\d{3,4}\)|\d{2,3}-\d{2}-\d{2}|@|www|http|\.ru\b")

    def test_file_topic_covers_every_command_and_the_server(self):
        source = page_text(self.files["/file.html"])
        tables = [
            [[" ".join(re.sub(r"<[^>]+>", "", cell).split()) for cell in
              re.findall(r"<t[dh]>(.*?)</t[dh]>", row)] for row in re.findall(r"<tr>(.*?)</tr>", table)]
            for table in re.findall(r'<table class="data">(.*?)</table>', source, re.S)
        ]
        # The first table names the commands of the "Файл" menu in its order.
        self.assertEqual([row[0] for row in tables[0][1:]], [
            "Создать базу данных", "Сохранить базу данных как", "Открыть базу данных",
            "Импорт домов...", "Новый период...", "Подключиться к серверу...",
            "Выгрузить на сервер...", "Журнал", "Резервная копия базы данных", "Выход",
        ])
        self.assertIn('<h2><a name="server"></a>Работа на сервере</h2>', source)
        for told in ("~/.pgpass", "Записать ваши изменения поверх изменений пользователя",
                     "GRANT zhilmer_economist TO", "ENCODING 'UTF8'"):
            self.assertIn(told, source)
        # What each server role may do with each part of the organisation.
        roles = {row[0].split(" (")[0]: row[1:] for row in tables[2][1:]}
        self.assertEqual([cell.split(" (")[0] for cell in tables[2][0][1:]],
                         ["Директор", "Экономист", "Инженер"])
        change, read, add = "изменяет", "только читает", "добавляет записи"
        expected = [
            ("дома и работы", [change, change, change]),
            ("сведения об организации, налоги, параметры расчета, оплата труда", [change, change, read]),
            ("пользователи и роли", [change, read, read]),
            ("журнал", [add, add, add]),
            ("включение сотрудников в роли", ["да", "нет", "нет"]),
        ]
        self.assertEqual(len(roles), len(expected))
        for start, cells in expected:
            with self.subTest(data=start):
                found = [row for data, row in roles.items() if data.startswith(start)]
                self.assertEqual(found, [cells])

    def test_management_topics_work_an_example(self):
        # Each worked example checked by hand: total to the cent.
        examples = {
            "u_fuel.html": ["1800 × 28.00 × 1.055", "53172.00", "66465.00"],
            "u_tool.html": ["0.2 × 2400.00 × 0.10734 = 51.5232", "72.9912", "72.99"],
            "u_prot.html": ["0.5 × 900.00 × 0.21468 = 96.606", "178.19", "178.18"],
            "u_prof.html": ["20000.00 × 18 %", "7600.00", "4200.00", "25200.00"],
        }
        for name, figures in examples.items():
            with self.subTest(page=name):
                text = " ".join(t for _, t in self.page(name).blocks)
                for figure in figures:
                    self.assertIn(figure, text)
                self.assertGreater(len(text.split()), 150)

    def test_sample_figures_are_explained(self):
        text = " ".join(t for p in self.pages.values() for _, t in p.blocks)
        for figure in ("7300", "4.117", "18 %", "5 %", "7.30", "940287.21", "752832.04"):
            self.assertIn(figure, text)

    # --- links and pictures -------------------------------------------------

    def test_every_link_resolves_inside_the_file(self):
        for name, page in self.pages.items():
            for tag, target in page.links:
                target = target.split("#")[0]
                if not target:
                    continue
                with self.subTest(page=name, link=target):
                    self.assertNotRegex(target, r"^[a-z]+:", "links stay inside the help")
                    self.assertTrue("/" + target in self.files)
        for icon in set(re.findall(r'"(i_\w+\.png)"', self.nav)):
            self.assertTrue("/" + icon in self.files, icon)

    def test_every_link_to_a_section_finds_it(self):
        # A section is marked by a named anchor: xCHM follows no link to an id.
        for name, page in self.pages.items():
            for tag, target in page.links:
                if "#" not in target or tag != "a":
                    continue
                file, section = target.split("#", 1)
                source = page_text(self.files["/" + file] if file else self.files[name])
                with self.subTest(page=name, link=target):
                    self.assertIn(f'<a name="{section}"></a>', source)

    def test_every_picture_is_referenced_and_valid(self):
        pictures = {n: d for n, d in self.files.items() if n.endswith((".png", ".gif"))}
        self.assertEqual(len(pictures), PICTURES)
        used = {"/" + t for p in self.pages.values() for tag, t in p.links if tag == "img"}
        used |= {"/" + icon for icon in re.findall(r'"(i_\w+\.png)"', self.nav)}
        self.assertEqual(set(pictures), used)
        for name, data in pictures.items():
            with self.subTest(picture=name):
                width, height = (png_size if name.endswith(".png") else gif_size)(data)
                self.assertGreater(width, 0)
                self.assertGreater(height, 0)
                if name.startswith("/i_"):
                    self.assertEqual((width, height), (16, 16))
        same = {}
        for name, data in sorted(pictures.items()):
            same.setdefault(data, []).append(name)
        self.assertEqual([names for names in same.values() if len(names) > 1], [],
                         "every picture shows something of its own")


if __name__ == "__main__":
    unittest.main(verbosity=1)
