#!/usr/bin/env python3
"""Checks every quoted #include under src/ against the arrows between the layers.

platform includes nothing above it; each backend (backends/<name>) includes the platform and
its own folder (the window backend, sdl, the GL renderer too); the game (stage, data, screens, collection, demo, services) includes the
platform and the game; content may include the game too; app may include everything.

Usage: include_rules.py SRC_DIR     prints each include against the arrows, fails on any
       include_rules.py --self-test  checks that the rules catch what they must
"""

import pathlib
import re
import sys
import tempfile

GAME = {"stage", "data", "screens", "collection", "demo", "services"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".cpp"}


def layer_of(relative_path):
    """The layer a path under src/ belongs to: its folder, or backends/<name>."""
    parts = pathlib.PurePosixPath(relative_path).parts
    if len(parts) >= 2 and parts[0] == "backends":
        return "backends/" + parts[1]
    return parts[0]


def allowed(layer):
    """The layers a file of this layer may include; None for a folder in no layer."""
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
        return None  # everything below
    return set()


def known(layer):
    return layer in {"platform", "content", "app"} | GAME or layer.startswith("backends/")


def violations(src_dir):
    src_dir = pathlib.Path(src_dir)
    found = []
    for path in sorted(src_dir.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(src_dir).as_posix()
        layer = layer_of(relative)
        if "/" not in relative:
            found.append(f"{relative}: a source outside every layer's folder")
            continue
        if not known(layer):
            found.append(f"{relative}: folder {layer}/ is in no layer (add it to {__file__})")
            continue
        may = allowed(layer)
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            if "/" not in included:
                continue  # beside the including file: its own folder
            target = layer_of(included)
            if not (src_dir / included).exists() and not known(target):
                continue  # not one of ours (a third-party header)
            if may is not None and target not in may:
                found.append(f"{relative}:{number}: {layer} includes {included} ({target})")
    return found


def self_test():
    # (file, include, must be refused)
    cases = [
        ("platform/a.h", "stage/b.h", True),
        ("platform/a.h", "backends/sdl/b.h", True),
        ("platform/ui/a.h", "platform/b.h", False),
        ("backends/sdl/a.h", "platform/b.h", False),
        ("backends/sdl/a.h", "backends/sdl/b.h", False),
        ("backends/sdl/a.h", "backends/headless/b.h", True),
        ("backends/sdl/a.h", "backends/gl/b.h", False),
        ("backends/gl/a.h", "backends/sdl/b.h", True),
        ("backends/headless/a.h", "services/b.h", True),
        ("stage/a.h", "screens/b.h", False),
        ("stage/a.h", "content/b.h", True),
        ("data/a.h", "backends/headless/b.h", True),
        ("screens/a.h", "app/b.h", True),
        ("content/a.h", "stage/b.h", False),
        ("content/a.h", "app/b.h", True),
        ("app/a.h", "backends/sdl/b.h", False),
        ("app/a.h", "content/b.h", False),
        ("newfolder/a.h", "platform/b.h", True),
    ]
    failures = 0
    for source, included, refused in cases:
        with tempfile.TemporaryDirectory() as root:
            for name in (source, included):
                (pathlib.Path(root) / name).parent.mkdir(parents=True, exist_ok=True)
            (pathlib.Path(root) / included).write_text("#pragma once\n")
            (pathlib.Path(root) / source).write_text(f'#pragma once\n#include "{included}"\n')
            found = [v for v in violations(root) if v.startswith(source)]
            if bool(found) != refused:
                failures += 1
                verdict = "refused" if refused else "allowed"
                print(f"{source} including {included} should be {verdict}; got {found}")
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
