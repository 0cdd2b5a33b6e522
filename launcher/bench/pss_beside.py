#!/usr/bin/python3
"""pss_beside.py PID OTHER_PID

Prints the PSS of process PID in kB as it would be on a machine where only
OTHER_PID runs beside it: a page of a file (a library, a font, a cache) that
both processes map counts half, every other page of a file whole, and the
rest (anonymous memory, shared memory segments) as the kernel counts it.

The kernel's PSS splits a file's page among every process on the machine
that maps it, so the same program reads 10-15 MB more or less as other
toolkit programs come and go; this count depends on the two processes only.
Needs the page frame numbers of /proc/PID/pagemap (root); prints -1 and
exits 1 without them or when either process is gone.
"""
import os
import re
import struct
import sys

PAGE = os.sysconf("SC_PAGE_SIZE")
PRESENT = 1 << 63
FRAME = (1 << 55) - 1
MAPPING = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \S+\s*(.*)$")


def mappings(pid):
    """(start, end, name, kernel's Pss in kB) of each mapping of pid."""
    found = []
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            header = MAPPING.match(line)
            if header:
                found.append([int(header.group(1), 16), int(header.group(2), 16), header.group(3).strip(), 0])
            elif line.startswith("Pss:") and found:
                found[-1][3] = int(line.split()[1])
    return found


def is_file(name):
    return (name.startswith("/") and not name.startswith(("/SYSV", "/dev/shm/", "/memfd:"))
            and not name.endswith("(deleted)"))


def frames(pid, start, end):
    """The page frame numbers of the pages of [start, end) that are in memory."""
    with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
        pagemap.seek(start // PAGE * 8)
        entries = pagemap.read((end - start) // PAGE * 8)
    return [entry & FRAME for (entry,) in struct.iter_unpack("<Q", entries) if entry & PRESENT]


def main(pid, other):
    others = set()
    for start, end, name, _ in mappings(other):
        if is_file(name):
            others.update(frames(other, start, end))
    halves = 0
    kb = 0.0
    seen_frame = False
    for start, end, name, pss in mappings(pid):
        if not is_file(name):
            kb += pss
            continue
        for frame in frames(pid, start, end):
            seen_frame = seen_frame or frame != 0
            if frame in others:
                halves += 1
            else:
                kb += PAGE / 1024
    if not seen_frame:
        print(-1)
        return 1
    print(round(kb + halves * PAGE / 2048))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or not sys.argv[1].isdigit() or not sys.argv[2].isdigit():
        sys.exit("usage: pss_beside.py PID OTHER_PID")
    try:
        sys.exit(main(sys.argv[1], sys.argv[2]))
    except OSError as error:  # a process that ended, or no access to its pages
        print(-1)
        sys.exit(f"pss_beside.py: {error}")
