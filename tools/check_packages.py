#!/usr/bin/env python3
"""Check the description package sources and the about page template.

A developer tool, not used by the build. For every folder under
data/packages/ (each folder is one package, zipped into "<folder>.mpk"):

- exactly the 53 pages md_01..md_30, z_01..z_12, f_00..f_04, q_01..q_04,
  vn_01 and vn_02 (".htm"), nothing missing and nothing else;
- each page decodes as windows-1251 (strict: no byte outside the code page)
  and has CR LF line ends only (no bare LF or CR);
- each page is a fragment (no <html>/<body>) with a bold heading and one to
  three paragraphs, whose markup carries style="font-size: 8pt" and
  <font size="2"> so that the font-size menu rewrites it, and whose visible
  text has no "8pt" or ' size="2"' that the rewriting would touch;
- the visible text (tags stripped, entities decoded, spaces collapsed) is
  300 to 1200 characters long;
- no two pages of a package have the same heading or the same text.

And data/aboutpage.html: windows-1251, CR LF, a whole document (<html> to
</html>), the version placeholder exactly once, the licence line.

Usage: tools/check_packages.py [DATA_FOLDER]   (default: data/ beside tools/)
Exit status 0 when everything passes, 1 otherwise; each problem is a line.
"""
import html
import pathlib
import re
import sys

NAMES = (
    [f"md_{i:02d}" for i in range(1, 31)]
    + [f"z_{i:02d}" for i in range(1, 13)]
    + [f"f_{i:02d}" for i in range(0, 5)]
    + [f"q_{i:02d}" for i in range(1, 5)]
    + ["vn_01", "vn_02"]
)
MIN_TEXT, MAX_TEXT = 300, 1200


def decode(path, problems):
    raw = path.read_bytes()
    try:
        text = raw.decode("cp1251", errors="strict")
    except UnicodeDecodeError as e:
        problems.append(f"{path}: not windows-1251 ({e})")
        return None
    try:
        if not raw.isascii() and raw.decode("utf-8"):
            problems.append(f"{path}: looks like UTF-8, not windows-1251")
    except UnicodeDecodeError:
        pass
    if re.search(rb"\r(?!\n)|(?<!\r)\n", raw):
        problems.append(f"{path}: line ends are not all CR LF")
    return text


def visible(text):
    plain = html.unescape(re.sub(r"<[^>]*>", " ", text))
    return re.sub(r"\s+", " ", plain).strip()


def check_page(path, problems):
    text = decode(path, problems)
    if text is None:
        return None
    where = str(path)
    low = text.lower()
    if "<html" in low or "<body" in low:
        problems.append(f"{where}: a page must be a fragment, not a document")
    if 'style="font-size: 8pt"' not in text or '<font size="2"' not in text:
        problems.append(f"{where}: missing the rewritable font sizes")
    heading = re.match(r'<p [^>]*><b><font [^>]*>([^<]+)</font></b></p>', text)
    if not heading:
        problems.append(f"{where}: does not start with a bold heading")
    paras = len(re.findall(r"<p ", text)) - 1
    if not 1 <= paras <= 3:
        problems.append(f"{where}: {paras} paragraphs, expected 1 to 3")
    body = visible(text)
    if "8pt" in body or 'size="2"' in body:
        problems.append(f"{where}: the visible text holds what the font rewriting changes")
    if not MIN_TEXT <= len(body) <= MAX_TEXT:
        problems.append(f"{where}: text is {len(body)} characters, expected {MIN_TEXT}-{MAX_TEXT}")
    return (heading.group(1) if heading else None), body


def check_package(folder, problems):
    present = {p.name for p in folder.iterdir()}
    wanted = {n + ".htm" for n in NAMES}
    for missing in sorted(wanted - present):
        problems.append(f"{folder}: missing {missing}")
    for extra in sorted(present - wanted):
        problems.append(f"{folder}: unexpected file {extra}")
    headings, bodies = {}, {}
    for name in sorted(wanted & present):
        got = check_page(folder / name, problems)
        if not got:
            continue
        heading, body = got
        if heading in headings:
            problems.append(f"{folder}: {name} has the same heading as {headings[heading]}")
        if body in bodies:
            problems.append(f"{folder}: {name} has the same text as {bodies[body]}")
        headings.setdefault(heading, name)
        bodies.setdefault(body, name)
    return len(wanted & present)


def check_about(path, problems):
    if not path.exists():
        problems.append(f"{path}: missing")
        return
    text = decode(path, problems)
    if text is None:
        return
    low = text.lower()
    if not (low.lstrip().startswith("<html") and low.rstrip().endswith("</html>")):
        problems.append(f"{path}: not a whole HTML document")
    if text.count("X.X.XX") != 1:
        problems.append(f"{path}: the version placeholder occurs {text.count('X.X.XX')} times, expected once")
    if "лицензии" not in text:
        problems.append(f"{path}: no licence line")


def main():
    data = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "data"
    problems = []
    folders = sorted(p for p in (data / "packages").iterdir() if p.is_dir()) if (data / "packages").is_dir() else []
    if not folders:
        problems.append(f"{data / 'packages'}: no package folders")
    for folder in folders:
        count = check_package(folder, problems)
        print(f"{folder.name}: {count} of {len(NAMES)} pages")
    check_about(data / "aboutpage.html", problems)
    for p in problems:
        print(p)
    print("ok" if not problems else f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
