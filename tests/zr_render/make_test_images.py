#!/usr/bin/env python3
"""Writes the small PNG images under resources/GDIPLUS that the bitmap tests decode.

The pixel values are chosen by hand (and repeated in BitmapTest.cpp), so the images are made
here, byte by byte, rather than by any image program. Run it again only to change the images:
    python3 tests/zr_render/make_test_images.py
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "resources", "GDIPLUS")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour_type, rows, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(HERE, exist_ok=True)

    # 4 x 3 RGBA, 8 bits: straight colours with partial and zero alpha.
    rgba = [
        [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255)],
        [(200, 100, 50, 128), (10, 20, 30, 1), (255, 128, 0, 0), (0, 0, 0, 255)],
        [(1, 2, 3, 4), (250, 251, 252, 253), (128, 128, 128, 128), (64, 32, 16, 8)],
    ]
    write("rgba8.png", png(4, 3, 8, 6, [bytes(c for p in row for c in p) for row in rgba]))

    # 3 x 2 palette, 8 bits, with a transparency chunk for the first two entries.
    palette = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
    plte = chunk(b"PLTE", bytes(c for p in palette for c in p))
    trns = chunk(b"tRNS", bytes([0, 128]))
    write("palette.png", png(3, 2, 8, 3, [bytes([0, 1, 2]), bytes([3, 2, 1])], plte + trns))

    # 8 x 1 grey, 1 bit: black and white alternating.
    write("grey1.png", png(8, 1, 1, 0, [bytes([0b01010101])]))

    # 2 x 1 RGB, 16 bits: full and empty channels only.
    write("rgb16.png", png(2, 1, 16, 2, [struct.pack(">6H", 0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0)]))

    # 40 x 20 RGBA: red = 6 x, green = 12 y, blue = 255 - x, opaque; the cut-out tests read it.
    rows = []
    for y in range(20):
        rows.append(bytes(c for x in range(40) for c in (6 * x, 12 * y, 255 - x, 255)))
    knob = png(40, 20, 8, 6, rows)
    write("knob.png", knob)

    # The same image cut short in the middle of its image data.
    write("truncated.png", knob[:len(knob) // 2])


if __name__ == "__main__":
    main()
