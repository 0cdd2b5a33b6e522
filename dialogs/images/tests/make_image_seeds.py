"""Writes the seed inputs of the picture fuzz target into folder argv[1]:
small pictures of every format the header reader knows, and headers that
declare too many pixels."""
import pathlib
import struct
import sys
import zlib


def png(width, height, rows=True):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    raw = b''.join(b'\0' + b'\x80\x40\x20' * width for _ in range(height)) if rows else b''
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def bmp(width, height):
    row = (b'\x20\x40\x80' * width).ljust((width * 3 + 3) // 4 * 4, b'\0')
    pixels = row * height
    return (b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54) +
            struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0) + pixels)


def gif_data(code_size, pixels):
    """Literal codes only, each at the width a decoder reads it."""
    clear = 1 << code_size
    value = bits = 0
    width, table = code_size + 1, clear + 2
    packed = bytearray()
    for index, code in enumerate([clear] + list(pixels) + [clear + 1]):
        value |= code << bits
        bits += width
        if 1 < index <= len(pixels) and table < 4096:
            table += 1
            if table == 1 << width and width < 12:
                width += 1
        while bits >= 8:
            packed.append(value & 0xff)
            value >>= 8
            bits -= 8
    if bits:
        packed.append(value & 0xff)
    blocks = b''.join(bytes([len(packed[i:i + 255])]) + packed[i:i + 255] for i in range(0, len(packed), 255))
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


def icon(picture):
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 0, 0, 0, 0, 1, 32, len(picture), 22) + picture


SEEDS = {
    'small.png': png(3, 2),
    'huge.png': png(20000, 20000, rows=False),
    'small.bmp': bmp(2, 2),
    'small.gif': gif(),
    'small.ico': icon(png(4, 4)),
    # Once divided by zero in the toolkit's decoder.
    'zero-maxval.ppm': b'P6\n2 2\n0\n' + b'\x10' * 12,
    'small.jpg': (b'\xff\xd8\xff\xc0\x00\x0b\x08\x00\x02\x00\x02\x01\x01\x11\x00\xff\xd9'),
}


def main():
    folder = pathlib.Path(sys.argv[1])
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)


if __name__ == '__main__':
    sys.exit(main())
