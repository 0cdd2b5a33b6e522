#!/usr/bin/python3
"""Pictures for the image widget's tests, written into the folder given:
stills, an animated GIF that uses offsets and every disposal, a large
picture, and hostile files. PNGs are written with zlib; the other formats
come from ImageMagick's convert. The same bytes on every run."""
import os
import struct
import subprocess
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(path, width, height, depth, colour, rows):
    """rows: an iterable of raw scanlines (without the filter byte)."""
    compressor = zlib.compressobj(6)
    parts = []
    for row in rows:
        parts.append(compressor.compress(b"\0" + row))
    parts.append(compressor.flush())
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)))
        out.write(chunk(b"IDAT", b"".join(parts)))
        out.write(chunk(b"IEND", b""))


def one_colour_png(path, width, height, pixel):
    """A truecolour PNG of one colour, however large, in a moment: one row is
    compressed after a full flush, which makes every later copy of it the
    same bytes, and the checksum of all rows closes the stream."""
    row = b"\0" + pixel * width
    compressor = zlib.compressobj(9)
    first = compressor.compress(row) + compressor.flush(zlib.Z_FULL_FLUSH)
    again = compressor.compress(row) + compressor.flush(zlib.Z_FULL_FLUSH)
    checksum = 1
    for _ in range(height):
        checksum = zlib.adler32(row, checksum)
    data = first + again * (height - 1) + b"\x03\x00" + struct.pack(">I", checksum)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", data))
        out.write(chunk(b"IEND", b""))


def gradient_rows(width, height):
    for y in range(height):
        yield bytes((x * 255 // max(width - 1, 1), y * 255 // max(height - 1, 1), 128, 255)[c]
                    for x in range(width) for c in range(4))


def large_rows(width, height):
    # Bands of colour: cheap to make, still a real picture to scale.
    for y in range(height):
        shade = (y * 7) % 256
        yield bytes((shade, 255 - shade, 96)) * width


def convert(*arguments):
    subprocess.run(["convert", *arguments], check=True)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    at = lambda name: os.path.join(folder, name)
    png(at("still.png"), 300, 200, 8, 6, gradient_rows(300, 200))
    png(at("large.png"), 4000, 3000, 8, 2, large_rows(4000, 3000))
    convert(at("still.png"), "-background", "white", "-flatten", at("PHOTO.JPG"))
    convert(at("still.png"), "-background", "white", "-flatten", "jpg:" + at("picture.jpeg"))
    convert(at("still.png"), "BMP3:" + at("still.bmp"))
    convert(at("still.png"), "-resize", "64x64!", at("still.ico"))
    convert("-dispose", "none", "-delay", "10", "-size", "64x48", "xc:#204080",
            "-dispose", "background", "-delay", "0", "-page", "+8+6",
            "(", "-size", "20x16", "xc:none", "-fill", "red", "-draw", "circle 10,8 10,2", ")",
            "-dispose", "previous", "-delay", "20", "-page", "+30+20",
            "(", "-size", "16x16", "xc:none", "-fill", "lime", "-draw", "rectangle 2,2 13,13", ")",
            "-dispose", "none", "-delay", "10", "-page", "+40+4", "(", "-size", "12x12", "xc:yellow", ")",
            "-dispose", "background", "-page", "+0+30",
            "(", "-size", "30x18", "xc:none", "-fill", "white", "-draw", "circle 15,9 15,1", ")",
            "-loop", "0", at("anim.gif"))
    convert("-size", "40x30", "xc:orange", at("one.gif"))

    # Hostile: a 30000 x 30000 1-bit picture of a few hundred KB, a very
    # wide one (wider than a bitmap holds), files cut short, a PNG under a GIF's name, text under a
    # PNG's name, an empty JPEG.
    png(at("huge.png"), 30000, 30000, 1, 0, (bytes(3750) for _ in range(30000)))
    png(at("wide.png"), 20000, 100, 8, 2, (bytes(60000) for _ in range(100)))
    # 16000 x 4000, one colour: a few hundred KB that a widget must show
    # within the screen.
    one_colour_png(at("long.png"), 16000, 4000, b"\x30\x60\x90")
    with open(at("still.png"), "rb") as source:
        data = source.read()
    with open(at("cut.png"), "wb") as out:
        out.write(data[: len(data) // 2])
    with open(at("png-named.gif"), "wb") as out:
        out.write(data)
    with open(at("anim.gif"), "rb") as source:
        gif = source.read()
    with open(at("cut.gif"), "wb") as out:
        out.write(gif[: len(gif) // 2])
    with open(at("text.png"), "w") as out:
        out.write("not a picture\n")
    open(at("empty.jpg"), "wb").close()


if __name__ == "__main__":
    main(sys.argv[1])
