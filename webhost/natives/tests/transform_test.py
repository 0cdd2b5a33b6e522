#!/usr/bin/env python3
"""transform_natives.py on copies of the dumped texts: the release as
dumped transforms; a missing, repeated or drifted anchor fails with a
message naming the module, and writes nothing for it.

usage: transform_test.py DUMP_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TRANSFORM = os.path.join(HERE, '..', 'transform_natives.py')
DUMP_DIR = None


class TransformTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='transform-test-')
        self.dump = os.path.join(self.work, 'dump')
        self.out = os.path.join(self.work, 'out')
        shutil.copytree(DUMP_DIR, self.dump)

    def tearDown(self):
        shutil.rmtree(self.work)

    def edit(self, module, old, new):
        path = os.path.join(self.dump, module + '.js')
        with open(path, encoding='latin-1', newline='') as stream:
            text = stream.read()
        self.assertIn(old, text)
        with open(path, 'w', encoding='latin-1', newline='') as stream:
            stream.write(text.replace(old, new, 1))

    def run_transform(self):
        return subprocess.run([sys.executable, "-B", TRANSFORM, self.dump, self.out],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True)

    def assert_fails(self, module, words):
        result = self.run_transform()
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(module + ':', result.stderr)
        self.assertIn(words, result.stderr)

    def test_the_release_transforms(self):
        result = self.run_transform()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(self.out)),
                         ['buffer.js', 'fs.js', 'module.js', 'timers.js', 'util.js'])

    def test_missing_anchor_fails(self):
        self.edit('fs', "const Stream = require('stream').Stream;\n",
                  "const Stream = require('stream');\n")
        self.assert_fails('fs', 'found 0 times')

    def test_repeated_anchor_fails(self):
        anchor = "const binding = process.binding('util');\n"
        self.edit('util', anchor, anchor + anchor)
        self.assert_fails('util', 'found 2 times')

    def test_missing_module_text_fails(self):
        os.remove(os.path.join(self.dump, 'timers.js'))
        result = self.run_transform()
        self.assertEqual(result.returncode, 1)
        self.assertIn('timers.js', result.stderr)

    def test_drifted_element_access_fails(self):
        # One more byte read in the integer readers than the change expects.
        self.edit('buffer', '  return this[offset];\n};\n',
                  '  return this[offset] + this[offset] * 0;\n};\n')
        self.assert_fails('buffer', 'reads')


if __name__ == '__main__':
    DUMP_DIR = sys.argv.pop(1)
    unittest.main()
