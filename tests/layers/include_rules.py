#!/usr/bin/env python3
"""Checks every #include of src/, tests/ and bench/ against the arrows between the layers.

The layers of src/: platform includes nothing above it; each backend (backends/<name>) includes
the platform and its own folder (the window backend, sdl, the GL renderer too); the game (stage,
data, screens, collection, demo, services) includes the platform and the game; content may
include the game too; app may include everything.

A project header is named from src/ (or tests/) in quotes: "screens/title_controller.h". A
"../" path, a path from the including file's own folder, or <screens/title_controller.h> is
refused, whatever it names: each would let an include around the arrows.

The platform's internal headers (INTERNAL below) are for the platform itself, the backends that
draw and play what it describes, and the tests and benchmarks that look inside; the game,
content and app never include them.

A test includes the layers its program links (TEST_LAYERS, the same sets as tests/CMakeLists.txt),
the test helpers of those layers' folders of tests/, its own folder and the support it links. A
benchmark links the whole app.

Usage: include_rules.py ROOT        prints each include against the arrows, fails on any
       include_rules.py --self-test  checks that the rules catch what they must
"""

import fnmatch
import pathlib
import re
import sys
import tempfile

GAME = {"stage", "data", "screens", "collection", "demo", "services"}
BACKENDS = "backends/*"  # every folder of src/backends/, a device or a renderer
EVERY_LAYER = {"platform", "content", "app", BACKENDS} | GAME
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".cpp"}
CHECKED_FOLDERS = ("src", "tests", "bench")

# The platform's headers the game must not use: the frame description the devices draw (but the
# scene's light, which content sets), the house ad network's own parts, the text measurer of no
# device. A pattern starting with "!" takes a header back out.
INTERNAL = (
    "platform/render/*",
    "!platform/render/scene_light.h",
    "platform/house_ad_slot.h",
    "platform/house_ad_texts.h",
    "platform/house_ad_views.h",
    "platform/ui/estimated_text_measurer.h",
    "platform/ui/utf8.h",
)
MAY_INCLUDE_INTERNAL = {"platform", BACKENDS}

# What each folder of tests/ links (tests/CMakeLists.txt, <folder>_LAYER), and so may include.
# The game's tests run on the whole scene that content builds (support/game).
SCENE = {"platform", "backends/headless", "content"} | GAME
TEST_LAYERS = {
    "platform": {"platform", "backends/headless"},
    "support": {"platform", "backends/headless"},
    "support/game": SCENE,
    **{folder: SCENE for folder in GAME | {"frame"}},
    # These programs link the app: the content and demo tests run scripts through its runner, the
    # desktop backend's tests draw the game's own scenes, the fuzz targets replay its parser.
    **{folder: EVERY_LAYER for folder in ("content", "demo", "app", "backends", "fuzz")},
}
# The tests' own helpers a test folder may include besides its own folder: the support it links
# (support/game for those on the scene) and the helpers of the layers it tests on (a temporary
# directory of tests/platform, say).
TEST_SUPPORT = {
    folder: {"tests/support"} | ({"tests/support/game"} if "content" in layers else set())
    | {"tests/" + layer for layer in layers}
    for folder, layers in TEST_LAYERS.items()
}


def layer_of(relative_path):
    """The layer a path under src/ belongs to: its folder, or backends/<name>."""
    parts = pathlib.PurePosixPath(relative_path).parts
    if len(parts) >= 2 and parts[0] == "backends":
        return "backends/" + parts[1]
    return parts[0]


def test_folder_of(relative_path):
    """The folder of tests/ a path under tests/ belongs to: support/game is one of its own."""
    parts = pathlib.PurePosixPath(relative_path).parts
    if parts[:2] == ("support", "game") and len(parts) > 2:
        return "support/game"
    return parts[0]


def allowed(layer):
    """The layers a source of src/ in this layer may include."""
    if layer == "platform":
        return {"platform"}
    if layer == "backends/sdl":
        return {"platform", layer, "backends/gl"}  # the window backend drives the renderer
    if layer.startswith("backends/"):
        return {"platform", layer}
    if layer in GAME:
        return {"platform"} | GAME
    if layer == "content":
        return {"platform", "content"} | GAME
    if layer == "app":
        return EVERY_LAYER
    return set()


def reaches(layers, layer):
    """Whether layer is one of these (BACKENDS standing for each backend)."""
    return layer in layers or (BACKENDS in layers and layer.startswith("backends/"))


def known(layer):
    return layer in {"platform", "content", "app"} | GAME or layer.startswith("backends/")


def internal(included):
    verdict = False
    for pattern in INTERNAL:
        if pattern.startswith("!"):
            if fnmatch.fnmatchcase(included, pattern[1:]):
                verdict = False
        elif fnmatch.fnmatchcase(included, pattern):
            verdict = True
    return verdict


class Source:
    """One file to check: which layers, internal headers and test folders it may reach."""

    def __init__(self, root, path):
        self.path = path
        self.relative = path.relative_to(root).as_posix()
        top, _, rest = self.relative.partition("/")
        self.top = top
        self.problem = None
        self.test_folders = set()
        if top == "src":
            self.layer = layer_of(rest)
            self.may = allowed(self.layer)
            self.may_internal = reaches(MAY_INCLUDE_INTERNAL, self.layer)
            if "/" not in rest:
                self.problem = "a source outside every layer's folder"
            elif not known(self.layer):
                self.problem = f"folder {self.layer}/ is in no layer (add it to {__file__})"
        elif top == "tests":
            self.layer = "tests/" + test_folder_of(rest)
            folder = test_folder_of(rest)
            self.may = TEST_LAYERS.get(folder)
            self.may_internal = True
            self.test_folders = {self.layer} | TEST_SUPPORT.get(folder, set())
            if self.may is None:
                self.problem = f"tests/{folder}/ is in no test layer (add it to {__file__})"
        else:
            self.layer = top
            self.may = EVERY_LAYER  # a benchmark links the whole app
            self.may_internal = True


def resolve(root, source, included):
    """(place, layer) of a quoted include: "src" or "tests"; None when it is not one of ours."""
    if source.top == "tests" and (root / "tests" / included).is_file():
        return "tests", "tests/" + test_folder_of(included)
    target = layer_of(included)
    if (root / "src" / included).is_file() or known(target):
        return "src", target
    return None


def project_folders(root):
    names = {"backends", "support"} | {layer_of(layer) for layer in EVERY_LAYER - {BACKENDS}}
    for folder in ("src", "tests"):
        if (root / folder).is_dir():
            names |= {child.name for child in (root / folder).iterdir() if child.is_dir()}
    return names


def check_include(root, source, kind, included, folders):
    """Why this include is against the rules, or None."""
    parts = pathlib.PurePosixPath(included).parts
    if kind == "<":
        if parts[0] in folders and len(parts) > 1:
            return f"names the project header {included} in <...>; use quotes"
        return None
    if ".." in parts or included.startswith("/"):
        return f'includes "{included}" by a relative path; name it from src/'
    if len(parts) == 1:
        return None  # beside the including file: its own folder
    resolved = resolve(root, source, included)
    if resolved is None:
        if (source.path.parent / included).is_file():
            return f'includes "{included}" from its own folder; name it from src/'
        return None  # not one of ours (a third-party header)
    place, target = resolved
    if place == "tests":
        if target not in source.test_folders:
            return f"{source.layer} includes {included} ({target})"
        return None
    if not reaches(source.may, target):
        return f"{source.layer} includes {included} ({target})"
    if internal(included) and not source.may_internal:
        return f"{source.layer} includes {included}, internal to the platform and the backends"
    return None


def violations(root):
    root = pathlib.Path(root)
    folders = project_folders(root)
    found = []
    for top in CHECKED_FOLDERS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            source = Source(root, path)
            if source.problem:
                found.append(f"{source.relative}: {source.problem}")
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                why = check_include(root, source, match.group(1), match.group(2), folders)
                if why:
                    found.append(f"{source.relative}:{number}: {why}")
    return found


def header_place(source, included):
    """Where a self-test case's header lies: beside, under tests/ or under src/."""
    first = included.split("/")[0]
    if "/" not in included or first == "glm":
        return pathlib.PurePosixPath(source).parent / included
    if first == "..":
        return pathlib.PurePosixPath(source).parent / included
    if first == "support" or included == "collection/helper_scene.h":
        return pathlib.PurePosixPath("tests") / included
    return pathlib.PurePosixPath("src") / included


def self_test():
    # (file, include line, must be refused)
    cases = [
        ("src/platform/a.h", '"stage/b.h"', True),
        ("src/platform/a.h", '"../stage/b.h"', True),
        ("src/platform/a.h", "<stage/b.h>", True),
        ("src/platform/a.h", '"backends/sdl/b.h"', True),
        ("src/platform/ui/a.h", '"platform/b.h"', False),
        ("src/platform/ui/a.h", '"../b.h"', True),
        ("src/platform/ui/a.h", "<platform/b.h>", True),
        ("src/platform/a.h", '"ui/b.h"', True, "src/platform/ui/b.h"),  # not named from src/
        ("src/platform/a.h", "<glm/glm.hpp>", False),
        ("src/platform/a.h", '"b.h"', False),
        ("src/backends/sdl/a.h", '"platform/b.h"', False),
        ("src/backends/sdl/a.h", '"backends/sdl/b.h"', False),
        ("src/backends/sdl/a.h", '"backends/headless/b.h"', True),
        ("src/backends/sdl/a.h", '"backends/gl/b.h"', False),
        ("src/backends/gl/a.h", '"backends/sdl/b.h"', True),
        ("src/backends/gl/a.h", '"platform/render/frame.h"', False),
        ("src/backends/headless/a.h", '"services/b.h"', True),
        ("src/stage/a.h", '"screens/b.h"', False),
        ("src/stage/a.h", '"content/b.h"', True),
        ("src/data/a.h", '"backends/headless/b.h"', True),
        ("src/screens/a.h", '"app/b.h"', True),
        ("src/screens/a.h", '"platform/render/frame.h"', True),
        ("src/screens/a.h", '"platform/house_ad_views.h"', True),
        ("src/content/a.h", '"platform/render/scene_light.h"', False),
        ("src/content/a.h", '"platform/render/frame_builder.h"', True),
        ("src/content/a.h", '"stage/b.h"', False),
        ("src/content/a.h", '"app/b.h"', True),
        ("src/app/a.h", '"backends/sdl/b.h"', False),
        ("src/app/a.h", '"backends/web/b.h"', False),
        ("src/backends/web/a.h", '"platform/render/frame.h"', False),
        ("src/backends/web/a.h", '"screens/b.h"', True),
        ("src/app/a.h", '"content/b.h"', False),
        ("src/app/a.h", '"platform/render/frame.h"', True),
        ("src/newfolder/a.h", '"platform/b.h"', True),
        ("tests/platform/a_test.cpp", '"platform/b.h"', False),
        ("tests/platform/a_test.cpp", '"platform/render/frame.h"', False),
        ("tests/platform/a_test.cpp", '"backends/headless/b.h"', False),
        ("tests/platform/a_test.cpp", '"screens/b.h"', True),
        ("tests/platform/a_test.cpp", '"support/game/b.h"', True),
        ("tests/platform/a_test.cpp", '"support/b.h"', False),
        ("tests/platform/a_test.cpp", "<platform/b.h>", True),
        ("tests/platform/a_test.cpp", '"../support/b.h"', True),
        ("tests/screens/a_test.cpp", '"screens/b.h"', False),
        ("tests/screens/a_test.cpp", '"support/game/b.h"', False),
        ("tests/screens/a_test.cpp", '"app/b.h"', True),
        ("tests/screens/a_test.cpp", '"backends/sdl/b.h"', True),
        ("tests/platform/a_test.cpp", '"collection/helper_scene.h"', True),
        ("tests/collection/a_test.cpp", '"collection/helper_scene.h"', False),
        ("tests/stage/a_test.cpp", '"platform/temp_dir.h"', False, "tests/platform/temp_dir.h"),
        ("tests/support/b.h", '"screens/b.h"', True),
        ("tests/support/game/b.h", '"content/b.h"', False),
        ("tests/content/a_test.cpp", '"app/b.h"', False),
        ("tests/newfolder/a_test.cpp", '"platform/b.h"', True),
        ("bench/a_bench.cpp", '"platform/render/frame.h"', False),
        ("bench/a_bench.cpp", '"../src/platform/b.h"', True),
        ("bench/a_bench.cpp", "<app/b.h>", True),
    ]
    failures = 0
    for source, line, refused, *where in cases:
        with tempfile.TemporaryDirectory() as directory:
            root = pathlib.Path(directory)
            target = root / where[0] if where else root / header_place(source, line[1:-1])
            for path in (root / source, target):
                path.parent.mkdir(parents=True, exist_ok=True)
            target.write_text("#pragma once\n")
            (root / source).write_text(f"#pragma once\n#include {line}\n")
            found = [v for v in violations(root) if v.startswith(source)]
            if bool(found) != refused:
                failures += 1
                verdict = "refused" if refused else "allowed"
                print(f"{source} including {line} should be {verdict}; got {found}")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = violations(argv[1])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layers' arrows")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
