#!/usr/bin/env python3
"""Checks that #include lines keep the direction of the layers under src/.

    platform/            the engine: includes only platform/ (and system headers); Bullet only in
                         its .cpp files and *Internal.h headers, never in a public header
    art/                 art as plain data: platform/ only, no window, GL or sound device
    backends/            platform/ and art/, never game code or content
    gameplay/ driving/ menus/ ads/ world/
                         game code: never a backend or art/, never SDL, GL or Bullet
    content/             the game's data and scene builders: never a backend, never SDL, GL or Bullet
    autoplay/            the autopilot, a player in code: game code and content, never a backend
                         or art/, never SDL, GL or Bullet; nothing below app/ includes it
    app/                 wires everything together: anything

The library targets keep the same direction: in SRC_DIR/CMakeLists.txt platform, art and the
backends never link content or game code. docs/ARCHITECTURE.md explains the layers.

Usage: check_layers.py SRC_DIR      prints every include that breaks a rule; exit 1 if any
       check_layers.py --folders DOC SRC_DIR
                                    checks that the folder list of DOC (its "## Folders" section)
                                    names every folder under SRC_DIR, and only those
       check_layers.py --self-test  checks the checker on a small tree of its own
"""

import os
import re
import sys
import tempfile

# The rule, as printed with every finding (docs/ARCHITECTURE.md explains it).
RULE = """  Includes point down the layers, never up:
    platform/  includes only platform/; no SDL or GL; Bullet only in its .cpp files
    art/       platform/ only; no window, GL, sound or physics header
    backends/  platform/ and art/; never game code or content
    game code (gameplay/ driving/ menus/ ads/ world/) and content/
               never a backend, autoplay/ or app/, never SDL, GL or Bullet; game code never art/
    autoplay/  game code and content; never a backend, art/ or app/, never SDL, GL or Bullet
    app/       anything
  See docs/ARCHITECTURE.md, "Layers"."""

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

LAYERS = ("platform", "art", "backends", "gameplay", "driving", "menus", "ads", "world", "content", "autoplay", "app")
GAME = ("gameplay", "driving", "menus", "ads", "world")
# Headers of the window, GL, sound and physics libraries, by their first path component or name.
DEVICE_HEADER = re.compile(r"^(SDL[^/]*\.h|SDL2/.*|epoxy/.*|GL/.*|GLES\d*/.*|EGL/.*|stb_.*\.h)$")
PHYSICS_HEADER = re.compile(r"^(bt[A-Za-z]*\.h|bullet/.*|BulletCollision/.*|BulletDynamics/.*|LinearMath/.*)$")


def project_layer(target):
    """The src/ folder an include names, or None for a system or library header."""
    first = target.split("/", 1)[0]
    return first if "/" in target and first in LAYERS else None


def rule_broken(layer, target, public=False):
    """The reason an include from `layer` of `target` breaks the layers, or None. `public` says
    the including file is a header other layers may include."""
    into = project_layer(target)
    device = DEVICE_HEADER.match(target) is not None
    physics = PHYSICS_HEADER.match(target) is not None
    if layer == "platform":
        if into is not None and into != "platform":
            return "the engine includes only platform/"
        if device:
            return "the engine reaches windows, GL and sound only through a backend"
        if physics and public:
            return "a public header of the engine never shows Bullet: keep it in the .cpp or an *Internal.h"
    elif target.endswith("Internal.h") and into == "platform":
        return "an *Internal.h header belongs to the engine's own sources"
    elif layer == "art":
        if into is not None and into not in ("platform", "art"):
            return "art depends on platform/ only"
        if device or physics:
            return "art is plain data: no window, GL, sound or physics headers"
    elif layer == "backends":
        if into in GAME or into in ("content", "app"):
            return "a backend sees the engine and the art, never game code or content"
    elif layer in GAME:
        if into == "autoplay":
            return "the autopilot plays the game from above; the game never includes it"
        if into in ("backends", "art", "app"):
            return "game code reaches the engine only through platform/"
        if device or physics:
            return "game code never includes SDL, GL or Bullet"
    elif layer == "content":
        if into in ("backends", "app"):
            return "content never includes a backend"
        if into == "autoplay":
            return "the autopilot plays the game from above; content never includes it"
        if device or physics:
            return "content never includes SDL, GL or Bullet"
    elif layer == "autoplay":
        if into in ("backends", "art", "app"):
            return "the autopilot reaches the engine only through platform/, as game code does"
        if device or physics:
            return "the autopilot never includes SDL, GL or Bullet"
    return None


# Libraries each lower layer's target may link, by target name prefix.
LINK_RULES = {"platform": ("content", "game", "autoplay", "art", "backend_"),
              "art": ("content", "game", "autoplay", "backend_"), "backend_": ("content", "game", "autoplay"),
              "game": ("autoplay",), "content": ("autoplay",)}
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


def is_public_header(name):
    """Headers other layers may include: every header but the *Internal.h ones."""
    return name.endswith((".h", ".hpp", ".inl")) and not name.endswith("Internal.h")


FOLDER = re.compile(r"`src/([A-Za-z0-9_./-]+?)/?`")


def documented_folders(doc):
    """The folders under src/ that the "## Folders" section of `doc` names, as paths below src/."""
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"^## Folders\s*$(.*?)(?=^## |\Z)", text, re.S | re.M)
    if not m:
        return None
    return {name.rstrip("/") for name in FOLDER.findall(m.group(1))}


def check_folders(doc, src):
    """Differences between the folders `doc` lists and the folders under `src`."""
    listed = documented_folders(doc)
    if listed is None:
        return [f"{doc}: has no \"## Folders\" section listing the folders under src/"]
    present = set()
    for root, dirs, _ in os.walk(src):
        for d in dirs:
            present.add(os.path.relpath(os.path.join(root, d), src).replace(os.sep, "/"))
    problems = [f"{doc}: src/{d}/ is not in the folder list" for d in sorted(present - listed)]
    problems += [f"{doc}: lists src/{d}/, which does not exist" for d in sorted(listed - present)]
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
                    why = rule_broken(layer, m.group(2), is_public_header(name))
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
        "platform/physics/R.h": ("#include <btBulletDynamicsCommon.h>", True),
        "platform/physics/SInternal.h": ("#include <btBulletDynamicsCommon.h>", False),
        "gameplay/T.cpp": ('#include "platform/physics/SInternal.h"', True),
        "platform/vehicle/U.cpp": ('#include "platform/physics/SInternal.h"', False),
        "gameplay/V.cpp": ('#include "autoplay/Autopilot.h"', True),
        "content/W.cpp": ('#include "autoplay/AutopilotSetup.h"', True),
        "autoplay/X.cpp": ('#include "content/LevelData.h"', False),
        "autoplay/Y.cpp": ('#include "backends/headless/HeadlessRunner.h"', True),
        "autoplay/Z.cpp": ("#include <SDL.h>", True),
        "app/AA.cpp": ('#include "autoplay/Autopilot.h"', False),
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
    folder_cases = [  # (folders under src/, the doc's section, number of problems)
        (["a", "a/b"], "## Folders\n- `src/a/` x\n- `src/a/b/` y\n## Next\n- `src/c/`\n", 0),
        (["a", "a/b"], "## Folders\n- `src/a/` x\n", 1),
        (["a"], "## Folders\n- `src/a/`, `src/gone/`\n", 1),
        (["a"], "## Layers\n- `src/a/`\n", 1),
    ]
    folder_wrong = 0
    for folders, section, expected in folder_cases:
        with tempfile.TemporaryDirectory() as root:
            for d in folders:
                os.makedirs(os.path.join(root, "src", d))
            doc = os.path.join(root, "DOC.md")
            with open(doc, "w") as f:
                f.write("# Doc\n" + section)
            found = check_folders(doc, os.path.join(root, "src"))
            if len(found) != expected:
                print(f"check_layers self-test: folder list {section!r} over {folders}: {found}")
                folder_wrong += 1
    wrong = [rel for rel, (_, bad) in cases.items() if (rel in reported) != bad]
    for rel in wrong:
        print(f"check_layers self-test: {rel} {'not ' if cases[rel][1] else ''}reported: {cases[rel][0]}")
    return 1 if wrong or folder_wrong else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) == 4 and argv[1] == "--folders":
        problems = check_folders(argv[2], argv[3])
        for p in problems:
            print(p)
        if problems:
            print("the folder list of the architecture notes must name every folder under src/",
                  file=sys.stderr)
        return 1 if problems else 0
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) or link(s) break the layers. The rule:\n{RULE}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
