#!/usr/bin/env python3
"""Checks the web build's fonts, cut to the game's characters, against what the game draws.

Usage: font_subset_test.py PACKAGE_DIR ASSETS_DIR

PACKAGE_DIR is the web data package's tree (the fonts at Debian's paths under it). Every
character of the English texts and every number the game formats (digits, signs, separators,
units) must be in the Latin faces, every character of the Japanese texts in the Japanese face,
wherever the full font has it; and every character of either must be in one of the faces.
"""
import os
import sys

from fontTools.ttLib import TTFont

LATIN = ["usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]
JAPANESE = ["usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"]
# What the game's number formats draw: digits, signs, separators, the units' letters.
NUMBERS = "0123456789+-.,:%/x×kglbs "


def texts(folder):
    characters = set()
    for root, _, files in os.walk(folder):
        for name in files:
            with open(os.path.join(root, name), encoding="utf-8") as f:
                characters.update(c for c in f.read() if c not in "\n\r\t\ufeff")
    return characters


def cmap(path):
    return set(chr(c) for c in TTFont(path).getBestCmap())


def check(package, faces, wanted, what):
    failures = []
    for face in faces:
        kept = cmap(os.path.join(package, face))
        full = cmap(os.path.join("/", face))
        missing = sorted(c for c in wanted if c in full and c not in kept)
        if missing:
            failures.append(f"{face} lacks {len(missing)} characters of {what}: {''.join(missing)!r}")
    return failures


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    package, assets = argv[1], argv[2]
    english = texts(os.path.join(assets, "en")) | set(NUMBERS)
    japanese = texts(os.path.join(assets, "ja")) | set(NUMBERS)
    failures = check(package, LATIN, english, "the English texts and numbers")
    failures += check(package, JAPANESE, japanese, "the Japanese texts and numbers")
    every = set().union(*(cmap(os.path.join(package, f)) for f in LATIN + JAPANESE))
    nowhere = sorted((english | japanese) - every)
    if nowhere:
        failures.append(f"in no face at all: {''.join(nowhere)!r}")
    sizes = {f: os.path.getsize(os.path.join(package, f)) for f in LATIN + JAPANESE}
    if sizes[JAPANESE[0]] >= os.path.getsize(os.path.join("/", JAPANESE[0])) // 4:
        failures.append(f"the Japanese face is not cut down: {sizes[JAPANESE[0]]} bytes")
    for failure in failures:
        print("font_subset_test:", failure, file=sys.stderr)
    if not failures:
        print("font_subset_test: every character the game draws is in its faces "
              + ", ".join(f"{os.path.basename(f)} {s // 1024} KiB" for f, s in sizes.items()))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
