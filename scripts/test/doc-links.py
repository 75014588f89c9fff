#!/usr/bin/env python3
"""Checks that every link and picture of the README and of docs/ resolves: the file it names must
exist in the repository, and a #part must be a heading of that file. Links to other sites are not
fetched. Prints each broken link with its file and line, and ends with status 1 when there is one.

Usage: scripts/test/doc-links.py [FILE.md ...]   (default: README.md and docs/*.md)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
# [text](target) and ![text](target); the target ends at a blank or the closing parenthesis.
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
FENCE = re.compile(r"^\s*(```|~~~)")


def anchors(path):
    """The #parts that the headings of a Markdown file give, as GitHub makes them."""
    found, seen, fenced = set(), {}, False
    for line in path.read_text(encoding="utf-8").splitlines():
        if FENCE.match(line):
            fenced = not fenced
        if fenced or not line.startswith("#"):
            continue
        text = line.lstrip("#").strip().lower()
        text = re.sub(r"[`*_]", "", text)
        slug = re.sub(r"[^\w\- ]", "", text).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else f"{slug}-{count}")
    return found


def broken_links(path):
    fenced = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
        if fenced:
            continue
        for target in LINK.findall(line):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):  # http:, mailto: and the like
                continue
            name, _, part = target.partition("#")
            file = (path.parent / name).resolve() if name else path
            if not file.exists():
                yield number, target, "no such file"
            elif ROOT not in file.parents and file != ROOT:
                yield number, target, "outside the repository"
            elif part and file.suffix == ".md" and part not in anchors(file):
                yield number, target, f"no heading #{part} in {file.relative_to(ROOT)}"


def main(arguments):
    files = [pathlib.Path(a).resolve() for a in arguments] or \
        [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
    bad = 0
    for path in files:
        for number, target, reason in broken_links(path):
            print(f"{path.relative_to(ROOT)}:{number}: {target}: {reason}", file=sys.stderr)
            bad += 1
    print(f"doc-links: {len(files)} files, {bad} broken links")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
