#!/usr/bin/env python3
"""scripts/check-layers.sh on a small tree: which writes of a shared flag it refuses and which it
lets through, which includes between the rooms, and the renderer kept below the platform backends."""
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
            ('a demo scene', 'demos/CrashDemo.cpp', 'void f() { game::GameStart::failBool = true; }\n',
             'demos/CrashDemo.cpp:1: writes GameStart::failBool'),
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


class Rooms(unittest.TestCase):
    def test_refused_includes_name_the_file(self):
        cases = [
            ('a rule of the game its presentation', 'game/play/crash.cpp', 'game/presentation/BusSounds.h',
             'game/play/crash.cpp:1: game/play includes game/presentation, which sits above it'),
            ('a piece builder the HUD', 'content/world/WorldBuilder.cpp', 'content/hud/DrivingHud.h',
             'content/world/WorldBuilder.cpp:1: content/world includes content/hud, which sits above it'),
            ('the HUD a scene builder', 'content/hud/LevelHud.cpp', 'content/scenes/KeyShortcuts.h',
             'content/hud/LevelHud.cpp:1: content/hud includes content/scenes, which sits above it'),
            ('content a demo', 'content/scenes/LevelScenes.cpp', 'demos/DemoScene.h',
             'content/scenes/LevelScenes.cpp:1: content includes demos/DemoScene.h'),
            ('a demo the app', 'demos/CrashDemo.cpp', 'app/Options.h', 'demos/CrashDemo.cpp:1: a demo includes app/Options.h'),
            ('one services room in another', 'game/services/ads/DesktopAds.cpp', 'game/services/share/ShareToast.h',
             'game/services/ads/DesktopAds.cpp:1: game/services/ads includes game/services/share/ShareToast.h'),
            ('a front file in a room', 'game/services/Network.cpp', 'game/services/ads/DesktopAds.h',
             'game/services/Network.cpp:1: game/services includes game/services/ads/DesktopAds.h'),
        ]
        for what, path, inc, expected in cases:
            with self.subTest(what):
                code, out = check({path: '#include "%s"\n' % inc})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_allowed_includes_pass(self):
        cases = [
            ('a room its own files', 'game/services/ads/ScriptedAds.h', 'game/services/ads/BannerAdSdk.h'),
            ('a room the settings', 'game/services/text/Translations.h', 'game/services/settings/PlayerChoice.h'),
            ('a room a front file', 'game/services/ads/DesktopAds.cpp', 'game/services/Network.h'),
            ('a room below its room', 'game/services/share/android/AndroidShare.h', 'game/services/share/ShareService.h'),
            ('the assembler every room', 'game/services/ServiceSetup.cpp', 'game/services/ads/DesktopAds.h'),
            ('the presentation the rules', 'game/presentation/BusSounds.cpp', 'game/play/crash.h'),
            ('a scene builder the HUD', 'content/scenes/LevelScenes.cpp', 'content/hud/DrivingHud.h'),
            ('the HUD a piece builder', 'content/hud/DrivingHud.cpp', 'content/world/WorldBuilder.h'),
            ('piece builders each other', 'content/effects/Effects.cpp', 'content/world/BusModels.h'),
            ('a demo the scene builders', 'demos/StationsDemo.cpp', 'content/scenes/ScreenshotKey.h'),
            ('a game subsystem any room', 'game/play/crash.cpp', 'game/services/analytics/Analytics.h'),
        ]
        for what, path, inc in cases:
            with self.subTest(what):
                code, out = check({path: '#include "%s"\n' % inc})
                self.assertEqual(code, 0, out)

class RendererBelowPlatform(unittest.TestCase):
    def test_the_renderer_may_not_include_the_platform_and_the_platform_may_include_it(self):
        code, out = check({'engine/render/gl/GlCommon.cpp': '#include "engine/platform/SdlWindow.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn('engine/render/gl/GlCommon.cpp:1: engine/render includes engine/platform/SdlWindow.h', out)
        code, out = check({'engine/platform/SdlWindow.cpp': '#include "engine/render/RenderQuality.h"\n'})
        self.assertEqual(code, 0, out)


if __name__ == '__main__':
    unittest.main()
