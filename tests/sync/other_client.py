#!/usr/bin/python3
"""Another program on the same collection, through python3-caldav.

other_client.py URL USER PASSWORD write-journal UID YYYYMMDD TEXT
other_client.py URL USER PASSWORD set-text UID TEXT
other_client.py URL USER PASSWORD text UID       (prints the DESCRIPTION)
other_client.py URL USER PASSWORD uids           (prints every UID, one a line)
"""
import datetime
import sys

import caldav
import icalendar


def main():
    url, user, password, command, *args = sys.argv[1:]
    client = caldav.DAVClient(url=url, username=user, password=password)
    calendar = caldav.Calendar(client=client, url=url)
    if command == "write-journal":
        uid, date, text = args
        cal = icalendar.Calendar()
        cal.add("prodid", "-//Another diary//EN")
        cal.add("version", "2.0")
        journal = icalendar.Journal()
        journal.add("uid", uid)
        journal.add("dtstamp", icalendar.vDatetime.from_ical("20260101T000000Z"))
        journal.add("dtstart", datetime.date(int(date[:4]), int(date[4:6]), int(date[6:])))
        journal.add("summary", text.splitlines()[0])
        journal.add("description", text)
        cal.add_component(journal)
        calendar.save_journal(cal.to_ical().decode())
    elif command in ("set-text", "text"):
        uid = args[0]
        obj = next(o for o in calendar.objects(load_objects=True)
                   if uid in [str(c.get("uid")) for c in icalendar.Calendar.from_ical(o.data).walk()])
        cal = icalendar.Calendar.from_ical(obj.data)
        comp = next(c for c in cal.walk() if str(c.get("uid")) == uid)
        if command == "text":
            sys.stdout.write(str(comp.get("description")))
            return
        comp["description"] = args[1]
        obj.data = cal.to_ical().decode()
        obj.save()
    elif command == "uids":
        for o in calendar.objects(load_objects=True):
            for c in icalendar.Calendar.from_ical(o.data).walk():
                if c.get("uid"):
                    print(c.get("uid"))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
