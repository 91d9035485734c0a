#!/usr/bin/env python3
"""The include check on a small tree made here: each broken rule is named with its file and
line, and what the tables allow passes."""
import importlib.util
import os
import sys
import tempfile

found = importlib.util.spec_from_file_location("check_includes", sys.argv[1])
check_includes = importlib.util.module_from_spec(found)
found.loader.exec_module(check_includes)

FILES = {
    "README.md": """| layer | what | may include |
|---|---|---|
| `engine/` | the engine | `engine/` |
| `game/` | the game | `game/`, `engine/` |
| `app/` | the program | `app/`, `game/`, `engine/` |
""",
    "engine/README.md": """| folder | what | may include |
|---|---|---|
| `core/` | the runtime | fmt |
| `render/` | drawing | `core/`, libpng |
| `render/gl/` | the device | `render/`, `core/` |
""",
    "engine/core/a.h": '#include <vector>\n#include "engine/core/b.h"\n#include "b.h"\n',
    "engine/core/b.h": '#include "engine/render/mesh.h"\n',
    "engine/render/mesh.h": '#include "engine/core/a.h"\n#include "engine/render/detail/x.h"\n'
                            '#include "engine/render/gl/device.h"\n',
    "engine/render/detail/x.h": '#include "engine/render/mesh.h"\n',
    "engine/render/gl/device.h": '#include "engine/render/mesh.h"\n',
    "game/pot.cpp": '#include "engine/render/mesh.h"\n\n#include "app/main.h"\n',
    "app/main.h": '#include "game/pot.h"\n',
    "tests/engine/render/mesh_test.cpp": '#include "engine/render/gl/device.h"\n'
                                         '#include "tests/engine/render/support.h"\n'
                                         '#include "tests/game/fixture.h"\n#include "game/pot.h"\n'
                                         '#include "tests/fuzz/files.h"\n',
    "tests/game/pot_test.cpp": '#include "tests/engine/render/support.h"\n',
}

EXPECTED = [
    'engine/core/b.h:1: includes "engine/render/mesh.h": engine/core/ may not include engine/render/ '
    '(its README\'s "may include")',
    'engine/render/mesh.h:3: includes "engine/render/gl/device.h": engine/render/ may not include '
    'engine/render/gl/ (its README\'s "may include")',
    'game/pot.cpp:3: includes "app/main.h": the game layer may not include the app layer',
    'tests/engine/render/mesh_test.cpp:3: includes "tests/game/fixture.h": tests/engine/ may use only '
    'the helpers of its own layer and those below it',
    'tests/engine/render/mesh_test.cpp:4: includes "game/pot.h": the engine layer may not include '
    'the game layer',
]

with tempfile.TemporaryDirectory() as root:
    for path, text in FILES.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)
    found = check_includes.check(root)
    if found != EXPECTED:
        print("expected:", *EXPECTED, "found:", *found, sep="\n  ")
        sys.exit(1)
print("each broken rule named; the allowed includes pass")
