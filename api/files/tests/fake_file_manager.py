#!/usr/bin/python3
"""A stand-in file manager on the session bus for the properties test.

    fake_file_manager.py RECORD_FILE READY_FILE

Owns org.freedesktop.FileManager1, appends every URI that
ShowItemProperties receives to RECORD_FILE (one a line) and writes
READY_FILE once the name is owned.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.FileManager1"


class FileManager(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, "/org/freedesktop/FileManager1")
        self.record = record

    @dbus.service.method(NAME, in_signature="ass", out_signature="")
    def ShowItemProperties(self, uris, startup_id):
        with open(self.record, "a", encoding="utf-8") as out:
            for uri in uris:
                out.write(uri + "\n")


def main():
    record, ready = sys.argv[1], sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = dbus.service.BusName(NAME, bus)
    manager = FileManager(bus, record)
    with open(ready, "w", encoding="utf-8") as out:
        out.write("ready\n")
    GLib.MainLoop().run()
    del keep, manager


if __name__ == "__main__":
    main()
