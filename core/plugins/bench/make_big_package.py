#!/usr/bin/env python3
"""Writes a plug-in package of about 50 MB in 2,000 files for the install
benchmark: make_big_package.py <module file> <package>."""
import random
import sys
import zipfile

module_path, package = sys.argv[1], sys.argv[2]
random.seed(4)
with zipfile.ZipFile(package, 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    z.write(module_path, 'big/addon64.so')
    for i in range(1999):
        # Incompressible, so the package itself is about 50 MB.
        z.writestr('big/data/%02d/file%04d.bin' % (i % 40, i), random.randbytes(25 * 1024))
