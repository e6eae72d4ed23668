#!/usr/bin/env python3
"""Compares what each library of src/ includes with what its CMake target links.

A library links every library of ours whose headers its code includes, and no
other; it links one PUBLIC exactly when one of its own headers includes that
library's headers, so that a user of the library gets what the header needs.
Exits 1 with one line per mismatch.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Each library folder of ours and its target; an include of "folder/..." (or,
# for the pictures, of "pictures.h") means a use of that target.
TARGETS = {
    "src/core": "noctiva_core",
    "src/ephemeris": "noctiva_ephemeris",
    "src/platform": "noctiva_platform",
    "src/platform/codepage": "noctiva_codepage",
    "src/theme": "noctiva_theme",
    "src/notes": "noctiva_notes",
    "src/sync": "noctiva_sync",
    "src/search": "noctiva_search",
    "src/shell": "noctiva_shell",
    "src/shell/calendar": "noctiva_calendar",
    "src/print": "noctiva_print",
    "src/app": "noctiva_app",
    "src/app/report": "noctiva_report_panel",
    "src/app/daycell": "noctiva_daycell",
    "data": "noctiva_data",
}
# The descriptions folder holds two libraries: the Qt-free text and reader,
# and the window's pages over them.
DESCRIPTIONS_TEXT = {"PageText", "PageGuard", "PackageReader", "Packages", "Limits"}

LINK = re.compile(r"target_link_libraries\(\s*(\S+)(.*?)\)", re.S)


def target_of_include(path):
    if path == "pictures.h":
        return "noctiva_data"
    folder = pathlib.PurePosixPath(path).parent.as_posix()
    if folder == "descriptions":
        stem = pathlib.PurePosixPath(path).stem
        return "noctiva_descriptions_text" if stem in DESCRIPTIONS_TEXT else "noctiva_descriptions"
    return TARGETS.get("src/" + folder)


def declared_links():
    """target -> {dependency: 'PUBLIC'|'PRIVATE'} for our own dependencies."""
    links = {}
    for cmake in list((ROOT / "src").rglob("CMakeLists.txt")) + [ROOT / "data/CMakeLists.txt"]:
        text = re.sub(r"#[^\n]*", "", cmake.read_text())
        for target, body in LINK.findall(text):
            scope = "PUBLIC"
            for word in body.split():
                if word in ("PUBLIC", "PRIVATE", "INTERFACE"):
                    scope = word
                elif word.startswith("noctiva_"):
                    entry = links.setdefault(target, {})
                    if word in entry:
                        print(f"{cmake.relative_to(ROOT)}: {target} links {word} twice")
                        entry["__doubled"] = True
                    entry[word] = scope
    return links


def used(files, target):
    found = set()
    for f in files:
        for inc in re.findall(r'#include "([^"]+)"', f.read_text()):
            dep = target_of_include(inc)
            if dep and dep != target:
                found.add(dep)
    return found


def sources_of(target):
    if target.startswith("noctiva_descriptions"):
        folder = ROOT / "src/descriptions"
        text = target == "noctiva_descriptions_text"
        return [f for f in folder.iterdir() if f.suffix in (".h", ".cpp")
                and (f.stem in DESCRIPTIONS_TEXT) == text]
    folder = next(ROOT / k for k, v in TARGETS.items() if v == target)
    return [f for f in folder.iterdir() if f.suffix in (".h", ".cpp")]


def main():
    links = declared_links()
    faults = sum(1 for entry in links.values() if entry.pop("__doubled", False))
    for target in list(TARGETS.values()) + ["noctiva_descriptions_text", "noctiva_descriptions"]:
        if target not in links and target not in ("noctiva_core", "noctiva_codepage"):
            continue
        files = sources_of(target)
        need = used(files, target)
        public = used([f for f in files if f.suffix == ".h"], target)
        have = links.get(target, {})
        for dep in sorted(need - have.keys()):
            print(f"{target} includes {dep} but does not link it")
            faults += 1
        for dep in sorted(have.keys() - need):
            print(f"{target} links {dep} but includes none of it")
            faults += 1
        for dep in sorted(need & have.keys()):
            want = "PUBLIC" if dep in public else "PRIVATE"
            if have[dep] != want:
                print(f"{target} links {dep} {have[dep]}, its headers ask {want}")
                faults += 1
    if faults:
        print(f"{faults} link(s) do not match the includes")
        return 1
    print("every library links what it includes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
