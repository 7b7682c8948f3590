#!/usr/bin/env python3
"""scripts/long-functions.sh's size limits on a small tree: files over 600 lines, classes over 300,
and the listed exceptions."""
import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'long-functions.sh')


def check(files, exceptions=('content/world/WorldBuilder.cpp', 'content/world/BusModels.cpp')):
    """Runs the script, with `exceptions` listed, on a tree of `files` (path: text); returns
    (code, output)."""
    root = tempfile.mkdtemp()
    try:
        os.makedirs(os.path.join(root, 'scripts'))
        with open(SCRIPT) as f:
            script = f.read()
        listed = ''.join('  %s  # a test exception\n' % e for e in exceptions)
        assert 'SIZE_EXCEPTIONS=(\n' in script
        with open(os.path.join(root, 'scripts', 'long-functions.sh'), 'w') as f:
            f.write(script.replace('SIZE_EXCEPTIONS=(\n', 'SIZE_EXCEPTIONS=(\n' + listed, 1))
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        p = subprocess.run(['bash', os.path.join(root, 'scripts', 'long-functions.sh')], capture_output=True,
                           text=True, cwd=root)
        return p.returncode, p.stdout + p.stderr
    finally:
        shutil.rmtree(root)


def lines(n, text='int x;'):
    return '\n'.join([text] * n) + '\n'


def klass(head, body_lines):
    """A class whose head and closing brace enclose `body_lines` members: body_lines + 2 lines."""
    return head + ' {\n' + lines(body_lines, '    int a;') + '};\n'


class SizeLimits(unittest.TestCase):
    def test_what_is_reported(self):
        cases = [
            ('a file of 601 lines', {'game/play/A.cpp': lines(601)}, 'game/play/A.cpp: 601 lines, over 600'),
            ('a class of 301 lines', {'content/ui/B.h': 'namespace c {\n' + klass('class B : public X', 299) + '}\n'},
             'content/ui/B.h:2: class of 301 lines, over 300: class B : public X {'),
            ('a struct nested in a class', {'game/world/C.h': 'class Outer {\n' + klass('    struct Inner', 299) + '};\n'},
             'game/world/C.h:2: class of 301 lines'),
            ('an exception listed for another file', {'content/world/Other.cpp': lines(700)},
             'content/world/Other.cpp: 700 lines'),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                code, out = check(files)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_what_passes(self):
        cases = [
            ('a file of 600 lines', {'game/play/A.cpp': lines(600)}),
            ('a class of 300 lines', {'game/play/A.h': klass('class A', 298)}),
            ('an enum class', {'game/play/A.h': klass('enum class Kind', 400).replace('int a;', 'K,')}),
            ('a listed exception', {'content/world/WorldBuilder.cpp': klass('class Builder', 900)}),
            ('outside content/ and game/', {'engine/core/A.cpp': lines(900)}),
        ]
        for what, files in cases:
            with self.subTest(what):
                code, out = check(files)
                self.assertEqual(code, 0, out)

    def test_an_exception_that_fits_is_named(self):
        code, out = check({'content/world/BusModels.cpp': lines(10)})
        self.assertEqual(code, 0, out)
        self.assertIn('content/world/BusModels.cpp: within the limits now', out)


if __name__ == '__main__':
    unittest.main()
