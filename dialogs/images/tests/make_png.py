"""Writes an RGBA PNG to argv[1] of argv[2] x argv[3] pixels, drawn as
argv[4] says, stored interlaced when argv[5] is "interlaced":
- halves: the left half opaque red, the right half opaque blue, fast at any
  size (one row compressed again and again);
- pattern: every pixel different, colour and alpha, for small pictures."""
import struct
import sys
import zlib

ADAM7 = [(0, 8, 0, 8), (0, 8, 4, 8), (4, 8, 0, 4), (0, 4, 2, 4), (2, 4, 0, 2), (0, 2, 1, 2), (1, 2, 0, 1)]


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def pattern_pixel(x, y):
    return bytes(((x * 7) % 256, (y * 13) % 256, (x + y) % 256, (x * y + 40) % 256))


def main():
    path, width, height, drawing = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    interlaced = len(sys.argv) > 5 and sys.argv[5] == 'interlaced'
    compressor = zlib.compressobj(1)
    data = []
    if drawing == 'halves':
        assert not interlaced
        half = width // 2
        row = b'\0' + b'\xc8\0\0\xff' * half + b'\0\0\xc8\xff' * (width - half)
        for _ in range(height):
            data.append(compressor.compress(row))
    else:
        passes = ADAM7 if interlaced else [(0, 1, 0, 1)]
        for row_start, row_step, column_start, column_step in passes:
            if column_start >= width:
                continue
            for y in range(row_start, height, row_step):
                row = b''.join(pattern_pixel(x, y) for x in range(column_start, width, column_step))
                data.append(compressor.compress(b'\0' + row))
    data.append(compressor.flush())
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 1 if interlaced else 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', b''.join(data)) + chunk(b'IEND', b''))


main()
