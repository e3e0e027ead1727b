#!/usr/bin/env python3
"""tools/check-deps over small trees made here: each kind of fault is found and named, and what
the rule allows passes."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-deps")

# Packages: core; render uses core; ui uses render and core; game/menu uses ui; game/menu/extra is
# a package nested in menu's folder that uses core only.
BASE = {
    "platform/core/CMakeLists.txt": "pw_package(NAME core LIBS glm::glm)\n",
    "platform/core/World.h": "#pragma once\n#include <vector>\n",
    "platform/render/CMakeLists.txt": "# the drawing\npw_package(NAME render DEPS core\n  LIBS SDL2::SDL2)\n",
    "platform/render/Sprite.h": '#pragma once\n#include "platform/core/World.h"\n',
    "platform/ui/CMakeLists.txt": "pw_package(NAME ui DEPS core render)\n",
    "platform/ui/Image.h": '#pragma once\n#include "platform/core/World.h"\n#include "platform/render/Sprite.h"\n',
    "platform/ui/Image.cpp": '#include "Image.h"\n',
    "game/menu/CMakeLists.txt": "pw_package(NAME menu DEPS ui)\n",
    "game/menu/Menu.cpp": '#include "platform/ui/Image.h"\n',
    "game/menu/extra/CMakeLists.txt": "pw_package(NAME extra DEPS core)\n",
    "game/menu/extra/Extra.cpp": '#include "platform/core/World.h"\n',
    "tests/support/TestWorld.h": '#pragma once\n#include "platform/core/World.h"\n',
    "tests/platform/ui/ImageTest.cpp": '#include "support/TestWorld.h"\n#include "platform/ui/Image.h"\n',
}


def run_checker(changes):
    with tempfile.TemporaryDirectory() as root:
        files = dict(BASE)
        files.update(changes)
        for path, text in files.items():
            if text is None:
                continue
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)
        faults = [line for line in result.stdout.splitlines() if not line.endswith("(see tools/check-deps)")]
        return result.returncode, faults


class CheckDeps(unittest.TestCase):
    def test_a_tree_that_keeps_the_rule_passes(self):
        code, out = run_checker({})
        self.assertEqual(code, 0, out)

    def test_each_fault_is_found_and_named(self):
        cases = [
            ("an include of a package not declared",
             {"platform/render/Sprite.cpp": '#include "platform/ui/Image.h"\n'},
             ["platform/render/Sprite.cpp: includes platform/ui/Image.h of package ui, "
              "which render does not declare"]),
            ("an include of a package declared only further down (the rule is direct)",
             {"game/menu/Menu.cpp": '#include "platform/ui/Image.h"\n#include "platform/render/Sprite.h"\n'},
             ["game/menu/Menu.cpp: includes platform/render/Sprite.h of package render, "
              "which menu does not declare"]),
            ("an include written relative to the file's folder",
             {"platform/render/Sprite.cpp": '#include "../ui/Image.h"\n'},
             ["platform/render/Sprite.cpp: includes platform/ui/Image.h of package ui, "
              "which render does not declare"]),
            ("a declared package that nothing includes",
             {"platform/ui/Image.h": '#pragma once\n#include "platform/render/Sprite.h"\n'},
             ["platform/ui/CMakeLists.txt: ui declares core, but no file of ui includes it"]),
            ("a declared package that only the tests include",
             {"game/menu/Menu.cpp": "int x;\n",
              "tests/game/menu/MenuTest.cpp": '#include "platform/ui/Image.h"\n'},
             ["game/menu/CMakeLists.txt: menu declares ui, but no file of menu includes it"]),
            ("a declared name that is no package",
             {"platform/ui/CMakeLists.txt": "pw_package(NAME ui DEPS core render fonts)\n"},
             ["platform/ui/CMakeLists.txt: ui declares fonts, which is no package"]),
            ("a test that includes a package its package does not reach",
             {"tests/platform/render/SpriteTest.cpp": '#include "platform/ui/Image.h"\n'},
             ["tests/platform/render/SpriteTest.cpp: includes platform/ui/Image.h of package ui, "
              "which render does not declare"]),
            ("a test helper's include counts as its includer's",
             {"tests/platform/render/SpriteWorld.h": '#pragma once\n#include "platform/ui/Image.h"\n',
              "tests/platform/render/SpriteTest.cpp": '#include "SpriteWorld.h"\n'},
             ["tests/platform/render/SpriteTest.cpp (through tests/platform/render/SpriteWorld.h): "
              "includes platform/ui/Image.h of package ui, which render does not declare",
              "tests/platform/render/SpriteWorld.h: includes platform/ui/Image.h of package ui, "
              "which render does not declare"]),
            ("a nested package's file is its own package's, not the folder around it",
             {"game/menu/extra/Extra.cpp": '#include "platform/ui/Image.h"\n'},
             ["game/menu/extra/CMakeLists.txt: extra declares core, but no file of extra includes it",
              "game/menu/extra/Extra.cpp: includes platform/ui/Image.h of package ui, "
              "which extra does not declare"]),
        ]
        for what, changes, expected in cases:
            with self.subTest(what):
                code, out = run_checker(changes)
                self.assertEqual(code, 1, what)
                self.assertEqual(sorted(out), sorted(expected), what)

    def test_what_the_rule_allows_passes(self):
        cases = [
            ("a test includes a package its own depends on further down",
             {"tests/game/menu/MenuTest.cpp": '#include "platform/render/Sprite.h"\n'}),
            ("a test includes another package's test helper whose includes it reaches",
             {"tests/platform/core/CoreWorld.h": '#pragma once\n#include "platform/core/World.h"\n',
              "tests/platform/ui/ImageTest.cpp": '#include "platform/core/CoreWorld.h"\n'}),
            ("system headers and headers of no package are not counted",
             {"app/Thing.h": '#pragma once\n',
              "platform/ui/Image.cpp": '#include "Image.h"\n#include <SDL2/SDL.h>\n#include "app/Thing.h"\n'}),
        ]
        for what, changes in cases:
            with self.subTest(what):
                code, out = run_checker(changes)
                self.assertEqual(code, 0, (what, out))


if __name__ == "__main__":
    unittest.main()
