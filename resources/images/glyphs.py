"""The pictograms of the theme, drawn in a square box of any size.

Each glyph is a function (left, top, size) -> shape; coordinates below are
fractions of the box, so one drawing serves the 26-pixel list icons, the
46-pixel launcher symbols and the larger buttons alike.
"""
import math

from raster import (arc, circle, polygon, polyline, rounded_polygon, rounded_rect, rotated, segment,
                    subtract, union, ring)


class Box:
    def __init__(self, left, top, size):
        self.left, self.top, self.size = left, top, size

    def p(self, fx, fy):
        return self.left + fx * self.size, self.top + fy * self.size

    def n(self, fraction):
        return fraction * self.size

    def pts(self, *pairs):
        return [self.p(fx, fy) for fx, fy in pairs]


def stroke(box):
    return max(1.6, box.n(0.105))


def help_glyph(box):
    w = stroke(box)
    cx, cy = box.p(0.5, 0.36)
    hook = arc(cx, cy, box.n(0.16), 165, -225, w)
    end = (cx + box.n(0.16) * math.cos(math.radians(-60)), cy - box.n(0.16) * math.sin(math.radians(-60)))
    stem = polyline([end, box.p(0.5, 0.58), box.p(0.5, 0.62)], w)
    dot = circle(*box.p(0.5, 0.78), w * 0.72)
    return union(hook, stem, dot)


def run_glyph(box):
    return rounded_polygon(box.pts((0.38, 0.27), (0.38, 0.73), (0.74, 0.5)), box.n(0.04))


def add_glyph(box):
    w = stroke(box)
    return union(segment(*box.p(0.5, 0.26), *box.p(0.5, 0.74), w),
                 segment(*box.p(0.26, 0.5), *box.p(0.74, 0.5), w))


def remove_glyph(box):
    return segment(*box.p(0.28, 0.5), *box.p(0.72, 0.5), stroke(box))


def cross_glyph(box):
    w = stroke(box)
    return union(segment(*box.p(0.31, 0.31), *box.p(0.69, 0.69), w),
                 segment(*box.p(0.69, 0.31), *box.p(0.31, 0.69), w))


def check_glyph(box):
    return polyline(box.pts((0.27, 0.52), (0.43, 0.68), (0.74, 0.34)), stroke(box))


def modify_glyph(box):
    body = rounded_rect(*box.p(0.44, 0.16), *box.p(0.58, 0.62), box.n(0.02))
    tip = polygon(box.pts((0.44, 0.66), (0.58, 0.66), (0.51, 0.84)))
    pencil = rotated(union(body, tip), *box.p(0.51, 0.5), 40)
    return pencil


def move_glyph(box):
    w = stroke(box) * 0.85
    parts = [segment(*box.p(0.5, 0.2), *box.p(0.5, 0.8), w), segment(*box.p(0.2, 0.5), *box.p(0.8, 0.5), w)]
    for angle in (0, 90, 180, 270):
        head = polyline(box.pts((0.41, 0.29), (0.5, 0.2), (0.59, 0.29)), w)
        parts.append(rotated(head, *box.p(0.5, 0.5), angle))
    return union(*parts)


def file_glyph(box):
    w = stroke(box) * 0.8
    outline = polyline(box.pts((0.6, 0.2), (0.3, 0.2), (0.3, 0.8), (0.7, 0.8), (0.7, 0.31), (0.6, 0.2)), w)
    fold = polyline(box.pts((0.59, 0.21), (0.59, 0.33), (0.69, 0.33)), w)
    lines = [segment(*box.p(0.4, fy), *box.p(0.6, fy), w * 0.8) for fy in (0.49, 0.63)]
    return union(outline, fold, *lines)


def folder_glyph(box):
    back = rounded_polygon(box.pts((0.22, 0.3), (0.43, 0.3), (0.49, 0.36), (0.78, 0.36), (0.78, 0.72),
                                   (0.22, 0.72)), box.n(0.035))
    front = rounded_rect(*box.p(0.22, 0.44), *box.p(0.78, 0.72), box.n(0.04))
    return subtract(union(back, front), segment(*box.p(0.24, 0.44), *box.p(0.76, 0.44), box.n(0.045)))


def option_glyph(box):
    w = stroke(box) * 0.8
    parts = []
    for fy, knob in ((0.31, 0.62), (0.5, 0.38), (0.69, 0.56)):
        parts.append(segment(*box.p(0.24, fy), *box.p(0.76, fy), w))
        parts.append(circle(*box.p(knob, fy), box.n(0.085)))
    return union(*parts)


def theme_glyph(box):
    w = stroke(box) * 0.8
    top = polygon(box.pts((0.5, 0.22), (0.8, 0.38), (0.5, 0.54), (0.2, 0.38)))
    lower = [polyline(box.pts((0.2, fy), (0.5, fy + 0.16), (0.8, fy)), w) for fy in (0.52, 0.65)]
    return union(top, *lower)


def appearance_glyph(box):
    cx, cy = box.p(0.5, 0.5)
    outline = ring(cx, cy, box.n(0.25), stroke(box) * 0.8)
    half = polygon([(cx, cy - box.n(0.26)), (cx + box.n(0.3), cy - box.n(0.26)),
                    (cx + box.n(0.3), cy + box.n(0.26)), (cx, cy + box.n(0.26))])
    disc = circle(cx, cy, box.n(0.25))
    return union(outline, lambda x, y: max(half(x, y), disc(x, y)))


def graphics_glyph(box):
    w = stroke(box) * 0.8
    x0, y0 = box.p(0.2, 0.24)
    x1, y1 = box.p(0.8, 0.64)
    screen = subtract(rounded_rect(x0, y0, x1, y1, box.n(0.06)),
                      rounded_rect(x0 + w, y0 + w, x1 - w, y1 - w, box.n(0.02)))
    stand = union(segment(*box.p(0.5, 0.64), *box.p(0.5, 0.76), w),
                  segment(*box.p(0.36, 0.77), *box.p(0.64, 0.77), w))
    return union(screen, stand)


def sound_glyph(box):
    w = stroke(box) * 0.8
    speaker = rounded_polygon(box.pts((0.2, 0.41), (0.31, 0.41), (0.45, 0.28), (0.45, 0.72), (0.31, 0.59),
                                      (0.2, 0.59)), box.n(0.025))
    cx, cy = box.p(0.47, 0.5)
    waves = [arc(cx, cy, box.n(r), -40, 80, w) for r in (0.14, 0.27)]
    return union(speaker, *waves)


def guide_glyph(box):
    w = stroke(box) * 0.8
    left = polyline(box.pts((0.5, 0.32), (0.36, 0.26), (0.2, 0.27), (0.2, 0.7), (0.36, 0.69), (0.5, 0.75)), w)
    right = polyline(box.pts((0.5, 0.32), (0.64, 0.26), (0.8, 0.27), (0.8, 0.7), (0.64, 0.69), (0.5, 0.75)), w)
    spine = segment(*box.p(0.5, 0.33), *box.p(0.5, 0.73), w)
    return union(left, right, spine)


def logout_glyph(box):
    w = stroke(box)
    cx, cy = box.p(0.5, 0.53)
    return union(arc(cx, cy, box.n(0.23), 120, 300, w), segment(*box.p(0.5, 0.22), *box.p(0.5, 0.5), w))


def gear_glyph(box):
    cx, cy = box.p(0.5, 0.5)
    teeth = [rotated(rounded_rect(cx - box.n(0.065), cy - box.n(0.33), cx + box.n(0.065), cy, box.n(0.025)),
                     cx, cy, angle) for angle in range(0, 360, 45)]
    wheel = union(circle(cx, cy, box.n(0.24)), *teeth)
    return subtract(wheel, circle(cx, cy, box.n(0.1)))


def search_glyph(box):
    w = stroke(box)
    return union(ring(*box.p(0.44, 0.44), box.n(0.17), w), segment(*box.p(0.57, 0.57), *box.p(0.75, 0.75), w * 1.1))


def pin_glyph(box):
    head = rounded_rect(*box.p(0.38, 0.2), *box.p(0.62, 0.28), box.n(0.03))
    body = rounded_polygon(box.pts((0.42, 0.28), (0.58, 0.28), (0.6, 0.46), (0.7, 0.56), (0.3, 0.56),
                                   (0.4, 0.46)), box.n(0.02))
    needle = segment(*box.p(0.5, 0.56), *box.p(0.5, 0.8), stroke(box) * 0.6)
    return rotated(union(head, body, needle), *box.p(0.5, 0.5), 30)


def lock_glyph(box, open_=False):
    w = stroke(box)
    body = rounded_rect(*box.p(0.28, 0.46), *box.p(0.72, 0.78), box.n(0.07))
    cx, cy = box.p(0.5, 0.44)
    shackle = union(arc(cx, cy - box.n(0.08), box.n(0.14), 0, 180, w),
                    segment(cx - box.n(0.14), cy - box.n(0.08), cx - box.n(0.14), cy, w),
                    segment(cx + box.n(0.14), cy - box.n(0.08), cx + box.n(0.14), cy - (box.n(0.08) if open_ else 0), w))
    keyhole = union(circle(*box.p(0.5, 0.59), box.n(0.045)), segment(*box.p(0.5, 0.6), *box.p(0.5, 0.68), box.n(0.05)))
    return union(subtract(body, keyhole), shackle)


def size_glyph(box):
    """A diagonal double arrow: drag to resize."""
    w = stroke(box) * 0.9
    shaft = segment(*box.p(0.32, 0.68), *box.p(0.68, 0.32), w)
    heads = [polyline(box.pts((0.48, 0.29), (0.71, 0.29), (0.71, 0.52)), w),
             polyline(box.pts((0.29, 0.48), (0.29, 0.71), (0.52, 0.71)), w)]
    return union(shaft, *heads)


def menu_glyph(box):
    w = stroke(box)
    return union(*[segment(*box.p(0.3, fy), *box.p(0.7, fy), w) for fy in (0.34, 0.5, 0.66)])


def chevron_glyph(box, direction):
    w = stroke(box) * 1.1
    points = box.pts((0.56, 0.3), (0.38, 0.5), (0.56, 0.7)) if direction < 0 else \
        box.pts((0.44, 0.3), (0.62, 0.5), (0.44, 0.7))
    return polyline(points, w)


def save_glyph(box):
    w = stroke(box)
    arrow = union(segment(*box.p(0.5, 0.2), *box.p(0.5, 0.56), w),
                  polyline(box.pts((0.36, 0.43), (0.5, 0.57), (0.64, 0.43)), w))
    tray = polyline(box.pts((0.24, 0.56), (0.24, 0.76), (0.76, 0.76), (0.76, 0.56)), w)
    return union(arrow, tray)


def reset_glyph(box):
    w = stroke(box)
    cx, cy = box.p(0.5, 0.52)
    r = box.n(0.22)
    body = arc(cx, cy, r, 110, -300, w)
    tip_x, tip_y = cx + r * math.cos(math.radians(110)), cy - r * math.sin(math.radians(110))
    head = polygon([(tip_x - box.n(0.02), tip_y - box.n(0.13)), (tip_x + box.n(0.14), tip_y + box.n(0.01)),
                    (tip_x - box.n(0.02), tip_y + box.n(0.13))])
    return union(body, head)


def undo_glyph(box):
    w = stroke(box)
    cx, cy = box.p(0.52, 0.56)
    r = box.n(0.2)
    body = union(arc(cx, cy, r, 90, -180, w), segment(cx, cy - r, *box.p(0.34, 0.56 - 0.2), w),
                 segment(cx, cy + r, *box.p(0.36, 0.76), w))
    head = polygon(box.pts((0.38, 0.22), (0.38, 0.5), (0.22, 0.36)))
    return union(body, head)


def star_points(cx, cy, outer, inner, tips=4):
    """A star's outline with `tips` points, the first pointing up."""
    step = 180 / tips
    return [(cx + r * math.cos(math.radians(90 - i * step)), cy - r * math.sin(math.radians(90 - i * step)))
            for i, r in enumerate([outer, inner] * tips)]


def star_glyph(box):
    star = rounded_polygon(star_points(*box.p(0.5, 0.5), box.n(0.3), box.n(0.1)), box.n(0.015))
    return union(star, circle(*box.p(0.74, 0.26), box.n(0.05)))


def home_glyph(box):
    w = stroke(box)
    roof = polyline(box.pts((0.2, 0.5), (0.5, 0.24), (0.8, 0.5)), w)
    walls = polyline(box.pts((0.3, 0.46), (0.3, 0.76), (0.7, 0.76), (0.7, 0.46)), w)
    door = rounded_rect(*box.p(0.44, 0.58), *box.p(0.56, 0.78), box.n(0.02))
    return union(roof, walls, door)


def web_glyph(box):
    w = stroke(box) * 0.75
    cx, cy = box.p(0.5, 0.5)
    r = box.n(0.28)
    meridian = lambda x, y: abs(math.hypot((x - cx) * 2.2, y - cy) / 2.2 - r / 2.2) - w / 2 \
        if abs(y - cy) <= r else math.hypot(x - cx, abs(y - cy) - r) - w / 2
    return union(ring(cx, cy, r, w), segment(cx, cy - r, cx, cy + r, w), segment(cx - r, cy, cx + r, cy, w),
                 lambda x, y: max(meridian(x, y), math.hypot(x - cx, y - cy) - r))


def terminal_glyph(box):
    w = stroke(box)
    prompt = polyline(box.pts((0.28, 0.34), (0.44, 0.5), (0.28, 0.66)), w)
    cursor = segment(*box.p(0.52, 0.66), *box.p(0.72, 0.66), w)
    return union(prompt, cursor)


def docs_glyph(box):
    lines = [segment(*box.p(0.34, fy), *box.p(0.6, fy), box.n(0.05)) for fy in (0.54, 0.63)]
    return subtract(folder_glyph(box), *lines)


def warning_glyph(box):
    triangle = rounded_polygon(box.pts((0.5, 0.16), (0.86, 0.8), (0.14, 0.8)), box.n(0.05))
    bar = segment(*box.p(0.5, 0.38), *box.p(0.5, 0.58), box.n(0.075))
    dot = circle(*box.p(0.5, 0.69), box.n(0.045))
    return subtract(triangle, bar, dot)


def z_mark(box):
    """The program's mark: a bold Z with a spark in its upper right."""
    z = rounded_polygon(box.pts((0.26, 0.24), (0.7, 0.24), (0.7, 0.35), (0.43, 0.65), (0.72, 0.65), (0.72, 0.76),
                                (0.27, 0.76), (0.27, 0.66), (0.54, 0.35), (0.26, 0.35)), box.n(0.02))
    return union(z, polygon(star_points(*box.p(0.79, 0.2), box.n(0.1), box.n(0.028))))


GLYPHS = {
    "help": help_glyph, "run": run_glyph, "add": add_glyph, "modify": modify_glyph, "move": move_glyph,
    "remove": remove_glyph, "file": file_glyph, "folder": folder_glyph, "option": option_glyph,
    "theme": theme_glyph, "appearance": appearance_glyph, "graphics": graphics_glyph, "sound": sound_glyph,
    "guide": guide_glyph, "logout": logout_glyph, "setting": gear_glyph, "search": search_glyph,
    "pin": pin_glyph, "lock": lock_glyph, "size": size_glyph, "menu": menu_glyph, "close": cross_glyph,
    "ok": check_glyph, "cancel": cross_glyph, "prev": lambda box: chevron_glyph(box, -1),
    "next": lambda box: chevron_glyph(box, 1), "save": save_glyph, "reset": reset_glyph, "revert": undo_glyph,
    "start": star_glyph, "home": home_glyph, "sliders": option_glyph, "web": web_glyph,
    "terminal": terminal_glyph, "docs": docs_glyph, "warning": warning_glyph, "mark": z_mark,
}
