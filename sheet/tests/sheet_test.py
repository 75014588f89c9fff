#!/usr/bin/env python3
"""The calculation sheet of korvane-batch, end to end.

  sheet_test.py parse  KORVANE_BATCH SAMPLE   the sheet read by Python's HTML parser: well formed,
                                              self-contained, one section a row, and the same
                                              figures as the CSV of the same run
  sheet_test.py render KORVANE_BATCH SAMPLE   the sheet drawn by headless Chromium: a screenshot
                                              that is not blank, and printed on A4 a page a column

Exit status 0 when every check holds, 1 when one fails, 77 when Chromium is not installed.
"""

import csv
import html.parser
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

VOID = {"meta", "br", "hr", "img", "input", "link", "col", "wbr"}
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)


def run_tool(tool, args):
    done = subprocess.run([tool] + args, capture_output=True, timeout=120)
    # The results carry the labels through as bytes, whatever their encoding.
    return (done.returncode, done.stdout.decode("utf-8", errors="replace"),
            done.stderr.decode("utf-8", errors="replace"))


class Sheet(html.parser.HTMLParser):
    """Every element with its attributes, the section it lies in and the texts, with the nesting
    checked as the file is read; the cells of the summary table, the texts of the title block's
    cells row by row, and the text of each heading of a column."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.elements = []  # (tag, attributes, index of the section it lies in, or -1)
        self.texts = []  # (text, the innermost open element)
        self.problems = []
        self.section = -1
        self.summary = []  # per row: [(class, text) of each cell]
        self.in_summary = False
        self.row = None
        self.cell = None
        self.title_block = []
        self.in_title_block = False
        self.heading_texts = []
        self.heading = None

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "section":
            self.section += 1
        self.elements.append((tag, attributes, self.section))
        if tag not in VOID:
            self.stack.append(tag)
        if tag == "table" and attributes.get("class") == "summary":
            self.in_summary = True
        elif self.in_summary and tag == "tr":
            self.row = []
        elif self.in_summary and tag == "td":
            self.cell = [attributes.get("class", ""), ""]
        if tag == "table" and attributes.get("class") == "title":
            self.in_title_block = True
        elif self.in_title_block and tag == "tr":
            self.title_block.append([])
        elif self.in_title_block and tag in ("th", "td"):
            self.title_block[-1].append("")
        if tag == "h2":
            self.heading = ""

    def handle_startendtag(self, tag, attrs):
        self.elements.append((tag, dict(attrs), self.section))

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.problems.append(f"</{tag}> closes <{self.stack[-1] if self.stack else ''}>")
            if tag in self.stack:
                while self.stack and self.stack.pop() != tag:
                    pass
            return
        self.stack.pop()
        if tag == "h2":
            self.heading_texts.append(self.heading)
            self.heading = None
        if tag == "table":
            self.in_title_block = False
        if self.in_summary and tag == "td" and self.cell is not None:
            self.row.append(tuple(self.cell))
            self.cell = None
        elif self.in_summary and tag == "tr" and self.row:
            self.summary.append(self.row)
            self.row = None
        elif self.in_summary and tag == "table":
            self.in_summary = False

    def handle_data(self, data):
        if self.cell is not None:
            self.cell[1] += data
        if self.in_title_block and self.stack[-1] in ("th", "td"):
            self.title_block[-1][-1] += data
        if self.heading is not None:
            self.heading += data
        if data.strip():
            self.texts.append((data, self.stack[-1] if self.stack else ""))


# Every character that sets the direction of the text after it, in a mark, a floor, the title and
# the project: the sheet shows each as U+FFFD.
DIRECTION_CONTROLS = "\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069"
TURNED_MARK = "x\u202eevil"
TURNED_FLOOR = "\u2067RF" + DIRECTION_CONTROLS
TITLE = "三层柱\u202e<i>计算"
PROJECT = "某办公楼 & 附楼\u2069"


def shown(text):
    return "".join("\ufffd" if c in DIRECTION_CONTROLS else c for c in text)


def figures_of(text):
    """The figures of a check text, less those of its notes in brackets (the grade, a clause)."""
    text = re.sub(r"\([^)]*\)|（[^）]*）", "", text)
    return re.findall(r"\d+(?:\.\d+)?", text)


def schedule_with_edges(sample):
    """The sample, with a seismic grade column, and rows for grades, labels with characters that
    turn the text after them around, markup in a label, a label that is not UTF-8, a fault and a
    section with no layer of bars that fits."""
    with open(sample, "rb") as f:
        lines = f.read().decode("utf-8").splitlines()
    rows = [lines[0].replace("column,floor,", "column,floor,seismic_grade,")]
    for i, line in enumerate(lines[1:]):
        mark, floor, rest = line.split(",", 2)
        rows.append(f"{mark},{floor},{'' if i % 3 else (i % 4) + 1},{rest}")
    defaults = "3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55"
    rows.append(TURNED_MARK + "," + TURNED_FLOOR + ",," + defaults)
    rows.append('"<b>&""x",RF,7,' + defaults)
    body = "\n".join(rows).encode("utf-8") + b"\n"
    body += b"\xd6\xf9,RF,," + defaults.encode() + b"\n"
    return body


def check_capacity_curve(label, curve):
    """The capacity curve and the region it bounds are one path: the curve's points, then two
    corners back to the origin along the axes. Its dashes stroke the curve and leave the way back
    along the axes a gap."""
    corners = []
    for command, xy in re.findall(r"([Ml])([-0-9. ]+)", curve["d"]):
        x, y = map(float, re.findall(r"-?[0-9.]+", xy))
        corners.append((x, y) if command == "M" else (corners[-1][0] + x, corners[-1][1] + y))
    check(curve["d"].endswith("Z") and len(corners) >= 42, f"{label}: a curve of {len(corners)} corners")
    if len(corners) < 3:
        return
    length = lambda points: sum(((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
                                for (x0, y0), (x1, y1) in zip(points, points[1:]))
    on_curve = length(corners[:-2])
    back = length(corners[-3:] + corners[:1])
    dash = [float(v) for v in curve.get("stroke-dasharray", "").split()]
    check(len(dash) == 2 and abs(dash[0] - on_curve) < 0.2 and dash[1] >= back,
          f"{label}: dashes {dash} for a curve of {on_curve:.1f} and a way back of {back:.1f}")


def parse_test(tool, sample):
    work = tempfile.mkdtemp(prefix="korvane-sheet-")
    try:
        schedule = os.path.join(work, "schedule.csv")
        with open(schedule, "wb") as f:
            f.write(schedule_with_edges(sample))
        sheet_path = os.path.join(work, "sheet.html")
        status, out, err = run_tool(tool, ["--check", "--sheet", sheet_path, "--title", TITLE,
                                           "--project", PROJECT, schedule])
        check(status == 1, f"status {status}, expected 1 (a fault, failed checks, a wrong grade)")
        check(err == "", f"messages: {err!r}")
        check(sorted(os.listdir(work)) == ["schedule.csv", "sheet.html"],
              f"files left beside the sheet: {sorted(os.listdir(work))}")
        results = list(csv.DictReader(io.StringIO(out)))
        with open(sheet_path, "rb") as f:
            raw = f.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    try:
        text = raw.decode("utf-8", errors="strict")
    except UnicodeDecodeError as e:
        check(False, f"the sheet is not UTF-8: {e}")
        text = raw.decode("utf-8", errors="replace")
    check(text.startswith("<!DOCTYPE html>"), "no doctype first")
    sheet = Sheet()
    sheet.feed(text)
    sheet.close()
    check(not sheet.problems, "badly nested: " + "; ".join(sheet.problems[:5]))
    check(not sheet.stack, f"left open: {sheet.stack}")

    tags = [tag for tag, _, _ in sheet.elements]
    # Self-contained: nothing to fetch, nothing to run.
    for banned in ("script", "img", "iframe", "object", "embed", "image", "use"):
        check(banned not in tags, f"a <{banned}> element")
    # The one link waits for the end of the page before drawing it, and fetches nothing.
    links = [(a, section) for t, a, section in sheet.elements if t == "link"]
    check(links == [({"rel": "expect", "href": "#end", "blocking": "render"}, -1)],
          f"links: {links}")
    for tag, attrs, _ in sheet.elements:
        for name, value in attrs.items():
            check(name not in ("src", "srcset") and not name.startswith("on"),
                  f"<{tag} {name}=...>")
            if name == "href":
                check(value.startswith("#"), f"a link out of the sheet: {value}")
            if name == "xmlns":
                check(value == "http://www.w3.org/2000/svg", f"namespace {value}")
    styles = "".join(t for t, inside in sheet.texts if inside == "style")
    check("url(" not in styles and "@import" not in styles and "@font-face" not in styles,
          "the style fetches something")
    check("@page{size:A4" in styles.replace(" ", ""), "no A4 page style")
    check(re.search(r"section\.col\{[^}]*break-before:page", styles) is not None,
          "a column does not start a page when printed")
    meta = [a for t, a, _ in sheet.elements if t == "meta"]
    check({"charset": "utf-8"} in meta, "no charset")

    ids = [a["id"] for _, a, _ in sheet.elements if "id" in a]
    check(len(ids) == len(set(ids)), "repeated ids")
    for _, attrs, _ in sheet.elements:
        if "href" in attrs:
            check(attrs["href"][1:] in ids, f"a link to nothing: {attrs['href']}")

    # One section a row, in order, and a summary row each with the CSV's figures.
    sections = [a for t, a, _ in sheet.elements if t == "section"]
    check(len(sections) == len(results), f"{len(sections)} sections for {len(results)} rows")
    check([s.get("id") for s in sections] == [f"r{i + 1}" for i in range(len(results))],
          "sections out of order")
    # number, the two carried columns, N, M, As, bars, the check result
    summary = [{"mark": r[1][1], "As": r[5][1], "bars": r[6][1], "verdict": r[7]}
               for r in sheet.summary]
    check(len(summary) == len(results), f"{len(summary)} summary rows for {len(results)} rows")
    for i, (row, cells) in enumerate(zip(results, summary)):
        label = f"row {i + 1} ({row['column']})"
        verdict, words = cells["verdict"]
        if row["fault"]:
            # A calculation's fault in Chinese: "division by zero at e0" reads "计算中断：e0 处除以零";
            # a cell the tool refused on its line: "line 12: N is empty" reads "计算中断：第 12 行：".
            if row["fault"].startswith("line "):
                line = row["fault"][len("line "):].split(":", 1)[0]
                expected = f"计算中断：第 {line} 行："
            else:
                expected = "计算中断：" + row["fault"].rsplit(" at ", 1)[-1] + " 处"
            check(verdict == "ng" and words.startswith(expected),
                  f"{label}: summary {cells['verdict']}")
            continue
        check(cells["As"] == row["As"], f"{label}: As {cells['As']} against {row['As']}")
        bars = f"{row['bar_count']}Φ{row['bar_diameter']}" if row["bar_count"] else ""
        check(cells["bars"] == bars, f"{label}: bars {cells['bars']!r} against {bars!r}")
        # The sheet says in Chinese what the results file says in English, with the same
        # figures, failure for failure.
        if row["check"] == "ok":
            check(cells["verdict"] == ("ok", "全部满足"), f"{label}: {cells['verdict']}")
            continue
        check(verdict == "ng", f"{label}: {cells['verdict']} against {row['check']}")
        if row["check"].startswith("seismic_grade"):
            check(words == "抗震等级应为 1 至 4 或空", f"{label}: {words}")
            continue
        check(len(words.split("；")) == len(row["check"].split("; ")) and
              figures_of(words) == figures_of(row["check"]),
              f"{label}: {words!r} against {row['check']!r}")

    # The labels as they were, markup escaped, and a GBK label in a UTF-8 schedule read as GBK.
    marks = [cells["mark"] for cells in summary]
    check(marks[-3:] == [shown(TURNED_MARK), '<b>&"x', "柱"],
          f"the last three labels read {marks[-3:]!r}")
    # No text the sheet carries turns the text beyond it around.
    found = sorted({f"U+{ord(c):04X}" for c in text if c in DIRECTION_CONTROLS})
    check(not found, f"direction controls in the sheet: {found}")
    headings = sheet.heading_texts
    turned = shown(TURNED_MARK)
    check(any(f"{turned}column：{turned}　floor：{shown(TURNED_FLOOR)}　" in h for h in headings),
          f"the turned mark's heading: {[h for h in headings if 'evil' in h]!r}")

    # The title block on the summary page: the project and the title as given, and the fields to
    # sign; the page's title names both.
    check(sheet.title_block == [["工程名称", shown(PROJECT)], ["计算书名称", shown(TITLE)],
                                ["设计", "", "校对", "", "审核", "", "日期", ""]],
          f"the title block reads {sheet.title_block!r}")
    page_title = "".join(t for t, inside in sheet.texts if inside == "title")
    check(page_title == f"{shown(PROJECT)} · {shown(TITLE)} · 柱子计算书",
          f"the page's title reads {page_title!r}")

    # Each checked section has its sketch and its diagram: the bars of both faces drawn as
    # circles, and a capacity curve of many points.
    for i, row in enumerate(results):
        label = f"row {i + 1} ({row['column']})"
        inside = [(t, a) for t, a, section in sheet.elements if section == i]
        svgs = sum(1 for t, _ in inside if t == "svg")
        if row["fault"] or not row["check"] or row["check"].startswith("seismic_grade"):
            check(svgs <= 1, f"{label}: {svgs} drawings without checks")
            continue
        if not row["bar_count"]:
            check(svgs == 1, f"{label}: {svgs} drawings with no bars")
            continue
        check(svgs == 2, f"{label}: {svgs} drawings")
        circles = sum(1 for t, _ in inside if t == "circle")
        # The bars of both faces, and the marks of the axial force, the balanced point and the
        # capacity.
        check(circles >= 2 * int(row["bar_count"]) + 1,
              f"{label}: {circles} circles for 2 × {row['bar_count']} bars")
        curves = [a for t, a in inside if t == "path" and a.get("class") == "curve"]
        check(len(curves) == 1, f"{label}: {len(curves)} capacity curves")
        if curves:
            check_capacity_curve(label, curves[0])

    words = "".join(t for t, _ in sheet.texts)
    # An input as typed, then as worked with where that reads otherwise.
    cells = [t for t, inside in sheet.texts if inside == "td"]
    for shown_as in ("3000 kN = 3000000 N", "300 kN·m = 300000000 N·mm", "4.2 m = 4200 mm",
                     "400 mm", "14.3 N/mm²"):
        check(shown_as in cells, f"no input cell {shown_as!r}")
    check(not any(re.fullmatch(r"(.+) = \1", t) for t in cells), "an input shown twice alike")
    for caption in ("柱子计算书", "汇总", "输入数据", "偏心距与配筋计算", "构造与承载力验算",
                    "截面配筋示意", "相关曲线", "小偏心受压", "大偏心受压", "界限点", "设计点",
                    "计算中断", "抗震等级"):
        check(caption in words, f"no caption {caption}")


class SummaryParts(html.parser.HTMLParser):
    """The summary's parts: for each, its columns and the cells of each of its rows."""

    def __init__(self):
        super().__init__()
        self.parts = []  # [columns, [cells of each row]]
        self.inside = False

    def handle_starttag(self, tag, attrs):
        if tag == "table":
            self.inside = ("class", "summary") in attrs
            if self.inside:
                self.parts.append([0, []])
        elif self.inside and tag == "col":
            self.parts[-1][0] += 1
        elif self.inside and tag == "tr":
            self.parts[-1][1].append(0)
        elif self.inside and tag in ("td", "th"):
            self.parts[-1][1][-1] += 1

    def handle_endtag(self, tag):
        if tag == "table":
            self.inside = False


def summary_parts_test(tool, sample):
    """A long schedule's summary, in parts of at most 100 rows with the same columns, holds each
    row once, in order, under one header."""
    with open(sample, encoding="utf-8") as f:
        header, *lines = f.read().splitlines()
    rows = 250
    work = tempfile.mkdtemp(prefix="korvane-parts-")
    try:
        schedule = os.path.join(work, "long.csv")
        with open(schedule, "w", encoding="utf-8") as f:
            f.write("\n".join([header] + [lines[i % len(lines)] for i in range(rows)]) + "\n")
        sheet_path = os.path.join(work, "sheet.html")
        run_tool(tool, ["--sheet", sheet_path, schedule])
        with open(sheet_path, encoding="utf-8") as f:
            text = f.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    parser = SummaryParts()
    parser.feed(text)
    parts = parser.parts
    check([len(cells) for _, cells in parts] == [101, 100, 50],
          f"summary parts of {[len(cells) for _, cells in parts]} rows")
    check(all(cells == [columns] * len(cells) for columns, cells in parts),
          f"cells against columns: {[(columns, set(cells)) for columns, cells in parts]}")
    numbers = re.findall(r'<tr><td class="n"><a href="#r(\d+)">', text)
    check(numbers == [str(i + 1) for i in range(rows)], "summary rows out of order or missing")


def png_pixels(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG form"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


def chromium():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def render_test(tool, sample):
    browser = chromium()
    if not browser:
        print("chromium is not installed (scripts/test.sh installs it)")
        return 77
    work = tempfile.mkdtemp(prefix="korvane-render-")
    try:
        sheet_path = os.path.join(work, "sheet.html")
        status, _, err = run_tool(tool, ["--sheet", sheet_path, sample])
        check(status == 1 and err == "", f"status {status}, messages {err!r}")
        base = [browser, "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile")]
        if os.geteuid() == 0:
            base.append("--no-sandbox")
        url = "file://" + sheet_path
        png = os.path.join(work, "sheet.png")
        subprocess.run(base + ["--screenshot=" + png, "--window-size=1200,1600", url],
                       capture_output=True, timeout=120)
        pdf = os.path.join(work, "sheet.pdf")
        subprocess.run(base + ["--print-to-pdf=" + pdf, "--no-pdf-header-footer", url],
                       capture_output=True, timeout=120)
        if not os.path.exists(png):
            check(False, "no screenshot")
            return 1
        width, height, rows = png_pixels(png)
        check((width, height) == (1200, 1600), f"screenshot {width} × {height}")
        pixels = [p for row in rows[::4] for p in row[::4]]
        ink = sum(1 for r, g, b in pixels if r + g + b < 600)
        check(ink > len(pixels) * 0.02, f"{ink} of {len(pixels)} sampled pixels carry ink")
        check(len(set(pixels)) > 50, "the screenshot has almost no colours")
        # The check results, green and red, are on the first screen with the summary.
        check(any(g > 90 and g > r + 40 and g > b + 30 for r, g, b in pixels), "no green text")
        check(any(r > 150 and r > g + 80 and r > b + 80 for r, g, b in pixels), "no red text")
        with open(pdf, "rb") as f:
            pages = len(re.findall(rb"/Type\s*/Page[^s]", f.read()))
        rows_in_sample = sum(1 for line in open(sample, encoding="utf-8") if line.strip()) - 1
        # The summary, then one A4 page a column.
        check(pages == rows_in_sample + 1, f"{pages} printed pages for {rows_in_sample} columns")
        spilled_cells_test(tool, sample, base, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


# Two columns by the code's method, whose chain has five columns where the window's has three.
CODE_2010_SCHEDULE = """column,N,M2,M1,L,b,h,a_s,concrete,steel
KZ1,3000,300,300,4.2,400,600,40,C30,HRB400
KZ2,300,250,-100,4.8,400,600,40,C35,HRB500
"""

# The script that counts, as the browser lays the page out, the tables and cells that reach past
# the page's text column; it leaves the count in the page's title for --dump-dom to show.
SPILL_SCRIPT = ("const edge = document.body.getBoundingClientRect().right; "
                "document.title = 'spilled ' + [...document.querySelectorAll('table, td')]"
                ".filter(e => e.getBoundingClientRect().right > edge + 1"
                " || e.scrollWidth > e.clientWidth + 1).length;")


def spilled_cells_test(tool, sample, base, work):
    """No cell of either method's sheet lets its text run out of it: a rule meant for one table's
    columns, taken by the other's, once hid the code's formulas past the page's edge."""
    schedule = os.path.join(work, "code.csv")
    with open(schedule, "w", encoding="utf-8") as f:
        f.write(CODE_2010_SCHEDULE)
    for label, args in (("window", [sample]), ("code 2010", ["--code", "2010", schedule])):
        sheet_path = os.path.join(work, "spill.html")
        run_tool(tool, ["--check", "--sheet", sheet_path] + args)
        text = open(sheet_path, encoding="utf-8").read()
        measured = os.path.join(work, "spill-measured.html")
        with open(measured, "w", encoding="utf-8") as f:
            f.write(text.replace("</body>", f"<script>{SPILL_SCRIPT}</script></body>"))
        dom = subprocess.run(base + ["--dump-dom", "file://" + measured],
                             capture_output=True, timeout=120, text=True).stdout
        found = re.search(r"<title>spilled (\d+)</title>", dom)
        check(found is not None, f"{label}: the measuring script did not run")
        if found:
            check(found.group(1) == "0", f"{label}: {found.group(1)} tables or cells reach past the page")



def main():
    mode, tool, sample = sys.argv[1:4]
    if mode == "parse":
        status = parse_test(tool, sample)
        summary_parts_test(tool, sample)
    else:
        status = render_test(tool, sample)
    if status == 77:
        return 77
    for failure in FAILURES:
        print("FAILED:", failure)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
