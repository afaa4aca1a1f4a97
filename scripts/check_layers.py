#!/usr/bin/env python3
"""Checks that #include lines keep the direction of the layers under src/.

    platform/            the engine: includes only platform/ (and system headers, Bullet in .cpp)
    art/                 art as plain data: platform/ only, no window, GL or sound device
    backends/            platform/ and art/, never game code or content
    gameplay/ driving/ menus/ ads/ world/
                         game code: never a backend or art/, never SDL, GL or Bullet
    content/             the game's data and scene builders: never a backend, never SDL, GL or Bullet
    app/                 wires everything together: anything

The library targets keep the same direction: in SRC_DIR/CMakeLists.txt platform, art and the
backends never link content or game code.

Usage: check_layers.py SRC_DIR      prints every include that breaks a rule; exit 1 if any
       check_layers.py --self-test  checks the checker on a small tree of its own
"""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

LAYERS = ("platform", "art", "backends", "gameplay", "driving", "menus", "ads", "world", "content", "app")
GAME = ("gameplay", "driving", "menus", "ads", "world")
# Headers of the window, GL, sound and physics libraries, by their first path component or name.
DEVICE_HEADER = re.compile(r"^(SDL[^/]*\.h|SDL2/.*|epoxy/.*|GL/.*|GLES\d*/.*|EGL/.*|stb_.*\.h)$")
PHYSICS_HEADER = re.compile(r"^(bt[A-Za-z]*\.h|bullet/.*|BulletCollision/.*|BulletDynamics/.*|LinearMath/.*)$")


def project_layer(target):
    """The src/ folder an include names, or None for a system or library header."""
    first = target.split("/", 1)[0]
    return first if "/" in target and first in LAYERS else None


def rule_broken(layer, target):
    """The reason an include from `layer` of `target` breaks the layers, or None."""
    into = project_layer(target)
    device = DEVICE_HEADER.match(target) is not None
    physics = PHYSICS_HEADER.match(target) is not None
    if layer == "platform":
        if into is not None and into != "platform":
            return "the engine includes only platform/"
        if device:
            return "the engine reaches windows, GL and sound only through a backend"
    elif layer == "art":
        if into is not None and into not in ("platform", "art"):
            return "art depends on platform/ only"
        if device or physics:
            return "art is plain data: no window, GL, sound or physics headers"
    elif layer == "backends":
        if into in GAME or into in ("content", "app"):
            return "a backend sees the engine and the art, never game code or content"
    elif layer in GAME:
        if into in ("backends", "art", "app"):
            return "game code reaches the engine only through platform/"
        if device or physics:
            return "game code never includes SDL, GL or Bullet"
    elif layer == "content":
        if into in ("backends", "app"):
            return "content never includes a backend"
        if device or physics:
            return "content never includes SDL, GL or Bullet"
    return None


# Libraries each lower layer's target may link, by target name prefix.
LINK_RULES = {"platform": ("content", "game", "art", "backend_"), "art": ("content", "game", "backend_"),
              "backend_": ("content", "game")}
LINK = re.compile(r"target_link_libraries\(\s*(\w+)([^)]*)\)", re.S)


def check_links(src):
    """Targets of the lower layers that link a higher one, from src/CMakeLists.txt."""
    problems = []
    cmake = os.path.join(src, "CMakeLists.txt")
    if not os.path.exists(cmake):
        return problems
    with open(cmake, encoding="utf-8") as f:
        text = f.read()
    for m in LINK.finditer(text):
        target, libraries = m.group(1), m.group(2).split()
        for prefix, forbidden in LINK_RULES.items():
            if not target.startswith(prefix):
                continue
            for library in libraries:
                if any(library.startswith(f) for f in forbidden):
                    line = text.count("\n", 0, m.start()) + 1
                    problems.append(f"src/CMakeLists.txt:{line}: {target} links {library}: "
                                    "a lower layer never links a higher one")
    return problems


def check(src):
    problems = check_links(src)
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            layer = rel.split("/", 1)[0]
            if layer not in LAYERS:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    why = rule_broken(layer, m.group(2))
                    if why:
                        close = ">" if m.group(1) == "<" else '"'
                        problems.append(f"src/{rel}:{number}: includes {m.group(1)}{m.group(2)}{close}: {why}")
    return problems


def self_test():
    cases = {
        "platform/core/A.h": ('#include "content/GameContent.h"', True),
        "platform/core/B.cpp": ("#include <SDL.h>", True),
        "platform/core/C.cpp": ("#include <btBulletDynamicsCommon.h>", False),
        "platform/core/D.h": ('#include "platform/core/Math.h"', False),
        "art/E.cpp": ("#include <epoxy/gl.h>", True),
        "art/F.cpp": ('#include "backends/desktop/GlTexture.h"', True),
        "art/G.h": ('#include "platform/render/MeshRenderer.h"', False),
        "backends/desktop/H.cpp": ('#include "content/BusFleet.h"', True),
        "backends/desktop/I.cpp": ('#  include "gameplay/GameManager.h"', True),
        "backends/desktop/J.cpp": ('#include "art/Pixmap.h"', False),
        "driving/K.cpp": ('#include "backends/desktop/DesktopRunner.h"', True),
        "world/L.cpp": ("#include <SDL2/SDL_events.h>", True),
        "menus/M.cpp": ('#include "art/MeshData.h"', True),
        "ads/N.cpp": ('#include "platform/ads/AdsSdk.h"', False),
        "content/O.cpp": ('#include "backends/headless/HeadlessRunner.h"', True),
        "content/P.cpp": ('#include "driving/BusInput.h"', False),
        "app/Q.cpp": ('#include "backends/desktop/DesktopRunner.h"', False),
    }
    cases["CMakeLists.txt"] = ("target_link_libraries(backend_desktop PUBLIC platform art content)", True)
    with tempfile.TemporaryDirectory() as src:
        for rel, (line, _) in cases.items():
            if os.path.dirname(rel):
                os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w") as f:
                f.write("#pragma once\n" + line + "\n#include <vector>\n")
        reported = {p.split(":", 1)[0][len("src/"):] for p in check(src)}
    with tempfile.TemporaryDirectory() as src:
        with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
            f.write("target_link_libraries(art PUBLIC platform PRIVATE busride_warnings)\n"
                    "target_link_libraries(backend_headless PUBLIC platform)\n")
        if check(src):
            print("check_layers self-test: a clean CMakeLists.txt was reported")
            return 1
    wrong = [rel for rel, (_, bad) in cases.items() if (rel in reported) != bad]
    for rel in wrong:
        print(f"check_layers self-test: {rel} {'not ' if cases[rel][1] else ''}reported: {cases[rel][0]}")
    return 1 if wrong else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) or link(s) break the layers", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
