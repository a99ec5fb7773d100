#!/usr/bin/env python3
"""Writes the seed corpus of the font-file reader's fuzz target: small TrueType files and
collections that hold only a name table (Macintosh and Windows names), one of them cut short."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "font_file_reader")


def name_table(records):
    strings = b""
    table = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    for platform, language, name_id, text in records:
        data = text.encode("utf-16-be") if platform == 3 else text.encode("utf-8")
        encoding = 1 if platform == 3 else 0
        table += struct.pack(">HHHHHH", platform, encoding, language, name_id, len(data),
                             len(strings))
        strings += data
    return table + strings


def font(records, base=0):
    name = name_table(records)
    name_offset = base + 12 + 2 * 16
    return (struct.pack(">IHHHH", 0x00010000, 2, 32, 1, 0) +
            b"head" + struct.pack(">III", 0, name_offset, 0) +
            b"name" + struct.pack(">III", 0, name_offset, len(name)) + name)


def collection(fonts, version=0x00010000):
    header = 12 + 4 * len(fonts) + (12 if version == 0x00020000 else 0)
    offsets, bodies, offset = [], b"", header
    for records in fonts:
        body = font(records, offset)
        offsets.append(offset)
        bodies += body
        offset += len(body)
    head = b"ttcf" + struct.pack(">II", version, len(fonts))
    head += b"".join(struct.pack(">I", o) for o in offsets)
    if version == 0x00020000:
        head += bytes(12)
    return head + bodies


def windows(family, style):
    return [(3, 1033, 1, family), (3, 1033, 2, style)]


SEEDS = {
    "single.ttf": font([(1, 0, 1, "Seed Mac"), (1, 0, 2, "Bold")] + windows("Seed", "Bold Italic")),
    "pair.ttc": collection([windows("First", "Regular"), windows("Second", "Italic")]),
    "signed.ttc": collection([windows("Third", "Bold")], 0x00020000),
    "cut.ttf": font(windows("Cut", "Regular"))[:-5],
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)
