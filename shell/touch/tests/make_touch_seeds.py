"""Seed inputs of the touch fuzz target: swipes as its records encode them."""
import os
import sys


def record(kind, device, touch, x, y, carry=0x30):
    def three(v):
        sign = 0x80 if v < 0 else 0
        v = abs(v)
        return bytes([v & 0xFF, (v >> 8) & 0xFF, ((v >> 16) & 0x7F) | sign])
    return bytes([kind | (device << 2) | carry, touch]) + three(x) + three(y)


def swipe(device, x, y0, y1, gap, steps=8):
    data = record(0, device, 1, x, y0) + record(0, device, 2, x + gap, y0)
    for step in range(1, steps + 1):
        y = y0 + (y1 - y0) * step // steps
        data += record(1, device, 1, x, y) + record(1, device, 2, x + gap, y)
    return data + record(2, device, 1, 0, 0, 0) + record(2, device, 2, 0, 0, 0)


def main(folder):
    seeds = {
        'down': bytes([0, 0]) + swipe(0, 20000, 10000, 50000, 3000),
        'up': bytes([0, 0]) + swipe(0, 20000, 50000, 10000, 3000),
        'turned': bytes([1, 1]) + swipe(0, 10000, 20000, 20000, 3000),
        'negative-minimum': bytes([2, 2]) + swipe(1, -200, -400, 400, 50),
        'no-axes': bytes([0, 0]) + swipe(2, 100, 100, 900, 50),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main(sys.argv[1])
