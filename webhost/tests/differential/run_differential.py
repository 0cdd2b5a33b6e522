#!/usr/bin/env python3
"""Runs one differential script under the reference node and as a web host
page, and compares the JSON lines they print.

usage: run_differential.py NODE WEBHOST SCRIPT

Both runs start in the script's folder. The bootstrap's greeting line is
dropped from the page's output; cases of the allow-list below are left out
of the comparison on both sides. Exit status 1 with both outputs' differing
lines when anything else differs or either run fails.
"""
import json
import os
import subprocess
import sys

GREETING = 'Initializing Corvane...'

# Intended differences: (script, case) -> why the two runtimes differ.
ALLOW = {
    # Native functions of the page report failures as plain errors holding
    # only their message: no TypeError, no code, errno, syscall or path.
    ('buffer.js', 'hex odd'): 'native failures are plain errors',
    ('buffer.js', 'encodings round trip'): 'native failures are plain errors (odd hex)',
    ('fs.js', 'error fields'): 'native failures carry only their message',
    ('fs.js', 'stat without path'): 'native failures are plain errors',
    # Inspecting a promise needs the engine's debug context, which pages
    # do not have (vm.runInDebugContext answers null).
    ('util.js', 'inspect promise'): 'no debug context in pages',
    # File times keep whole milliseconds; the reference drops them.
    ('fs.js', 'utimes'): 'file times keep milliseconds',
    # Invalid UTF-8 is decoded by the page engine's own conversion, which
    # replaces a cut sequence with one character where the reference gives
    # one per byte.
    ('string_decoder.js', 'utf8 incomplete at end'): 'the engine decodes invalid UTF-8',
}


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            universal_newlines=True, timeout=60)
    return result.returncode, result.stdout, result.stderr


def cases(script, output):
    """[(case, line)] of the output, the allowed cases left out."""
    found = []
    for line in output.splitlines():
        if line == GREETING:
            continue
        try:
            name = json.loads(line)[0]
        except (ValueError, IndexError, KeyError, TypeError):
            name = None
        if (script, name) in ALLOW:
            continue
        found.append((name, line))
    return found


def main(argv):
    if len(argv) != 4:
        sys.stderr.write('usage: run_differential.py NODE WEBHOST SCRIPT\n')
        return 2
    node, webhost, script = argv[1:]
    script = os.path.abspath(script)
    folder, name = os.path.split(script)
    reference = run([node, script], folder)
    page = run([webhost, '--type=renderer', '--url=file://' + script, '--timeout-ms=20000'], folder)
    problems = []
    for label, (code, _, err) in (('node', reference), ('webhost', page)):
        if code != 0:
            problems.append('%s exited with %d:\n%s' % (label, code, err))
    expected = cases(name, reference[1])
    actual = cases(name, page[1])
    if not expected:
        problems.append('node printed no cases')
    for index in range(max(len(expected), len(actual))):
        want = expected[index][1] if index < len(expected) else '<nothing>'
        got = actual[index][1] if index < len(actual) else '<nothing>'
        if want != got:
            problems.append('node:    %s\nwebhost: %s' % (want, got))
    print('%s: %d cases compared' % (name, len(expected)))
    if problems:
        print('\n'.join(problems))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
