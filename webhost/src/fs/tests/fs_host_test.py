#!/usr/bin/env python3
"""Checks of the fs binding that need the host's own view of the files.

facts WEBHOST PAGES: a fresh folder is described by stat(1) and ls -f in
oracle.js; the fs_host_facts page compares the binding with it and leaves
writes at 2^31 + 5 and 3e9 in sparse files and an ownership change, which
are read back here.

differential WEBHOST NODE PAGES: fs_differential.js runs in the web host and
in the reference node over the same kind of folder; their outputs must agree
line by line after normalisation, but for the intended differences below.
"""
import json
import os
import subprocess
import sys
import tempfile

# Intended differences between the two runs, by line key:
ALLOWED = {
    # The host's stats leave blksize and blocks undefined.
    'stat.blksize', 'stat.blocks',
    # A path holding U+0000 is refused here; the reference acts on the part
    # before it.
    'nul path',
    # This host's path messages name the two paths dst and src.
    'rename one argument',
    # The bootstrap greets on the console before the page runs.
    'Initializing Corvane...',
}


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, **kwargs)


def page_output(webhost, url):
    result = run([webhost, '--type=renderer', '--url=' + url, '--timeout-ms=20000'])
    if result.returncode != 0:
        print(result.stdout + result.stderr)
        print('not ok - web host exit code %d' % result.returncode)
    return result


def facts(webhost, pages):
    failed = 0
    with tempfile.TemporaryDirectory(prefix='webhost-fs-') as work:
        folder = os.path.join(work, 'files')
        os.mkdir(folder)
        with open(os.path.join(folder, 'file'), 'w') as f:
            f.write('twelve bytes')
        os.mkdir(os.path.join(folder, 'dir'))
        os.symlink('file', os.path.join(folder, 'link'))
        os.link(os.path.join(folder, 'file'), os.path.join(folder, 'hardlink'))
        os.mkfifo(os.path.join(folder, 'fifo'))
        open(os.path.join(folder, 'owned'), 'w').close()
        os.utime(os.path.join(folder, 'dir'), ns=(1500000000999999999, 1500000000999999999))
        for index in range(40):
            open(os.path.join(folder, 'entry%02d' % index), 'w').close()
        stat = {}
        for name in ['file', 'dir', 'link', 'hardlink', 'fifo']:
            out = run(['stat', '-c', '%f %s %h %u %g %.9X %.9Y %.9Z %i %d', os.path.join(folder, name)])
            stat[name] = out.stdout.strip()
        listing = [n for n in run(['ls', '-f', folder]).stdout.split('\n') if n and n not in ('.', '..')]
        oracle = {'dir': folder, 'stat': stat, 'ls': listing, 'root': os.geteuid() == 0}
        with open(os.path.join(work, 'oracle.js'), 'w') as f:
            f.write('var oracle = %s;\n' % json.dumps(oracle))
        for name in ['harness.js', 'fs_host_facts.js']:
            with open(os.path.join(pages, name)) as src, open(os.path.join(work, name), 'w') as dst:
                dst.write(src.read())
        with open(os.path.join(work, 'page.html'), 'w') as f:
            f.write('<script src="harness.js"></script><script src="oracle.js"></script>'
                    '<script src="fs_host_facts.js"></script>\n')
        result = page_output(webhost, 'file://' + os.path.join(work, 'page.html'))
        print(result.stdout, end='')
        failed += result.returncode != 0 or 'not ok' in result.stdout
        failed += 'ok - asynchronous checks finished' not in result.stdout
        for name in ['sparse-sync', 'sparse-async']:
            with open(os.path.join(folder, name), 'rb') as f:
                for position, text in [(3000000000, b'far'), (2147483653, b'mid')]:
                    f.seek(position)
                    got = f.read(3)
                    ok = got == text
                    failed += not ok
                    print('%s - %s holds %r at byte %d (%r)' % ('ok' if ok else 'not ok', name, text, position, got))
            size = os.path.getsize(os.path.join(folder, name))
            ok = size == 3000000003
            failed += not ok
            print('%s - %s is %d bytes long' % ('ok' if ok else 'not ok', name, size))
        if os.geteuid() == 0:
            st = os.stat(os.path.join(folder, 'owned'))
            ok = (st.st_uid, st.st_gid) == (1000, 1000)
            failed += not ok
            print('%s - chown gave %d:%d' % ('ok' if ok else 'not ok', st.st_uid, st.st_gid))
    return failed


def normalised(output):
    lines = {}
    for line in output.splitlines():
        key, _, value = line.partition(': ')
        lines[key] = value
    return lines


def differential(webhost, node, pages):
    failed = 0
    outputs = []
    for runner in ['webhost', 'node']:
        with tempfile.TemporaryDirectory(prefix='webhost-fs-diff-') as work:
            folder = os.path.join(work, 'files')
            os.mkdir(folder)
            script = os.path.join(work, 'fs_differential.js')
            with open(os.path.join(pages, 'fs_differential.js')) as src, open(script, 'w') as dst:
                dst.write('var dir = %s;\n' % json.dumps(folder) + src.read())
            if runner == 'webhost':
                result = page_output(webhost, 'file://' + script)
            else:
                result = run([node, script])
            if result.returncode != 0 or not result.stdout:
                print(result.stdout + result.stderr)
                print('not ok - %s ran the differential page' % runner)
                failed += 1
            outputs.append(normalised(result.stdout))
    ours, reference = outputs
    for key in sorted(set(ours) | set(reference)):
        if any(key == allowed or key.startswith(allowed + ' ') for allowed in ALLOWED):
            continue
        same = ours.get(key) == reference.get(key)
        failed += not same
        print('%s - %s%s' % ('ok' if same else 'not ok', key,
                             '' if same else ' (host %r, reference %r)' % (ours.get(key), reference.get(key))))
    return failed


def main():
    mode, webhost = sys.argv[1], sys.argv[2]
    if mode == 'facts':
        failed = facts(webhost, sys.argv[3])
    else:
        failed = differential(webhost, sys.argv[3], sys.argv[4])
    print('%s' % ('FAILED' if failed else 'passed'))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
