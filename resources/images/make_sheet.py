#!/usr/bin/env python3
"""Lays every picture of the table out on one sheet for a person to look at.

    make_sheet.py PROGRAM_FOLDER SHEET.png

Each picture stands on a checkerboard (so its alpha shows) under its path in
the program folder. Pictures up to 64 pixels are shown twice their size with
square pixels, larger ones at their own size.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_images import TABLE  # noqa: E402

SMALL = 64


def _montage(folder, entries, zoom, geometry, columns, out):
    command = ["montage", "-filter", "point", "-pointsize", "11", "-fill", "#e8ecf4",
               "-background", "#20283a", "-texture", "pattern:checkerboard"]
    for entry in entries:
        head, name = os.path.split(entry.path)
        command += ["-label", f"{head}/\n{name}", os.path.join(folder, entry.path) + zoom]
    command += ["-geometry", geometry, "-tile", f"{columns}x", out]
    subprocess.run(command, check=True)


def main(folder, sheet):
    small = [entry for entry in TABLE if max(entry.size) <= SMALL]
    large = [entry for entry in TABLE if max(entry.size) > SMALL]
    with tempfile.TemporaryDirectory() as scratch:
        parts = [os.path.join(scratch, "small.png"), os.path.join(scratch, "large.png")]
        _montage(folder, small, "[200%]", "150x150>+8+8", 16, parts[0])
        _montage(folder, large, "", "430x430>+10+10", 6, parts[1])
        subprocess.run(["convert", "-background", "#20283a", *parts, "-append", "+repage", sheet], check=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
