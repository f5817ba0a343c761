"""Prints "X Y W H" of a UI element's rectangle from a state dump, in the picture's whole pixels
(the dump's rectangles are canvas units); with "top", only its upper part, above a centred
label.

Usage: dump_rect.py DUMP PATH [top]
"""

import json
import sys


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    dump, path = argv[1], argv[2]
    part = argv[3] if len(argv) > 3 else ""
    with open(dump) as file:
        state = json.load(file)
    scale = state["screen"]["w"] / state["canvas"]["w"]
    for element in state["ui"]:
        if element["path"] == path:
            r = {key: value * scale for key, value in element["rect"].items()}
            if part == "top":
                print(round(r["x"] + r["w"] * 0.25), round(r["y"] + r["h"] * 0.06),
                      round(r["w"] * 0.5), max(1, round(r["h"] * 0.14)))
            else:
                print(round(r["x"]), round(r["y"]), round(r["w"]), round(r["h"]))
            return 0
    sys.exit(f"no element {path} in {dump}")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
