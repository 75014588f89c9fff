#!/usr/bin/env python3
"""A copy of a sheet with a script added at the end of its body, for a measuring script to read
the page as the browser lays it out; the sheet itself has no script.

  with-script.py SHEET COPY SCRIPT
"""
import sys

sheet, copy, script = sys.argv[1:4]
text = open(sheet, encoding="utf-8").read()
open(copy, "w", encoding="utf-8").write(text.replace("</body>", f"<script>{script}</script></body>"))
