#!/usr/bin/env python3
"""Checks on the desktop build's screenshots, with the standard library only (zlib).

  png_check.py not-blank FILE
      the picture is not one flat colour (at least 1% of its pixels differ from the commonest)
  png_check.py color FILE X Y W H RRGGBB [TOLERANCE]
      at least 60% of the rectangle's pixels are within TOLERANCE (default 12 of 255 per
      channel) of the colour
  png_check.py ink FILE X Y W H
      the rectangle holds drawn content: at least 2% of its pixels differ from the
      rectangle's commonest colour (a label over a plain background)
  png_check.py pixel FILE X Y
      prints the pixel's colour as RRGGBB

Rectangles are screen pixels, origin top-left, as the state dump gives them. Exit code 0 when
the check holds, 1 with a one-line reason when not, 2 on a bad picture or arguments.
"""
import struct
import sys
import zlib
from collections import Counter


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    width = height = None
    color_type = bit_depth = None
    idat = b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, bit_depth, color_type = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if bit_depth != 8 or color_type not in (2, 6):
        raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures are read")
    channels = 4 if color_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        unfilter(kind, line, previous, channels)
        rows.append(line)
        previous = line
    pixels = [[tuple(row[x * channels:x * channels + 3]) for x in range(width)] for row in rows]
    return width, height, pixels


def unfilter(kind, line, previous, bpp):
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        corner = previous[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            line[i] = (line[i] + predictor) & 0xFF


def region(pixels, width, height, x, y, w, h):
    x0, y0 = max(0, int(x)), max(0, int(y))
    x1, y1 = min(width, int(x + w)), min(height, int(y + h))
    return [pixels[j][i] for j in range(y0, y1) for i in range(x0, x1)]


def near(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def hex_color(c):
    return "".join(f"{v:02x}" for v in c)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[0])
        return 2
    check, path = argv[1], argv[2]
    try:
        width, height, pixels = read_png(path)
    except (OSError, ValueError, zlib.error) as error:
        print(f"png_check: {error}")
        return 2
    if check == "not-blank":
        everything = [p for row in pixels for p in row]
        common, count = Counter(everything).most_common(1)[0]
        if len(everything) - count < len(everything) // 100:
            print(f"png_check: {path} is blank (all {hex_color(common)})")
            return 1
        return 0
    if check == "pixel":
        print(hex_color(pixels[int(argv[4])][int(argv[3])]))
        return 0
    x, y, w, h = (float(v) for v in argv[3:7])
    area = region(pixels, width, height, x, y, w, h)
    if not area:
        print(f"png_check: rectangle {x},{y} {w}x{h} is outside the {width}x{height} picture")
        return 1
    if check == "color":
        want = tuple(int(argv[7][i:i + 2], 16) for i in (0, 2, 4))
        tolerance = int(argv[8]) if len(argv) > 8 else 12
        matching = sum(1 for p in area if near(p, want, tolerance))
        if matching < 0.6 * len(area):
            common = Counter(area).most_common(1)[0][0]
            print(f"png_check: {path}: only {matching} of {len(area)} pixels are near "
                  f"{argv[7]}; the commonest is {hex_color(common)}")
            return 1
        return 0
    if check == "ink":
        common, count = Counter(area).most_common(1)[0]
        if len(area) - count < max(1, len(area) // 50):
            print(f"png_check: {path}: nothing drawn in {x},{y} {w}x{h} "
                  f"(all {hex_color(common)})")
            return 1
        return 0
    print(f"png_check: unknown check {check}")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
