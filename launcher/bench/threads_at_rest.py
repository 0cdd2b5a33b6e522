#!/usr/bin/env python3
"""threads_at_rest.py SECONDS PID: what the threads of process PID do over
SECONDS, from the scheduler's own counts (/proc/PID/task/*/schedstat:
nanoseconds on a core, and the times the thread was put on a core, one for
each wake-up of a sleeping thread). Clock ticks would be too coarse: one tick
over 20 s is already 0.05 % of a core.

Prints "NS WAKEUPS" of the whole process on the first line, then one line
"NAME TID WAKEUPS NS" for each thread that woke, most wake-ups first. A
thread that ends in between is left out; one that starts
in between counts from 0."""
import os
import sys
import time


def look(pid):
    """{tid: (name, ns, wakeups)} of every thread of pid still there."""
    threads = {}
    folder = f"/proc/{pid}/task"
    for tid in os.listdir(folder):
        try:
            with open(f"{folder}/{tid}/schedstat") as stat:
                ns, _, wakeups = (int(field) for field in stat.read().split()[:3])
            with open(f"{folder}/{tid}/comm") as comm:
                name = comm.read().strip().replace(" ", "_")
        except (OSError, ValueError):
            continue  # ended between the listing and the read
        threads[tid] = (name, ns, wakeups)
    return threads


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit() or not sys.argv[2].isdigit():
        sys.exit("usage: threads_at_rest.py SECONDS PID")
    seconds, pid = int(sys.argv[1]), sys.argv[2]
    before = look(pid)
    time.sleep(seconds)
    after = look(pid)
    rows = []
    for tid, (name, ns, wakeups) in after.items():
        _, ns0, wakeups0 = before.get(tid, (name, 0, 0))
        rows.append((wakeups - wakeups0, ns - ns0, name, tid))
    print(sum(row[1] for row in rows), sum(row[0] for row in rows))
    for wakeups, ns, name, tid in sorted(rows, reverse=True):
        if wakeups or ns:
            print(name, tid, wakeups, ns)


main()
