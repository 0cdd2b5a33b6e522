#!/usr/bin/env python3
"""Applies the runtime's changes (natives_changes.CHANGES) to dumped library
module texts.

Each changed module gets its "// MODIFIED: ..." first line, then its
changes in order:
  Replace(anchor, replacement)   the anchor must occur exactly once;
  ReplaceAll(anchor, replacement) the anchor must occur exactly once (a
                                  check that it is the expected module);
                                  the whole text becomes the replacement;
  IndexedAccess(start, end, name, writes, reads)
      between the start anchor and the first end anchor after it (each
      occurring exactly once; end '' means the end of the text), statements
      `name[i] = v;` become `name.setAt(i, v);` and reads `name[i]` become
      `name.getAt(i)`; exactly `writes` and `reads` of them must be found.
Any mismatch ends with a message naming the module and anchor and exit
status 1, so a changed release fails the build instead of shipping a half
transformed module.

usage: transform_natives.py DUMP_DIR OUT_DIR
Writes OUT_DIR/<id>.js for every changed module.
"""
import os
import re
import sys

from natives_changes import CHANGES, IndexedAccess, Replace, ReplaceAll


class TransformError(Exception):
    pass


def find_once(text, anchor, module):
    count = text.count(anchor)
    if count != 1:
        raise TransformError('%s: anchor found %d times, expected once:\n%s' % (module, count, anchor))
    return text.index(anchor)


def rewrite_indexed(region, name, module, writes, reads):
    target = re.escape(name)
    write_pattern = re.compile(r'^(\s*)%s\[([^\]\n]+)\] = ([^;\n]+);$' % target, re.M)
    region, write_count = write_pattern.subn(r'\1%s.setAt(\2, \3);' % name, region)
    read_pattern = re.compile(r'(?<![\w.$])%s\[([^\]\n]+)\]' % target)
    region, read_count = read_pattern.subn(r'%s.getAt(\1)' % name, region)
    if (write_count, read_count) != (writes, reads):
        raise TransformError('%s: %s[...] gave %d writes and %d reads, expected %d and %d'
                             % (module, name, write_count, read_count, writes, reads))
    return region


def apply_change(text, change, module):
    if isinstance(change, Replace):
        at = find_once(text, change.anchor, module)
        return text[:at] + change.replacement + text[at + len(change.anchor):]
    if isinstance(change, ReplaceAll):
        find_once(text, change.anchor, module)
        return change.replacement
    if isinstance(change, IndexedAccess):
        start = find_once(text, change.start, module)
        if change.end:
            find_once(text, change.end, module)
            end = text.find(change.end, start)
            if end < 0:
                raise TransformError('%s: end anchor before start anchor:\n%s' % (module, change.end))
        else:
            end = len(text)
        region = rewrite_indexed(text[start:end], change.name, module, change.writes, change.reads)
        return text[:start] + region + text[end:]
    raise TransformError('%s: unknown change %r' % (module, change))


def transform(module, text, header, changes):
    for change in changes:
        text = apply_change(text, change, module)
    return '// MODIFIED: %s\n%s' % (header, text)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: transform_natives.py DUMP_DIR OUT_DIR\n')
        return 2
    dump_dir, out_dir = argv[1:]
    try:
        for module, (header, changes) in CHANGES.items():
            with open(os.path.join(dump_dir, module + '.js'), encoding='latin-1', newline='') as stream:
                text = stream.read()
            result = transform(module, text, header, changes)
            path = os.path.join(out_dir, module + '.js')
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='latin-1', newline='') as stream:
                stream.write(result)
    except (TransformError, OSError) as error:
        sys.stderr.write('transform_natives: %s\n' % error)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
