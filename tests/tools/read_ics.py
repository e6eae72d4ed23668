#!/usr/bin/env python3
"""Reads an iCalendar file with python3-icalendar and prints its events as
JSON: [{"uid": ..., "summary": ..., "description": ... or null}, ...].
Exit status 3 when the module is missing, 1 when the file does not parse."""

import json
import sys

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed", file=sys.stderr)
    sys.exit(3)


def text(component, name):
    value = component.get(name)
    return None if value is None else str(value)


def main(path):
    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    events = [
        {
            "uid": text(event, "UID"),
            "summary": text(event, "SUMMARY"),
            "description": text(event, "DESCRIPTION"),
        }
        for event in calendar.walk("VEVENT")
    ]
    json.dump(events, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
