#!/usr/bin/env python3
"""Writes the plug-in packages the package tests install.

usage: make_packages.py <module file> <output folder>

Each package holds a plug-in folder with the given module; the hostile ones
add what an installation must refuse. Python's zipfile keeps names exactly
as given, which the zip command would not.
"""
import os
import struct
import sys
import zipfile

module_path, out = sys.argv[1], sys.argv[2]
with open(module_path, 'rb') as f:
    module = f.read()


def info(name, mode):
    entry = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
    entry.create_system = 3
    entry.external_attr = mode << 16
    return entry


def package(file_name, extra=(), plugin='hostile', with_module=True):
    path = os.path.join(out, file_name)
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr(info(plugin + '/', 0o40755), b'')
        if with_module:
            z.writestr(info(plugin + '/addon64.so', 0o100755), module)
        for name, mode, data in extra:
            z.writestr(info(name, mode), data)
    return path


FILE = 0o100644
package('dotdot.HLV', [('../../x', FILE, b'x')])
package('inner-dotdot.HLV', [('hostile/../../x', FILE, b'x')])
package('absolute.HLV', [('/tmp/hlv-absolute-x', FILE, b'x')])
package('drive.HLV', [('C:/x', FILE, b'x')])
package('backslash.HLV', [('..\\x', FILE, b'x')])
package('empty-part.HLV', [('hostile//x', FILE, b'x')])
package('dot-part.HLV', [('hostile/./x', FILE, b'x')])
package('symlink.HLV', [('hostile/link', 0o120777, b'/etc/passwd')])
package('dotdot-name.HLV', plugin='...swap')
package('swap-name.HLV', plugin='Other.SWAP')
package('staging-name.HLV', plugin='.swap')
package('unpack-name.HLV', plugin='.temp')
package('no-module.HLV', with_module=False)

# A whole package cut in the middle of its data.
whole = package('whole.HLV')
with open(whole, 'rb') as f:
    data = f.read()
with open(os.path.join(out, 'truncated.HLV'), 'wb') as f:
    f.write(data[:len(data) // 2])
os.remove(whole)

# A bomb: one entry that declares 3 GiB uncompressed.
bomb = package('bomb.HLV', [('hostile/zeros', FILE, b'\0' * 1024)])
with open(bomb, 'rb') as f:
    data = bytearray(f.read())
at = data.find(b'hostile/zeros')
while at >= 0:
    header = data.rfind(b'PK\x01\x02', 0, at)
    local = data.rfind(b'PK\x03\x04', 0, at)
    if header >= 0 and at - header == 46:
        struct.pack_into('<I', data, header + 24, 3 << 30)
    elif local >= 0 and at - local == 30:
        struct.pack_into('<I', data, local + 22, 3 << 30)
    at = data.find(b'hostile/zeros', at + 1)
with open(bomb, 'wb') as f:
    f.write(data)

# Modes as a careless packer stores them: everything writable by all,
# the module setuid; and empty files, deflated and stored.
path = os.path.join(out, 'modes.HLV')
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(info('modes/', 0o40777), b'')
    z.writestr(info('modes/addon64.so', 0o104777), module)
    z.writestr(info('modes/data.txt', 0o100666), b'data')
    z.writestr(info('modes/sub/', 0o41777), b'')
    z.writestr(info('modes/sub/empty', 0o100666), b'')
    z.writestr(info('modes/stored-empty', 0o100666), b'', compress_type=zipfile.ZIP_STORED)
