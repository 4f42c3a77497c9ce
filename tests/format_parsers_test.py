#!/usr/bin/env python3
"""Each output format of the table engine, read back by a real parser of that format.

The program named by QUORVANE_FORMAT_PRINTER writes a table given on standard input in one
format; the cells a parser finds in its output must be the cells given. Markdown is read by
cmark-gfm, CSV and TSV by Python's csv module, HTML by html5lib in strict mode, and LaTeX is
compiled by pdflatex and its text read back with pdftotext. `make test` installs all of them
(tools/install-deps.sh); where one is missing (a package build, the i386 run) its check says
which and is skipped.
"""

import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

try:
    import html5lib
except ImportError:  # a package build without the test's parsers; `make test` installs them
    html5lib = None

PRINTER = os.environ.get("QUORVANE_FORMAT_PRINTER", "")
RUNNER = [a for a in os.environ.get("QUORVANE_TOOL_RUNNER", "").split(";") if a]


class Case:
    def __init__(self, name, header=None, rows=(), footer=None, caption=None, spot=0, merge=0):
        self.name, self.header, self.rows, self.footer = name, header, [list(r) for r in rows], footer
        self.caption, self.spot, self.merge = caption, spot, merge

    def columns(self):
        return max([len(r) for r in self.rows] + [len(self.header or []), len(self.footer or [])])


CASES = [
    Case("CJK and Markdown's and HTML's special characters",
         header=["名称", "Price & <tax>"],
         rows=[["茶 | 绿", "12"],
               ["a\\b `c` *d* _e_ [f](g) ~h~ &amp; <b>x</b>", "3"],
               ["x\"y,z'w\tv", "--1"]]),
    Case("LaTeX's special characters",
         header=["what", "n"],
         rows=[["50% $5 #1 a_b {x} ~y ^z \\w & v", "1"], ["[a] *b* <c> |d| 'e' `f`", "2"]]),
    Case("empty table"),
    Case("header only", header=["Name", "Qty"]),
    Case("footer, caption below, line breaks",
         header=["Name", "Qty"], rows=[["apple", "7"], ["two\nlines", "1"]], footer=["Total", "8"],
         caption="Stock & more", spot=5),
    Case("caption above", header=["a", "b"], rows=[["1", "2"]], caption="Top <line>", spot=1),
    Case("merged cells, both ways",
         header=["Region", "Item", "Qty"],
         rows=[["North", "tea", "1"], ["North", "tea", "2"], ["South", "x", "x"]], merge=3),
    Case("merged cells, hierarchical",
         header=["A", "B", "C"],
         rows=[["a", "b", "1"], ["a", "b", "1"], ["a", "c", "1"], ["d", "c", "1"]], merge=4),
    Case("CJK in every section with merges",
         header=["地区", "地区", "数量"], rows=[["北京", "北京", "１"], ["上海", "杭州", "２"]],
         footer=["合计", "合计", "３"], merge=2),
]


def write(case, fmt):
    records = []
    if case.header is not None:
        records.append("\x1f".join(["H"] + case.header))
    records += ["\x1f".join(["R"] + row) for row in case.rows]
    if case.footer is not None:
        records.append("\x1f".join(["F"] + case.footer))
    args = RUNNER + [PRINTER, fmt, str(case.merge)]
    if case.caption is not None:
        args += [str(case.spot), case.caption]
    done = subprocess.run(args, input="\x1e".join(records).encode(), capture_output=True,
                          check=False, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"{fmt} {case.name}: status {done.returncode}: {done.stderr!r}")
    return done.stdout.decode()


def padded(case, row):
    return row + [""] * (case.columns() - len(row))


def all_rows(case):
    rows = [case.header] if case.header is not None else []
    rows += case.rows
    if case.footer is not None:
        rows.append(case.footer)
    return [padded(case, r) for r in rows]


def text_of(element):
    """An element's text, with <br> as a line feed."""
    out = element.text or ""
    for child in element:
        out += "\n" if child.tag == "br" else text_of(child)
        out += child.tail or ""
    return out


def grid(rows_elements):
    """The cells of <tr> elements with their spans spread out, each covered cell its span's text."""
    taken = {}
    out = []
    for r, tr in enumerate(rows_elements):
        row = []
        c = 0
        for cell in [e for e in tr if e.tag in ("td", "th")]:
            while (r, c) in taken:
                row.append(taken[(r, c)])
                c += 1
            text = text_of(cell)
            rs, cs = int(cell.get("rowspan", "1")), int(cell.get("colspan", "1"))
            for dr in range(rs):
                for dc in range(cs):
                    if dr or dc:
                        taken[(r + dr, c + dc)] = text
            row.append(text)
            c += 1
        while (r, c) in taken:
            row.append(taken[(r, c)])
            c += 1
        out.append(row)
    return out


def parse_html(text, strict):
    parser = html5lib.HTMLParser(strict=strict, namespaceHTMLElements=False)
    return parser.parseFragment(text)


class FormatParsersTest(unittest.TestCase):
    def need(self, program=None, module=True):
        if program and not shutil.which(program):
            self.skipTest(f"not checked: {program} is not installed (tools/install-deps.sh test)")
        if not module:
            self.skipTest("not checked: python3-html5lib is not installed (tools/install-deps.sh test)")

    def test_markdown_by_cmark_gfm(self):
        self.need("cmark-gfm", html5lib is not None)
        for case in CASES:
            with self.subTest(case.name):
                source = write(case, "markdown")
                html = subprocess.run(["cmark-gfm", "--unsafe", "-e", "table"], input=source.encode(),
                                      capture_output=True, check=True).stdout.decode()
                doc = parse_html(html, strict=False)
                tables = doc.findall(".//table")
                if case.columns() == 0:
                    self.assertEqual(tables, [])
                    continue
                self.assertEqual(len(tables), 1, source)
                head = [text_of(th) for th in tables[0].findall("./thead/tr/th")]
                body = [[text_of(td) for td in tr.findall("td")]
                        for tr in tables[0].findall("./tbody/tr")]
                # GFM has no footer or spans: the footer is the last row, merged cells repeat.
                expected = [r for r in all_rows(case)]
                if case.header is None:
                    expected.insert(0, [""] * case.columns())
                self.assertEqual([head] + body, expected, source)
                paragraphs = [text_of(p) for p in doc.findall(".//p")]
                self.assertEqual(paragraphs, [case.caption] if case.caption else [], source)
                # Padded to one display width: every line of the table is as wide in a terminal.
                lines = [l for l in source.splitlines() if l.startswith("|")]
                widths = {sum(2 if ord(ch) >= 0x1100 else 1 for ch in l) for l in lines}
                self.assertEqual(len(widths), 1, source)

    def delimited(self, fmt, reader):
        for case in CASES:
            if case.caption is not None:
                continue  # refused: CSV and TSV have no caption
            with self.subTest(f"{fmt}: {case.name}"):
                out = write(case, fmt)
                self.assertEqual(reader(out), all_rows(case), out)

    def test_csv_by_python_csv(self):
        self.delimited("csv", lambda out: list(csv.reader(io.StringIO(out, newline=""))))

    def test_csv_crlf_by_python_csv(self):
        def read(out):
            records = out.replace('"two\nlines"', "")
            self.assertNotIn("\n", records.replace("\r\n", ""))
            return list(csv.reader(io.StringIO(out, newline="")))
        self.delimited("csv-crlf", read)

    def test_tsv_by_python_csv(self):
        def unescape(field):
            return (field.replace("\\\\", "\0").replace("\\t", "\t").replace("\\n", "\n")
                    .replace("\\r", "\r").replace("\0", "\\"))

        def read(out):
            rows = csv.reader(io.StringIO(out, newline=""), delimiter="\t",
                              quoting=csv.QUOTE_NONE)
            return [[unescape(f) for f in row] for row in rows]
        self.delimited("tsv", read)

    def test_html_by_strict_html5lib(self):
        self.need(module=html5lib is not None)
        for case in CASES:
            with self.subTest(case.name):
                out = write(case, "html")
                doc = parse_html(out, strict=True)  # raises on any parse error
                table = doc.find("table")
                sections = {name: grid(table.findall(f"./{name}/tr"))
                            for name in ("thead", "tbody", "tfoot")}
                expected = {
                    "thead": [padded(case, case.header)] if case.header is not None else [],
                    "tbody": [padded(case, r) for r in case.rows],
                    "tfoot": [padded(case, case.footer)] if case.footer is not None else [],
                }
                self.assertEqual(sections, expected, out)
                captions = [text_of(c) for c in table.findall("caption")]
                self.assertEqual(captions, [case.caption] if case.caption else [], out)

    def test_latex_by_pdflatex(self):
        if not shutil.which("pdflatex") or not shutil.which("pdftotext"):
            self.skipTest("LaTeX not checked: pdflatex (texlive-latex-base, "
                          "texlive-latex-recommended) or pdftotext (poppler-utils) not installed")
        self.need(module=html5lib is not None)
        for case in CASES:
            if any(ord(ch) > 127 for row in all_rows(case) for cell in row for ch in cell):
                continue  # CJK needs a Unicode TeX engine (docs/table-engine.md, LaTeX)
            with self.subTest(case.name):
                out = write(case, "latex")
                with tempfile.TemporaryDirectory() as tmp:
                    with open(os.path.join(tmp, "t.tex"), "w", encoding="utf-8") as f:
                        f.write("\\documentclass{article}\n\\usepackage{booktabs}\n"
                                "\\pagestyle{empty}\n\\begin{document}\n" + out +
                                "\\end{document}\n")
                    done = subprocess.run(
                        ["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "t.tex"],
                        cwd=tmp, capture_output=True, check=False, timeout=120)
                    self.assertEqual(done.returncode, 0, done.stdout.decode(errors="replace")[-3000:])
                    text = subprocess.run(["pdftotext", "t.pdf", "-"], cwd=tmp,
                                          capture_output=True, check=True).stdout.decode()
                # The words, as a multiset: every character of every cell came out as itself.
                # The cells are those HTML writes, found above: a span's text once.
                html = parse_html(write(case, "html"), strict=True)
                # The default font draws "_" as a rule, which has no text in the PDF.
                expected = [w for cell in html.iter() if cell.tag in ("td", "th")
                            for w in text_of(cell).replace("_", " ").split()]
                if case.caption:
                    expected += ("Table 1: " + case.caption).split()
                normal = text.replace("˜", "~").replace("ˆ", "^").replace("\u2018", "`")
                self.assertEqual(sorted(normal.split()), sorted(expected), out)


if __name__ == "__main__":
    if not PRINTER:
        sys.exit("QUORVANE_FORMAT_PRINTER is not set")
    unittest.main(verbosity=2)
