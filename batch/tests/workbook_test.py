#!/usr/bin/env python3
"""korvane-batch and Excel workbooks, checked by programs of their own: openpyxl, and LibreOffice
headless (through its Python bridge, and converting files).

  workbook_test.py MODE SAMPLE CODE_SAMPLE TOOL...

MODE is one of
  openpyxl     a workbook made by openpyxl (numbers, texts, an empty row) gives the results of the
               same schedule as CSV; a formula it writes, which has no saved value, is named; the
               results written as a workbook read back with every number the CSV's double, the
               header, its units row frozen above the rows, and the fills of faults and failed
               checks; so do those of --code 2010, whose doubles need up to 17 digits
  libreoffice  the results workbook, opened by LibreOffice, holds every number of the CSV as its
               very double, of either method; the openpyxl workbook with a formula, calculated and saved by LibreOffice,
               gives the results of the CSV schedule
SAMPLE is a CSV schedule and CODE_SAMPLE one for --code 2010; TOOL is the tool's command line (an emulator before it, if any). A
missing openpyxl, LibreOffice or its Python bridge skips the test (exit status 77)."""

import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
CODE_METHOD = ["--code", "2010"]
# The check texts of a run with --check, and the column the workbook adds after them.
CHECK_COLUMN = "check"
CHINESE_CHECK_COLUMN = "check_zh"
FAULT_COLUMN = "fault"
PASSED = "ok"
# The fills: the colours of Excel's "Bad" and "Neutral" styles.
FAULT_FILL = "FFFFC7CE"
FAILED_CHECK_FILL = "FFFFEB9C"


def run(tool, args):
    done = subprocess.run(tool + args, capture_output=True)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def table(text):
    return list(csv.reader(io.StringIO(text)))


def numeric(text):
    try:
        return float(text)
    except ValueError:
        return None


def schedule_workbook(openpyxl, rows, path, formula=False):
    """The schedule's rows as a workbook: numbers as numbers, texts as texts, an empty row after
    the first column; with `formula`, N of the first column as a formula of its value."""
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "柱表"
    for i, row in enumerate(rows):
        cells = [numeric(t) if i > 0 and numeric(t) is not None else t for t in row]
        sheet.append(cells)
        if i == 1:
            sheet.append([])
    if formula:
        column = rows[0].index("N") + 1
        sheet.cell(row=2, column=column).value = "=%s/2*2" % rows[1][column - 1]
    book.save(path)


def same_cells(csv_rows, read_rows, what):
    """Each cell of the CSV against the workbook's: a number the same double, a text the same."""
    failures = []
    for r, (want, got) in enumerate(zip(csv_rows, read_rows)):
        for c, text in enumerate(want):
            cell = got[c] if c < len(got) else None
            if cell is None:
                cell = ""
            value = numeric(text)
            if value is not None and not isinstance(cell, str):
                ok = float(cell) == value
            else:
                ok = str(cell) == text
            if not ok:
                failures.append("%s row %d column %d: %r in the CSV, %r read" % (what, r + 1, c + 1, text, cell))
    if len(csv_rows) != len(read_rows):
        failures.append("%s: %d rows in the CSV, %d read" % (what, len(csv_rows), len(read_rows)))
    return failures


def without_chinese(rows, header):
    if CHINESE_CHECK_COLUMN not in header:
        return rows
    i = header.index(CHINESE_CHECK_COLUMN)
    return [row[:i] + row[i + 1:] for row in rows]


def with_empty_row(sample, work):
    """The sample schedule with the empty row that schedule_workbook puts after the first column,
    so that the lines that messages name are the same in both."""
    lines = open(sample, encoding="utf-8").read().splitlines(keepends=True)
    path = os.path.join(work, "with-empty-row.csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.writelines(lines[:2] + ["\n"] + lines[2:])
    return path


def openpyxl_results(openpyxl, tool, args, sample, work):
    """The run's status and CSV, and the sheet and rows that openpyxl reads from its workbook."""
    want = run(tool, args + [sample])
    results = os.path.join(work, "results.xlsx")
    status, out, err = run(tool, args + ["-o", results, sample])
    failures = []
    if (status, out) != (want[0], ""):
        failures.append("%s -o results.xlsx: status %d, output %r, %r" % (args, status, out, err))
    sheet = openpyxl.load_workbook(results).active
    return want, sheet, [list(r) for r in sheet.iter_rows(values_only=True)], failures


def check_openpyxl(sample, code_sample, tool, work):
    try:
        import openpyxl
    except ImportError:
        print("no openpyxl: skipped")
        return SKIP
    failures = []
    rows = table(open(sample, encoding="utf-8").read())
    want = run(tool, ["--check", sample])

    made = os.path.join(work, "made.xlsx")
    schedule_workbook(openpyxl, rows, made)
    got = run(tool, ["--check", made])
    if got != run(tool, ["--check", with_empty_row(sample, work)]):
        failures.append("the openpyxl workbook gives %r, the CSV %r" % (got[:2], want[:2]))
    withFormula = os.path.join(work, "formula.xlsx")
    schedule_workbook(openpyxl, rows, withFormula, formula=True)
    status, out, err = run(tool, [withFormula])
    if status != 2 or "has no saved value" not in err:
        failures.append("a formula without a saved value gives status %d, %r" % (status, err))

    want, sheet, read, written = openpyxl_results(openpyxl, tool, ["--check"], sample, work)
    failures += written
    header = [c for c in read[0]]
    csv_rows = table(want[1])
    if sheet.freeze_panes != "A3":
        failures.append("frozen at %r, not below the units row" % sheet.freeze_panes)
    units = dict(zip(header, read[1]))
    for name, unit in (("N", "N"), ("M", "N·mm"), ("As", "mm²"), ("fc", "N/mm²")):
        if units.get(name) != unit:
            failures.append("the unit of %s is %r" % (name, units.get(name)))
    failures += same_cells(csv_rows, without_chinese([read[0]] + read[2:], header), "openpyxl")
    fault, check = header.index(FAULT_COLUMN), header.index(CHECK_COLUMN)
    for r, row in enumerate(read[2:], start=3):
        if row[fault]:
            fill = sheet.cell(row=r, column=fault + 1).fill.fgColor.rgb
            if fill != FAULT_FILL:
                failures.append("the fault of row %d is filled %r" % (r, fill))
        if row[check] and row[check] != PASSED:
            fill = sheet.cell(row=r, column=check + 1).fill.fgColor.rgb
            if fill != FAILED_CHECK_FILL:
                failures.append("the failed check of row %d is filled %r" % (r, fill))
        if row[header.index(CHINESE_CHECK_COLUMN)] is None and row[check]:
            failures.append("row %d has no Chinese check text" % r)
    for letter in ("A", "C"):
        if not sheet.column_dimensions[letter].width:
            failures.append("column %s has no width" % letter)

    want, sheet, read, written = openpyxl_results(openpyxl, tool, CODE_METHOD + ["--check"],
                                                  code_sample, work)
    failures += written + same_cells(table(want[1]), without_chinese([read[0]] + read[2:], read[0]),
                                     "openpyxl, --code 2010")
    return report(failures)


def soffice():
    return shutil.which("soffice") or shutil.which("libreoffice")


def convert(office, path, to, work, infilter=None):
    out = os.path.join(work, "converted")
    # Its own profile, so that a LibreOffice already open, or another test, is not in the way.
    profile = "file://" + os.path.join(work, "profile")
    reading = ["--infilter=" + infilter] if infilter else []
    subprocess.run([office, "-env:UserInstallation=" + profile, "--headless"] + reading +
                   ["--convert-to", to, "--outdir", out, path],
                   capture_output=True, check=True, timeout=120)
    return os.path.join(out, os.path.splitext(os.path.basename(path))[0] + "." + to.split(":")[0])


# How long LibreOffice may take to open its pipe, in tenths of a second.
LIBREOFFICE_START_TENTHS = 1200


def libreoffice_cells(uno, office, path, work):
    """The first worksheet's cells as LibreOffice headless holds them, through its own Python
    bridge: a number as its double (a converted file would show only 15 digits), a text as its
    text, an empty cell as ''."""
    from com.sun.star.connection import NoConnectException
    from com.sun.star.beans import PropertyValue
    pipe = "korvane-workbook-test-%d" % os.getpid()
    profile = "file://" + os.path.join(work, "uno-profile")
    office_process = subprocess.Popen([office, "-env:UserInstallation=" + profile, "--headless",
                                       "--norestore", "--accept=pipe,name=%s;urp;" % pipe],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(LIBREOFFICE_START_TENTHS):
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                time.sleep(0.1)
        else:
            raise RuntimeError("LibreOffice opened no pipe")
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                                   context)
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                (hidden,))
        sheet = document.Sheets.getByIndex(0)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.RangeAddress
        cells = sheet.getCellRangeByPosition(0, 0, end.EndColumn, end.EndRow).getDataArray()
        document.close(True)
        try:
            desktop.terminate()
        except Exception:  # the bridge goes down with the office
            pass
        return [list(row) for row in cells]
    finally:
        try:
            office_process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            office_process.kill()
            office_process.wait()


def libreoffice_results(uno, office, tool, args, sample, work):
    """The failures of the results workbook of a run as LibreOffice reads it: every cell of the
    run's CSV, a number the same double."""
    want = run(tool, args + [sample])
    results = os.path.join(work, "results.xlsx")
    run(tool, args + ["-o", results, sample])
    read = libreoffice_cells(uno, office, results, work)
    got = without_chinese([read[0]] + read[2:], read[0])
    return same_cells(table(want[1]), got, "LibreOffice %s" % args)


def check_libreoffice(sample, code_sample, tool, work):
    office = soffice()
    if not office:
        print("no LibreOffice: skipped")
        return SKIP
    try:
        import uno
    except ImportError:
        print("no LibreOffice Python bridge (python3-uno): skipped")
        return SKIP
    failures = libreoffice_results(uno, office, tool, ["--check"], sample, work)
    failures += libreoffice_results(uno, office, tool, CODE_METHOD + ["--check"], code_sample, work)

    # A schedule with a formula, calculated and saved by LibreOffice: made by openpyxl (numbers,
    # texts, an empty row, a formula that it leaves uncalculated), or from CSV without openpyxl.
    rows = table(open(sample, encoding="utf-8").read())
    try:
        import openpyxl
        source = os.path.join(work, "formula.xlsx")
        schedule_workbook(openpyxl, rows, source, formula=True)
        calculated = convert(office, source, "xlsx", work)
        want = run(tool, ["--check", with_empty_row(sample, work)])
    except ImportError:
        column = rows[0].index("N")
        rows[1][column] = "=%s/2*2" % rows[1][column]
        source = os.path.join(work, "formula.csv")
        with open(source, "w", encoding="utf-8", newline="") as f:
            csv.writer(f, lineterminator="\n").writerows(rows)
        calculated = convert(office, source, "xlsx", work, infilter="CSV:44,34,76,1")
        want = run(tool, ["--check", sample])
    got = run(tool, ["--check", calculated])
    if got[:2] != want[:2]:
        failures.append("the workbook LibreOffice calculated gives %r, the CSV %r" % (got, want[:2]))
    return report(failures)


def report(failures):
    for failure in failures[:40]:
        print(failure)
    return 1 if failures else 0


def main():
    mode, sample, code_sample, tool = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    checks = {"openpyxl": check_openpyxl, "libreoffice": check_libreoffice}
    work = tempfile.mkdtemp(prefix="korvane-workbook-test-")
    try:
        return checks[mode](sample, code_sample, tool, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
