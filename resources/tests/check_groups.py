"""Runs one named group of an asset test script and reports its faults.

Each group is a function that returns the faults it found, one line each;
the process exits 1 when there is any, so CTest counts the group failed.
"""
import sys


def run_group(groups, name, *arguments):
    if name not in groups:
        raise SystemExit(f"unknown group {name!r}; the groups are {', '.join(groups)}")
    faults = groups[name](*arguments)
    for fault in faults:
        print(fault)
    print(f"{name}: {'FAILED' if faults else 'passed'}")
    sys.exit(1 if faults else 0)
