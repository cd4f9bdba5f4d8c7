#!/usr/bin/env python3
"""Searches the compiled help with an independent reader's full-text search:
Python's chm module (pychm, over chmlib), as a reader of the help searches.

The reader looks the query's bytes up in the index and folds only the case of
a-z, as a viewer does after it has lowercased the query in the help's code
page; so a Russian query is given lower case, in code page 1251.

What each word must find is worked out here from the pages themselves, read
from the file by the same reader and parsed with Python's HTML parser.

Usage: test_help_search.py README.chm
"""

import html.parser
import re
import struct
import sys
import unittest
from pathlib import Path

from chm import chm, chmlib

CHM = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("README.chm")

WORD = re.compile(r"[0-9a-zа-яё]+")


class PageText(html.parser.HTMLParser):
    """The words of a page's title and of the rest of its text."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.title, self.body, self.noindex = [], [], False
        self._skip = self._in_title = False
        self.feed(text)
        self.close()
        self.title = WORD.findall(" ".join(self.title).lower())
        self.body = WORD.findall(" ".join(self.body).lower())

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "meta" and a.get("name") == "robots" and "noindex" in a.get("content", ""):
            self.noindex = True
        self._skip = tag in ("script", "style")
        self._in_title = tag == "title"

    def handle_endtag(self, tag):
        self._skip = self._in_title = False

    def handle_data(self, data):
        if not self._skip:
            (self.title if self._in_title else self.body).append(data)


class HelpSearch(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.help = chm.CHMFile()
        assert cls.help.LoadCHM(str(CHM)), CHM
        names = []

        def listed(_, ui, __):
            names.append(ui.path)
            return chmlib.CHM_ENUMERATOR_CONTINUE

        chmlib.chm_enumerate(cls.help.file, chmlib.CHM_ENUMERATE_NORMAL, listed, None)
        cls.pages, cls.skipped = {}, set()
        for name in names:
            if name.endswith((b".htm", b".html")):
                _, ui = cls.help.ResolveObject(name)
                _, data = cls.help.RetrieveObject(ui)
                page = PageText(data.decode("cp1251"))
                (cls.skipped.add(name.decode()[1:]) if page.noindex
                 else cls.pages.__setitem__(name.decode()[1:], page))

    @classmethod
    def tearDownClass(cls):
        cls.help.CloseCHM()

    def search(self, query, whole_words=False, titles_only=False):
        """Page names the reader finds for a query (str: lower case, sent in code page 1251)."""
        found = self.help.Search(query.encode("cp1251"), int(whole_words), int(titles_only))
        self.assertIsNotNone(found)
        return {url.decode("ascii").lstrip("/") for url in found[1].values()}

    def expected(self, test, titles_only=False):
        return {name for name, page in self.pages.items()
                if any(test(w) for w in page.title + ([] if titles_only else page.body))}

    def test_the_help_is_searchable_in_russian(self):
        self.assertTrue(self.help.IsSearchable())
        self.assertEqual(self.help.GetLCID()[0], b"cp1251")
        _, ui = chmlib.chm_resolve_object(self.help.file, b"/$FIftiMain")
        _, header = chmlib.chm_retrieve_object(self.help.file, ui, 0x7A, 8)
        self.assertEqual(struct.unpack("<II", header), (1251, 0x0419), "the index's code page")
        self.assertEqual(len(self.pages), 39, "every topic is indexed")
        self.assertEqual(self.skipped, {"index.html", "toc.html"})

    def test_words_a_reader_looks_for(self):
        # The search box's default: every word that begins with the query.
        cases = [
            ("тариф", {"tarify.html", "about.html", "t_wage.html", "uprav.html"}),
            ("уборка", {"tarify.html", "maint.html"}),
            ("рентабельность", {"about.html", "profit.html"}),
            ("рентабельн", {"about.html", "params.html", "p_ways.html", "profit.html"}),
            ("zhilmer", {"about.html", "setup.html", "support.html"}),
            ("ZHILMER", {"about.html", "setup.html", "support.html"}),
            ("ндс", {"t_prof.html", "org.html"}),
            ("ёмкость", set()),
        ]
        for query, some in cases:
            with self.subTest(query=query):
                found = self.search(query)
                self.assertEqual(found, self.expected(lambda w: w.startswith(query.lower())))
                self.assertLessEqual(some, found)
                self.assertFalse(found & self.skipped, "navigation pages are not results")
        self.assertGreaterEqual(len(self.search("тариф")), 30)

    def test_every_word_finds_exactly_its_pages(self):
        words = {w for page in self.pages.values() for w in page.title + page.body}
        self.assertGreater(len(words), 1500)
        for word in sorted(words):
            with self.subTest(word=word):
                self.assertEqual(self.search(word, whole_words=True),
                                 self.expected(lambda w: w == word))

    def test_title_search_finds_titles_only(self):
        words = {w for page in self.pages.values() for w in page.title}
        for word in sorted(words):
            with self.subTest(word=word):
                self.assertEqual(self.search(word, whole_words=True, titles_only=True),
                                 self.expected(lambda w: w == word, titles_only=True))
        self.assertEqual(self.search("тариф", titles_only=True),
                         self.expected(lambda w: w.startswith("тариф"), titles_only=True))

    def test_results_carry_the_topic_titles(self):
        found = self.help.Search("вестибюля".encode("cp1251"), 1, 0)[1]
        self.assertTrue(found)
        titles = {url.decode().lstrip("/"): title.decode("cp1251") for title, url in found.items()}
        for name, title in titles.items():
            _, ui = self.help.ResolveObject(("/" + name).encode())
            page = self.help.RetrieveObject(ui)[1].decode("cp1251")
            self.assertIn(f"<title>{title}</title>", page)

    def test_words_not_in_the_help_find_nothing(self):
        for query in ("квартплата", "zzz", "0000000", "яяя"):
            with self.subTest(query=query):
                self.assertEqual(self.search(query), set())


if __name__ == "__main__":
    unittest.main(verbosity=1)
