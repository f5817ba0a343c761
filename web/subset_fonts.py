#!/usr/bin/env python3
r"""Cuts the game's fonts down to the characters it draws, for the web build's download.

Usage: subset_fonts.py ASSETS_DIR SOURCE_DIR OUT_DIR FONT...

Every character of the game's texts (all files under ASSETS_DIR), those its code writes in
string literals (escaped as \xNN UTF-8 bytes or \uNNNN, under SOURCE_DIR), printable ASCII
(digits, units, punctuation and the numbers the game formats) and a few typographic marks are
kept; the rest of each font goes. Each FONT is written under OUT_DIR with its own file name, with its
hinting and layout tables as they were.
"""
import os
import re
import sys

from fontTools import subset

# Marks the game's formats may draw beside what its texts hold.
EXTRA = "…×÷·・、。「」『』（）：？！ー〜％＋－０１２３４５６７８９"


STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
UTF8_RUN = re.compile(r"(?:\\x[0-9A-Fa-f]{2})+")
UNIVERSAL = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def code_characters(source_dir):
    """The characters the code's string literals spell with escapes, and any written as they are."""
    characters = set()
    for folder, _, files in os.walk(source_dir):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as source:
                for literal in STRING.findall(source.read()):
                    for run in UTF8_RUN.findall(literal):
                        raw = bytes(int(run[i + 2:i + 4], 16) for i in range(0, len(run), 4))
                        characters.update(raw.decode("utf-8", errors="ignore"))
                    for short, long in UNIVERSAL.findall(literal):
                        characters.add(chr(int(short or long, 16)))
                    characters.update(c for c in literal if ord(c) > 0x7F)
    return characters


def game_characters(assets_dir, source_dir):
    characters = set(chr(c) for c in range(0x20, 0x7F))
    characters.update(EXTRA)
    characters.update(code_characters(source_dir))
    for folder, _, files in os.walk(assets_dir):
        for name in files:
            with open(os.path.join(folder, name), encoding="utf-8") as text:
                characters.update(c for c in text.read() if c not in "\n\r\t")
    return characters


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    assets_dir, source_dir, out_dir, fonts = argv[1], argv[2], argv[3], argv[4:]
    characters = game_characters(assets_dir, source_dir)
    os.makedirs(out_dir, exist_ok=True)
    options = subset.Options()
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.hinting = True
    for font_path in fonts:
        font = subset.load_font(font_path, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in characters])
        subsetter.subset(font)
        subset.save_font(font, os.path.join(out_dir, os.path.basename(font_path)), options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
