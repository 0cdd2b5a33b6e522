"""Writes the seed inputs of the picture fuzz target into folder argv[2]:
pictures of every kind the loader decodes, most of them large enough for
the fuzz target's 64-pixel icon to be decoded reduced, and headers that
declare more than a picture may take. argv[1] is the program that writes
the JPEG kinds into the same folder."""
import pathlib
import struct
import subprocess
import sys
import zlib

from make_costly_pictures import chunk, icon, progressive_jpeg, rle_bitmap, tiff

ADAM7 = [(0, 8, 0, 8), (0, 8, 4, 8), (4, 8, 0, 4), (0, 4, 2, 4), (2, 4, 0, 2), (0, 2, 1, 2), (1, 2, 0, 1)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def packed(samples, depth):
    if depth == 16:
        return b''.join(struct.pack('>H', s) for s in samples)
    if depth == 8:
        return bytes(samples)
    value, bits, out = 0, 0, bytearray()
    for sample in samples:
        value, bits = value << depth | sample, bits + depth
        if bits == 8:
            out.append(value)
            value = bits = 0
    if bits:
        out.append(value << (8 - bits))
    return bytes(out)


def png(width, height, colour=2, depth=8, interlaced=False, extra=b''):
    """Tiles of 16 pixels, so that the file stays small at any size; a
    palette picture's indices run through its palette."""
    channels = CHANNELS[colour]
    top = (1 << depth) - 1

    def sample(x, y, c):
        tile = x // 16 + y // 16 * 3 + c * 5
        return tile % 4 if colour == 3 else tile * 37 % (top + 1)

    raw = []
    for row0, row_step, column0, column_step in (ADAM7 if interlaced else [(0, 1, 0, 1)]):
        columns = range(column0, width, column_step)
        if not columns:
            continue
        for y in range(row0, height, row_step):
            raw.append(b'\0' + packed([sample(x, y, c) for x in columns for c in range(channels)], depth))
    header = struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + extra +
            chunk(b'IDAT', zlib.compress(b''.join(raw), 9)) + chunk(b'IEND', b''))


def bmp(width, height):
    row = (b'\x20\x40\x80' * width).ljust((width * 3 + 3) // 4 * 4, b'\0')
    pixels = row * height
    return (b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54) +
            struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0) + pixels)


def icon_bitmap(side):
    """A 32-bit bitmap as an icon stores it: twice its height, then the mask."""
    pixels = b'\x10\x80\xf0\xc0' * side * side
    mask = bytes((side + 31) // 32 * 4 * side)
    return struct.pack('<IiiHHIIiiII', 40, side, 2 * side, 1, 32, 0, 0, 0, 0, 0, 0) + pixels + mask


def tiles(width, height):
    """RGB rows of tiles of 16 pixels."""
    return b''.join(bytes((x // 16 * 40 % 256, y // 16 * 60 % 256, 90)) for y in range(height) for x in range(width))


def gif_data(code_size, pixels):
    """Literal codes only, each at the width a decoder reads it."""
    clear = 1 << code_size
    value = bits = 0
    width, table = code_size + 1, clear + 2
    out = bytearray()
    for index, code in enumerate([clear] + list(pixels) + [clear + 1]):
        value |= code << bits
        bits += width
        if 1 < index <= len(pixels) and table < 4096:
            table += 1
            if table == 1 << width and width < 12:
                width += 1
        while bits >= 8:
            out.append(value & 0xff)
            value >>= 8
            bits -= 8
    if bits:
        out.append(value & 0xff)
    blocks = b''.join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255))
    return bytes([code_size]) + blocks + b'\0'


def gif():
    """Two frames: a control block with transparency and disposal, an
    interlaced frame with a palette of its own."""
    palette = bytes(range(12))
    first = (b'\x21\xf9\x04\x09\x0a\x00\x01\x00' + b',' + struct.pack('<HHHH', 0, 0, 4, 3) + b'\x00' +
             gif_data(2, [i % 4 for i in range(12)]))
    second = (b'\x21\xf9\x04\x0c\x14\x00\x00\x00' + b',' + struct.pack('<HHHH', 1, 1, 3, 2) + b'\xc1' +
              bytes(range(20, 32)) + gif_data(2, [3, 2, 1, 0, 1, 2]))
    return b'GIF89a' + struct.pack('<HH', 4, 3) + b'\x81\x00\x00' + palette + first + second + b';'


def rle8(width, height):
    """Runs, an absolute stretch, a move and the ends of lines and bitmap."""
    palette = b''.join(bytes((i, 255 - i, i // 2, 0)) for i in range(256))
    runs = (b'\x40\x05\x00\x04\x01\x02\x03\x04' + b'\x00\x00' + b'\x00\x02\x03\x02' + b'\x82\x09' + b'\x00\x00' +
            b'\x20\x07\x00\x01')
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 1, len(runs), 0, 0, 256, 0)
    return b'BM' + struct.pack('<IHHI', offset + len(runs), 0, 0, offset) + info + palette + runs


PALETTE = chunk(b'PLTE', bytes((255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0)))

SEEDS = {
    'small.png': png(3, 2),
    'huge.png': (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 20000, 20000, 8, 2, 0, 0, 0)) +
                 chunk(b'IDAT', zlib.compress(b'')) + chunk(b'IEND', b'')),
    'rgb.png': png(150, 131),
    'rgba-interlaced.png': png(147, 133, colour=6, interlaced=True),
    'rgb-16bit.png': png(140, 130, depth=16),
    'rgba-16bit-interlaced.png': png(131, 129, colour=6, depth=16, interlaced=True),
    'palette-transparent.png': png(160, 140, colour=3, depth=2, extra=PALETTE + chunk(b'tRNS', b'\xff\x80\x00')),
    'gray.png': png(130, 150, colour=0),
    'gray-1bit-transparent.png': png(133, 131, colour=0, depth=1, extra=chunk(b'tRNS', b'\0\1')),
    'gray-alpha.png': png(129, 140, colour=4),
    'small.bmp': bmp(2, 2),
    'rle8.bmp': rle8(140, 130),
    'rle4.bmp': rle_bitmap(140, 130, 4),
    'rle8-declares-8192x8191.bmp': rle_bitmap(8192, 8191, 8),
    'small.gif': gif(),
    'png-inside.ico': icon(png(150, 140, colour=6)),
    'bmp-inside.ico': icon(icon_bitmap(16), 16),
    'deflate.tif': tiff(130, 129, zlib.compress(tiles(130, 129), 9), 8),
    'uncompressed.tif': tiff(20, 10, tiles(20, 10), 1),
    'progressive-declares-8192x8192.jpg': progressive_jpeg(8192)[:423],
    # Once divided by zero in the toolkit's decoder.
    'zero-maxval.ppm': b'P6\n2 2\n0\n' + b'\x10' * 12,
    'small.jpg': (b'\xff\xd8\xff\xc0\x00\x0b\x08\x00\x02\x00\x02\x01\x01\x11\x00\xff\xd9'),
}


def main():
    folder = pathlib.Path(sys.argv[2])
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)
    subprocess.run([sys.argv[1], str(folder)], check=True)


if __name__ == '__main__':
    sys.exit(main())
