"""Writes into folder argv[1] small files of formats that cannot be decoded
reduced, each declaring a picture whose whole decode takes hundreds of
megabytes, and a large PNG inside an icon, which can:
- progressive-cut.jpg: a progressive JPEG of 8192 x 8192, cut after 423 bytes;
- progressive.jpg: the same whole, its first scan of grey blocks and its end;
- rle8.bmp, rle4.bmp: run-length bitmaps declaring 8192 x 8191 with a few runs;
- deflate.tif: a deflate-compressed TIFF of 8000 x 8000 black pixels;
- png-inside.ico: an icon holding an 8000 x 8000 PNG, left half red, right blue."""
import pathlib
import struct
import sys
import zlib


def segment(marker, body):
    return b'\xff' + bytes([marker]) + struct.pack('>H', len(body) + 2) + body


def progressive_jpeg(side):
    """Three full-resolution components; the only Huffman code, one 0 bit,
    says "no change" to every block's DC value."""
    components = b''.join(bytes([i, 0x11, 0]) for i in (1, 2, 3))
    header = (b'\xff\xd8' + segment(0xdb, b'\0' + b'\1' * 64) +
              segment(0xc2, struct.pack('>BHHB', 8, side, side, 3) + components) +
              segment(0xc4, b'\0' + b'\1' + b'\0' * 15 + b'\0') +
              segment(0xda, b'\3' + b''.join(bytes([i, 0]) for i in (1, 2, 3)) + b'\0\0\0'))
    blocks = 3 * (side // 8) ** 2
    return header + bytes(blocks // 8) + b'\xff\xd9'


def rle_bitmap(width, height, bits):
    """A few runs, then the end of the bitmap: the rest is left unpainted."""
    colours = 1 << bits
    palette = b''.join(bytes((i * 255 // (colours - 1), 0, 0, 0)) for i in range(colours))
    runs = b'\xff\x01' * 4 + b'\x00\x00' + b'\x10\x02' + b'\x00\x01'
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 1 if bits == 8 else 2, len(runs), 2835, 2835,
                       colours, 0)
    return b'BM' + struct.pack('<IHHI', offset + len(runs), 0, 0, offset) + info + palette + runs


def tiff(width, height, data, compression):
    """RGB in one strip, `data` compressed as `compression` says (1 none, 8 deflate)."""
    count = 10
    values = 8 + 2 + count * 12 + 4
    tags = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, values), (259, 3, 1, compression),
            (262, 3, 1, 2), (273, 4, 1, values + 6), (277, 3, 1, 3), (278, 4, 1, height),
            (279, 4, 1, len(data)), (284, 3, 1, 1)]
    directory = struct.pack('<H', count) + b''.join(
        struct.pack('<HHI', tag, kind, n) + (struct.pack('<HH', value, 0) if kind == 3 and n == 1
                                             else struct.pack('<I', value))
        for tag, kind, n, value in tags) + struct.pack('<I', 0)
    return b'II*\0' + struct.pack('<I', 8) + directory + struct.pack('<HHH', 8, 8, 8) + data


def deflate_tiff(side):
    compressor = zlib.compressobj(9)
    row = bytes(side * 3)
    data = b''.join(compressor.compress(row) for _ in range(side)) + compressor.flush()
    return tiff(side, side, data, 8)


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def png_halves(side):
    compressor = zlib.compressobj(9)
    half = side // 2
    row = b'\0' + b'\xc8\0\0' * half + b'\0\0\xc8' * (side - half)
    data = b''.join(compressor.compress(row) for _ in range(side)) + compressor.flush()
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', data) + chunk(b'IEND', b''))


def icon(picture, side=0):
    """One entry, whose directory claims `side` pixels (0: 256 or more)."""
    return (struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(picture), 22) +
            picture)


def main():
    folder = pathlib.Path(sys.argv[1])
    whole = progressive_jpeg(8192)
    files = {
        'progressive-cut.jpg': whole[:423],
        'progressive.jpg': whole,
        'rle8.bmp': rle_bitmap(8192, 8191, 8),
        'rle4.bmp': rle_bitmap(8192, 8191, 4),
        'deflate.tif': deflate_tiff(8000),
        'png-inside.ico': icon(png_halves(8000)),
    }
    for name, data in files.items():
        (folder / name).write_bytes(data)


if __name__ == '__main__':
    sys.exit(main())
