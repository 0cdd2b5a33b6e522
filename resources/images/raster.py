"""A small anti-aliased rasteriser for the theme's pictures.

Shapes are signed distance functions (negative inside, in pixels); a pixel's
coverage is 0.5 - distance at its centre, clamped, which gives a one-pixel
anti-aliased edge. Pictures are premultiplied RGBA floats and are written as
8-bit RGBA PNG files with no time or text chunks, so the bytes depend only on
the drawing code.
"""
import math
import struct
import zlib

# Shapes ----------------------------------------------------------------------
# A shape is a function (x, y) -> signed distance. The block walker below
# relies on |d| never being larger than the true distance to the edge, which
# holds for the exact primitives and for min/max combinations of them.


def rounded_rect(x0, y0, x1, y1, radius, radii=None):
    """Radii, when given, are (top-left, top-right, bottom-right, bottom-left)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2, (y1 - y0) / 2
    tl, tr, br, bl = radii or (radius,) * 4

    def sd(x, y):
        px, py = x - cx, y - cy
        if px > 0:
            r = br if py > 0 else tr
        else:
            r = bl if py > 0 else tl
        qx, qy = abs(px) - hx + r, abs(py) - hy + r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return sd


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - width / 2


def segment(ax, ay, bx, by, width):
    """A stroke with round caps."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def sd(x, y):
        t = min(1.0, max(0.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2
    return sd


def polyline(points, width):
    return union(*[segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)])


def arc(cx, cy, radius, start, sweep, width):
    """A stroke along a circle from `start` degrees, turning `sweep` degrees
    (counter-clockwise on screen for positive values, y pointing down)."""
    a0 = math.radians(start)
    a1 = math.radians(start + sweep)
    ends = [(cx + radius * math.cos(a), cy - radius * math.sin(a)) for a in (a0, a1)]
    low, span = (a0, a1 - a0) if sweep >= 0 else (a1, a0 - a1)

    def sd(x, y):
        angle = math.atan2(cy - y, x - cx)
        if (angle - low) % (2 * math.pi) <= span:
            return abs(math.hypot(x - cx, y - cy) - radius) - width / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return sd


def polygon(points):
    """Any simple polygon; exact distance with the even-odd inside rule."""
    n = len(points)

    def sd(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i - 1]
            bx, by = points[i]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = min(1.0, max(0.0, (wx * ex + wy * ey) / ((ex * ex + ey * ey) or 1e-9)))
            best = min(best, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        d = math.sqrt(best)
        return -d if inside else d
    return sd


def rounded_polygon(points, radius):
    """A polygon with its corners rounded by `radius` (it grows by it)."""
    base = polygon(points)
    return lambda x, y: base(x, y) - radius


def rotated(shape, cx, cy, degrees):
    """The shape turned about (cx, cy), clockwise on screen for positive degrees."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def sd(x, y):
        dx, dy = x - cx, y - cy
        return shape(cx + dx * c + dy * s, cy - dx * s + dy * c)
    return sd


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def subtract(shape, *cuts):
    return lambda x, y: max([shape(x, y)] + [-cut(x, y) for cut in cuts])


def intersect(*shapes):
    return lambda x, y: max(shape(x, y) for shape in shapes)


def grown(shape, amount):
    return lambda x, y: shape(x, y) - amount


# Paints ----------------------------------------------------------------------
# A paint gives the straight (not premultiplied) RGBA of a pixel centre.


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (alpha,)


def with_alpha(color, alpha):
    return color[:3] + (color[3] * alpha,)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def vertical(y0, top, y1, bottom):
    """A gradient from `top` at row y0 to `bottom` at row y1."""
    span = (y1 - y0) or 1e-9
    return lambda x, y: mix(top, bottom, min(1.0, max(0.0, (y - y0) / span)))


def diagonal(x0, y0, start, x1, y1, end):
    ex, ey = x1 - x0, y1 - y0
    length2 = (ex * ex + ey * ey) or 1e-9
    return lambda x, y: mix(start, end, min(1.0, max(0.0, ((x - x0) * ex + (y - y0) * ey) / length2)))


def radial(cx, cy, radius, inner, outer):
    return lambda x, y: mix(inner, outer, min(1.0, math.hypot(x - cx, y - cy) / radius))


# Pictures --------------------------------------------------------------------


class Picture:
    """Premultiplied RGBA floats, row by row from the top."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        size = width * height
        self.r, self.g, self.b, self.a = ([0.0] * size for _ in range(4))

    def fill(self, shape, paint, opacity=1.0, bounds=None, softness=0.0):
        """Blends `paint` over the picture where `shape` covers it. With a
        softness above zero the edge fades over that many pixels (shadows
        and glows)."""
        x0, y0, x1, y1 = bounds or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        solid = paint if isinstance(paint, tuple) else None
        edge = 0.5 + softness
        block = 8
        reach = block * 0.7072 + edge  # half a block's diagonal plus the edge band
        for by in range(y0, y1, block):
            for bx in range(x0, x1, block):
                ey, ex = min(by + block, y1), min(bx + block, x1)
                d = shape((bx + ex) / 2, (by + ey) / 2)
                if d > reach:
                    continue
                whole = d < -reach
                for y in range(by, ey):
                    row = y * self.width
                    for x in range(bx, ex):
                        if whole:
                            cover = 1.0
                        else:
                            dist = shape(x + 0.5, y + 0.5)
                            if softness:
                                t = min(1.0, max(0.0, (softness - dist) / (2 * softness)))
                                cover = t * t * (3 - 2 * t)
                            else:
                                cover = min(1.0, max(0.0, 0.5 - dist))
                            if cover <= 0.0:
                                continue
                        self._blend(row + x, solid or paint(x + 0.5, y + 0.5), cover * opacity)

    def fill_mask(self, mask, left, top, paint, opacity=1.0):
        """Blends `paint` through a coverage mask (a Mask) placed at (left, top)."""
        solid = paint if isinstance(paint, tuple) else None
        for my in range(mask.height):
            y = top + my
            if not 0 <= y < self.height:
                continue
            for mx in range(mask.width):
                x = left + mx
                cover = mask.values[my * mask.width + mx]
                if cover <= 0.0 or not 0 <= x < self.width:
                    continue
                self._blend(y * self.width + x, solid or paint(x + 0.5, y + 0.5), cover * opacity)

    def _blend(self, i, color, cover):
        """Pixel i becomes `color` (straight RGBA) over itself at `cover`."""
        cr, cg, cb, ca = color
        alpha = ca * cover
        if alpha <= 0.0:
            return
        keep = 1.0 - alpha
        self.r[i] = cr * alpha + self.r[i] * keep
        self.g[i] = cg * alpha + self.g[i] * keep
        self.b[i] = cb * alpha + self.b[i] * keep
        self.a[i] = alpha + self.a[i] * keep

    def set_alpha_floor(self, floor):
        """Lifts every pixel to at least `floor` alpha (black where it was
        clear), so the whole rectangle takes clicks where input follows alpha."""
        for i in range(self.width * self.height):
            if self.a[i] < floor:
                self.a[i] = floor

    def png_bytes(self):
        rows = []
        for y in range(self.height):
            row = bytearray(b"\x00")  # filter type 0: the row as it is
            for i in range(y * self.width, (y + 1) * self.width):
                a = self.a[i]
                a8 = int(round(min(1.0, a) * 255))
                if a8 == 0:
                    row += b"\x00\x00\x00\x00"
                    continue
                row += bytes((_channel(self.r[i], a), _channel(self.g[i], a), _channel(self.b[i], a), a8))
            rows.append(bytes(row))
        return encode_png(self.width, self.height, b"".join(rows))


def _channel(premultiplied, alpha):
    return int(round(min(1.0, max(0.0, premultiplied / alpha)) * 255))


class Mask:
    """Coverage values 0..1, row by row (glyphs of text)."""

    def __init__(self, width, height, values):
        self.width, self.height, self.values = width, height, values


def encode_png(width, height, raw_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw_rows, 9)) + chunk(b"IEND", b""))
