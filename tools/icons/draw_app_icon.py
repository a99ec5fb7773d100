#!/usr/bin/env python3
"""Draws the program's icon at 16, 32, 48 and 256 pixels as RGBA PNGs: a rounded dark tile
holding a 4 x 4 grid of pads, two of them lit, the way the controller's pad grid looks.

Usage: draw_app_icon.py <folder>   writes <folder>/16.png, 32.png, 48.png and 256.png
The output depends on nothing but this script, so the files can be drawn again at any time."""
import struct
import sys
import zlib

TILE = (0x22, 0x26, 0x2E, 255)
PAD = (0x5A, 0x62, 0x70, 255)
LIT = {(1, 1): (0xE8, 0x4A, 0x3C, 255), (2, 2): (0x3C, 0xC8, 0x6E, 255)}
CLEAR = (0, 0, 0, 0)


def inside_rounded(x, y, size, radius):
    cx = min(max(x, radius), size - 1 - radius)
    cy = min(max(y, radius), size - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def draw(size):
    pixels = [[CLEAR] * size for _ in range(size)]
    radius = max(1, size // 8)
    for y in range(size):
        for x in range(size):
            if inside_rounded(x, y, size, radius):
                pixels[y][x] = TILE
    margin = max(2, size // 8)
    cell = (size - 2 * margin) / 4
    gap = max(1, round(cell / 6))
    for row in range(4):
        for column in range(4):
            left = round(margin + column * cell) + gap // 2
            top = round(margin + row * cell) + gap // 2
            right = round(margin + (column + 1) * cell) - (gap - gap // 2)
            bottom = round(margin + (row + 1) * cell) - (gap - gap // 2)
            colour = LIT.get((row, column), PAD)
            for y in range(top, max(top + 1, bottom)):
                for x in range(left, max(left + 1, right)):
                    pixels[y][x] = colour
    return pixels


def png(pixels):
    size = len(pixels)
    raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for size in (16, 32, 48, 256):
        with open(f'{sys.argv[1]}/{size}.png', 'wb') as out:
            out.write(png(draw(size)))


if __name__ == '__main__':
    main()
