#!/usr/bin/env python3
"""scripts/check-layers.sh on a small tree: which writes of a shared flag it refuses and which it
lets through, and the renderer kept below the platform backends."""
import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-layers.sh')

TABLE = '''# Architecture

| flag | owner | written in (besides the owner's own files) | read in | set in `Flags.h` |
|---|---|---|---|---|
| `GameStart::failBool` | play | `game/passengers/Walker.cpp` | content | yes |
| `GameStart::winBool`, `timerPaused` | play | `game/passengers/dropMove.cpp` | content | yes |
| `LevelManager::winBool` | play | `game/play/crash.cpp` | vehicle | yes |

Text after the table.
'''


def check(files, table=TABLE):
    """Runs the check on a tree of `files` (path: text) beside the table; returns (code, output)."""
    root = tempfile.mkdtemp()
    try:
        os.makedirs(os.path.join(root, 'scripts'))
        shutil.copy(SCRIPT, os.path.join(root, 'scripts', 'check-layers.sh'))
        docs = dict(files)
        if table is not None:
            docs['docs/ARCHITECTURE.md'] = table
        for path, text in docs.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        subprocess.run(['git', 'init', '-q', root], check=True)
        subprocess.run(['git', '-C', root, 'add', '-A'], check=True)
        p = subprocess.run(['bash', os.path.join(root, 'scripts', 'check-layers.sh')], capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr
    finally:
        shutil.rmtree(root)


class FlagWriters(unittest.TestCase):
    def test_refused_writes_name_the_file_and_flag(self):
        cases = [
            ('through flags::', 'game/passengers/openDoor.cpp', 'void f() {\n    flags::GameStart::winBool = true;\n}\n',
             'game/passengers/openDoor.cpp:2: writes GameStart::winBool'),
            ('fully qualified, no spaces', 'content/scenes/Hud.cpp', 'void f() { game::GameStart::failBool=true; }\n',
             'content/scenes/Hud.cpp:1: writes GameStart::failBool'),
            ('a compound assignment', 'app/Headless.cpp', 'void f() { GameStart::timerPaused |= x; }\n',
             'app/Headless.cpp:1: writes GameStart::timerPaused'),
            ('an increment before the name', 'bench/B.cpp', 'void f() { ++flags::GameStart::winBool; }\n',
             'bench/B.cpp:1: writes GameStart::winBool'),
            # listed for the other owner's flag of the same member name only
            ('a same-named flag of another owner', 'game/play/crash.cpp', 'void f() { GameStart::winBool = true; }\n',
             'game/play/crash.cpp:1: writes GameStart::winBool'),
            # a row's list covers each flag of the row, not the other rows
            ('the writer of another row', 'game/passengers/Walker.cpp', 'void f() { GameStart::winBool = false; }\n',
             'game/passengers/Walker.cpp:1: writes GameStart::winBool'),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                code, out = check({path: text})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_allowed_writes_and_reads_pass(self):
        cases = [
            ('a listed writer', 'game/passengers/Walker.cpp', 'void f() { flags::GameStart::failBool = true; }\n'),
            ('the second flag of its row', 'game/passengers/dropMove.cpp', 'void f() { GameStart::timerPaused = 1; }\n'),
            ("the owner's own file", 'game/play/GameStart.cpp', 'void GameStart::f() { GameStart::winBool = true; }\n'),
            ('comparisons', 'content/A.cpp', 'bool f() { return GameStart::winBool == x || GameStart::failBool != y; }\n'),
            ('a comment', 'content/A.cpp', 'int x;  // GameStart::winBool = true once the last rider is off\n'),
            ('a longer name', 'content/A.cpp', 'void f() { GameStart::winBoolean = true; }\n'),
            ('a test', 'tests/game/play/GameStartTest.cpp', 'void f() { game::GameStart::winBool = true; }\n'),
        ]
        for what, path, text in cases:
            with self.subTest(what):
                code, out = check({path: text})
                self.assertEqual(code, 0, out)

    def test_a_missing_table_fails(self):
        code, out = check({'game/play/A.cpp': 'int x;\n'}, table='# Architecture\n\nNo table here.\n')
        self.assertEqual(code, 1, out)
        self.assertIn('no flag table found', out)


class RendererBelowPlatform(unittest.TestCase):
    def test_the_renderer_may_not_include_the_platform_and_the_platform_may_include_it(self):
        code, out = check({'engine/render/gl/GlCommon.cpp': '#include "engine/platform/SdlWindow.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn('engine/render/gl/GlCommon.cpp:1: engine/render includes engine/platform/SdlWindow.h', out)
        code, out = check({'engine/platform/SdlWindow.cpp': '#include "engine/render/RenderQuality.h"\n'})
        self.assertEqual(code, 0, out)


if __name__ == '__main__':
    unittest.main()
