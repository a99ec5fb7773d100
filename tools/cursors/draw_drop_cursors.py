#!/usr/bin/env python3
"""Draws the program's two drop cursors as 32 x 32 RGBA PNGs: an arrow whose tip is the hot spot
(0, 0) with a small box below it, plain for a move and with a plus sign for a copy.

Usage: draw_drop_cursors.py <folder>   writes <folder>/102.png (move) and <folder>/103.png (copy)
The output depends on nothing but this script, so the files can be drawn again at any time."""
import struct
import sys
import zlib

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def arrow_inside(x, y):
    # The classic pointer: a wedge 12 pixels tall with a short tail.
    if y < 12:
        return x <= y * 7 // 11
    if y < 17:
        return 3 + (y - 12) // 2 <= x <= 5 + (y - 12) // 2 and x <= 7
    return False


def draw(copy):
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    inside = [[arrow_inside(x, y) for x in range(SIZE)] for y in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside[y][x]:
                edge = any(
                    not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and inside[y + dy][x + dx])
                    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
                pixels[y][x] = BLACK if edge else WHITE
    # The box the dragged files stand for.
    for y in range(18, 28):
        for x in range(10, 22):
            border = y in (18, 27) or x in (10, 21)
            pixels[y][x] = BLACK if border else WHITE
    if copy:
        # A plus sign two pixels thick in the middle of the box.
        for i in range(-3, 5):
            for j in (0, 1):
                pixels[22 + j][15 + i] = BLACK
                pixels[22 + i][15 + j] = BLACK
    return pixels


def png(pixels):
    raw = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    folder = sys.argv[1]
    for name, copy in (('102.png', False), ('103.png', True)):
        with open(f'{folder}/{name}', 'wb') as out:
            out.write(png(draw(copy)))


if __name__ == '__main__':
    main()
