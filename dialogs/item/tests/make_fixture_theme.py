#!/usr/bin/python3
"""Writes the icon shop's fixture theme under the folder given: icon sets in
Images/icon/ and its sub-folders, with the odd files the shop must skip.
Deterministic: two runs give identical bytes."""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rgba):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    row = bytes(rgba) * width
    raw = b"".join(b"\x00" + row for _ in range(height))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def oversized_header():
    # 9000 x 9000 (81 megapixels) announced, a few bytes of data.
    header = struct.pack(">IIBBBBB", 9000, 9000, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00" * 64)) + chunk(b"IEND", b"")


def write(root, name, data):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


RED, GREEN, BLUE, YELLOW = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255)

FILES = {
    "Images/icon/home_normal.png": png(24, 24, RED),
    "Images/icon/home_hover.png": png(24, 24, GREEN),
    "Images/icon/x_hover.png": png(24, 24, GREEN),
    "Images/icon/big_normal.png": png(512, 256, BLUE),
    "Images/icon/tiny_normal.png": png(16, 16, YELLOW),
    "Images/icon/broken_normal.png": b"\x89PNG\r\n\x1a\nnot a picture",
    "Images/icon/huge_normal.png": oversized_header(),
    "Images/icon/.hidden_normal.png": png(8, 8, RED),
    "Images/icon/Arrows/up_normal.png": png(20, 20, BLUE),
    "Images/icon/Arrows/up_press.png": png(20, 20, YELLOW),
    "Images/icon/Arrows/Deep/deep_normal.png": png(20, 20, RED),
    "Images/icon/Blank/readme.txt": b"no icons here\n",
    "Images/icon/.dot/dot_normal.png": png(8, 8, RED),
}

if __name__ == "__main__":
    for name, data in sorted(FILES.items()):
        write(sys.argv[1], name, data)
