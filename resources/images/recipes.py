"""How each kind of theme picture is drawn.

One look throughout: deep slate surfaces for the launcher's tiles, light
frosted cards where the theme sets dark text (rows, boxes, the panel), and
one blue accent for hover, selection and marks.
"""
import math

from glyphs import GLYPHS, Box
from raster import (Picture, circle, diagonal, hex_color, intersect, mix, radial, ring, rounded_rect, segment,
                    polygon, vertical, with_alpha)
from text import SANS, SANS_BOLD, text_mask

ACCENT = hex_color("#3478F6")
ACCENT_BRIGHT = hex_color("#5A93FF")
ACCENT_DEEP = hex_color("#1F56C4")
ACCENT_LIGHT = hex_color("#DDE9FF")
DANGER = hex_color("#E5484D")
DANGER_DEEP = hex_color("#B8323A")
AMBER = hex_color("#F5A524")
SLATE_950 = hex_color("#0B1220")
SLATE_900 = hex_color("#121B2E")
SLATE_800 = hex_color("#1D2940")
SLATE_700 = hex_color("#2D3B56")
SLATE_400 = hex_color("#8B98AE")
SLATE_200 = hex_color("#D6DDE8")
SURFACE = hex_color("#F6F8FC")
WHITE = hex_color("#FFFFFF")
BLACK = hex_color("#000000")

# Badge colours of the launcher symbols (top-left, bottom-right of the gradient).
HUES = {
    "accent": (hex_color("#5B95FF"), hex_color("#2459D6")),
    "slate": (hex_color("#5D6E8C"), hex_color("#2D3B56")),
    "violet": (hex_color("#9A7BFF"), hex_color("#5B3FD9")),
    "teal": (hex_color("#2CC7B0"), hex_color("#0E8A84")),
    "amber": (hex_color("#FFC14D"), hex_color("#E0861A")),
    "rose": (hex_color("#FF7A9A"), hex_color("#D6336C")),
    "sky": (hex_color("#4CC3F5"), hex_color("#1A86C9")),
    "ink": (hex_color("#44526E"), hex_color("#1B2436")),
}

# Clickable pictures keep this much alpha everywhere, so that a window whose
# input shape follows alpha takes a click anywhere in their rectangle.
CLICK_FLOOR = 1.5 / 255


def _outline(shape, width):
    """A stroke of `width` just inside the edge of `shape`."""
    return lambda x, y: abs(shape(x, y) + width / 2) - width / 2


def _shadow(picture, shape, alpha, softness, dy=0.0, color=BLACK):
    moved = shape if not dy else (lambda x, y: shape(x, y - dy))
    picture.fill(moved, with_alpha(color, alpha), softness=softness)


def _glyph(picture, name, left, top, size, paint):
    picture.fill(GLYPHS[name](Box(left, top, size)), paint)


# Launcher tiles and list rows --------------------------------------------------


def tile(state):
    picture = Picture(64, 64)
    card = rounded_rect(5, 5, 59, 59, 14)
    if state == "press":
        card = rounded_rect(6, 7, 58, 59, 13)
        _shadow(picture, card, 0.35, 2.0, 0.5)
        picture.fill(card, vertical(7, ACCENT_DEEP, 59, mix(ACCENT_DEEP, SLATE_900, 0.25)))
        picture.fill(_outline(card, 1.5), with_alpha(BLACK, 0.22))
    elif state == "hover":
        _shadow(picture, card, 0.5, 4.0, 1.0, ACCENT)
        picture.fill(card, vertical(5, ACCENT_BRIGHT, 59, ACCENT_DEEP))
        picture.fill(_outline(card, 1.2), vertical(5, with_alpha(WHITE, 0.45), 40, with_alpha(WHITE, 0.08)))
    else:
        _shadow(picture, card, 0.45, 3.0, 1.5)
        picture.fill(card, vertical(5, with_alpha(SLATE_800, 0.94), 59, with_alpha(SLATE_900, 0.94)))
        picture.fill(_outline(card, 1.0), vertical(5, with_alpha(WHITE, 0.22), 59, with_alpha(WHITE, 0.05)))
    picture.set_alpha_floor(CLICK_FLOOR)
    return picture


def row(state):
    picture = Picture(182, 46)
    card = rounded_rect(3, 3, 179, 43, 10)
    if state == "normal":
        _shadow(picture, card, 0.16, 2.0, 1.0)
        picture.fill(card, vertical(3, with_alpha(WHITE, 0.95), 43, with_alpha(SURFACE, 0.95)))
        picture.fill(_outline(card, 1.0), with_alpha(SLATE_700, 0.16))
    elif state == "hover":
        _shadow(picture, card, 0.35, 2.5, 1.0, ACCENT)
        picture.fill(card, vertical(3, ACCENT_BRIGHT, 43, ACCENT))
        picture.fill(_outline(card, 1.0), vertical(3, with_alpha(WHITE, 0.4), 30, with_alpha(WHITE, 0.06)))
    elif state == "press":
        _shadow(picture, card, 0.25, 1.5, 0.5)
        picture.fill(card, vertical(3, ACCENT_DEEP, 43, mix(ACCENT_DEEP, ACCENT, 0.4)))
        picture.fill(_outline(card, 1.5), with_alpha(BLACK, 0.2))
    else:  # selected: the open sub-menu's row
        _shadow(picture, card, 0.3, 2.0, 1.0)
        picture.fill(card, vertical(3, SLATE_800, 43, SLATE_900))
        picture.fill(_outline(card, 1.5), with_alpha(ACCENT_BRIGHT, 0.9))
        picture.fill(segment(10, 15, 10, 31, 3.0), ACCENT_BRIGHT)
    picture.set_alpha_floor(CLICK_FLOOR)
    return picture


def fade_mask(width, height, fade):
    """White whose alpha is 1 in the middle and eases to 0 over `fade` rows at
    both ends, so rows scroll softly out of a menu."""
    picture = Picture(width, height)
    for y in range(height):
        edge = min(y + 0.5, height - y - 0.5)
        t = min(1.0, edge / fade)
        alpha = t * t * (3 - 2 * t)
        for i in range(y * width, (y + 1) * width):
            picture.r[i] = picture.g[i] = picture.b[i] = picture.a[i] = alpha
    return picture


# Boxes, panel and small marks ---------------------------------------------------


def message_box(top, middle, bottom):
    """A light card in three bands; the middle rows are all alike, so the box
    can unfold from its caps and the theme chooser can stretch a row."""
    width, height = 350, top + middle + bottom
    picture = Picture(width, height)
    card = rounded_rect(8, 6, width - 8, height - 10, 16)
    _shadow(picture, card, 0.32, 6.0, 3.0)
    picture.fill(card, with_alpha(SURFACE, 0.98))
    header = intersect(card, lambda x, y: y - top + 1)
    picture.fill(header, vertical(6, ACCENT_LIGHT, top, mix(ACCENT_LIGHT, SURFACE, 0.5)))
    picture.fill(segment(26, top - 1.5, width - 26, top - 1.5, 1.0), with_alpha(ACCENT, 0.35))
    picture.fill(_outline(card, 1.0), with_alpha(SLATE_700, 0.14))
    picture.set_alpha_floor(CLICK_FLOOR)
    return picture


def info_panel():
    """The information panel: header band for the title, picture below, the
    description under a divider; rows 421-428 hold the rounded bottom edge."""
    picture = Picture(270, 429)
    card = rounded_rect(3, 2, 267, 427, 0, radii=(14, 14, 6, 6))
    _shadow(picture, card, 0.28, 2.5, 0.5)
    picture.fill(card, with_alpha(SURFACE, 0.97))
    header = intersect(card, lambda x, y: y - 52)
    picture.fill(header, vertical(2, ACCENT_LIGHT, 52, mix(ACCENT_LIGHT, SURFACE, 0.5)))
    picture.fill(segment(18, 52.5, 252, 52.5, 1.0), with_alpha(ACCENT, 0.35))
    picture.fill(segment(30, 281.5, 240, 281.5, 1.0), with_alpha(SLATE_700, 0.15))
    picture.fill(_outline(card, 1.0), with_alpha(SLATE_700, 0.14))
    return picture


def notify_bubble():
    picture = Picture(56, 56)
    disc = circle(28, 27, 24)
    _shadow(picture, disc, 0.35, 3.0, 1.5)
    picture.fill(disc, vertical(3, WHITE, 51, SURFACE))
    picture.fill(ring(28, 27, 22.2, 2.6), vertical(3, ACCENT_BRIGHT, 51, ACCENT_DEEP))
    picture.set_alpha_floor(CLICK_FLOOR)
    return picture


def indicator():
    """A slim accent bar with a marker in its fixed middle slice."""
    picture = Picture(28, 230)
    bar = segment(6, 6, 6, 224, 4.0)
    picture.fill(bar, with_alpha(ACCENT, 0.55), softness=3.0)
    picture.fill(bar, ACCENT_BRIGHT)
    picture.fill(circle(6, 115, 6.5), with_alpha(ACCENT, 0.5), softness=2.0)
    picture.fill(circle(6, 115, 5.0), WHITE)
    picture.fill(ring(6, 115, 5.0, 2.2), ACCENT)
    return picture


def insert_mark():
    picture = Picture(64, 6)
    bar = segment(4, 3, 60, 3, 2.6)
    picture.fill(bar, with_alpha(ACCENT, 0.5), softness=1.5)
    picture.fill(bar, ACCENT_BRIGHT)
    return picture


def cursor(active):
    picture = Picture(32, 32)
    if active:
        picture.fill(circle(16, 16, 11), with_alpha(ACCENT, 0.8))
        picture.fill(ring(16, 16, 10, 2.2), WHITE)
        picture.fill(circle(16, 16, 2.6), WHITE)
    else:
        picture.fill(ring(16, 16, 9.5, 4.6), with_alpha(SLATE_950, 0.55))
        picture.fill(ring(16, 16, 9.5, 2.2), WHITE)
        picture.fill(circle(16, 16, 3.4), with_alpha(SLATE_950, 0.55))
        picture.fill(circle(16, 16, 2.2), WHITE)
    return picture


# Icons and buttons ---------------------------------------------------------------


def symbol(glyph, hue, hover):
    """A launcher symbol: a coloured badge with a white glyph, inverted on hover."""
    picture = Picture(46, 46)
    badge = rounded_rect(3, 3, 43, 43, 11)
    light, dark = HUES[hue]
    _shadow(picture, badge, 0.35, 2.0, 1.5)
    if hover:
        picture.fill(badge, vertical(3, WHITE, 43, hex_color("#E9EEF7")))
        picture.fill(_outline(badge, 1.6), diagonal(3, 3, light, 43, 43, dark))
        _glyph(picture, glyph, 7, 7, 32, diagonal(7, 7, light, 39, 39, dark))
    else:
        picture.fill(badge, diagonal(3, 3, light, 43, 43, dark))
        picture.fill(_outline(badge, 1.0), vertical(3, with_alpha(WHITE, 0.35), 30, with_alpha(WHITE, 0.0)))
        _glyph(picture, glyph, 7, 7, 32, WHITE)
    return picture


def list_icon(glyph, hover):
    """A list-row icon: accent disc with a white glyph on light rows; white
    disc with an accent glyph on the accent and slate rows."""
    picture = Picture(26, 26)
    disc = circle(13, 13, 11.2)
    if hover:
        _shadow(picture, disc, 0.3, 1.5, 0.8)
        picture.fill(disc, WHITE)
        _glyph(picture, glyph, 3, 3, 20, ACCENT_DEEP)
    else:
        picture.fill(ring(13, 13, 11.6, 1.6), with_alpha(WHITE, 0.9))
        picture.fill(disc, vertical(2, ACCENT_BRIGHT, 24, ACCENT_DEEP))
        _glyph(picture, glyph, 3, 3, 20, WHITE)
    return picture


# Button styles: "light" buttons sit on the light cards, "dark" ones on the
# desktop, the launcher's backdrop or a picture.
TONES = {"accent": (ACCENT, ACCENT_DEEP), "danger": (DANGER, DANGER_DEEP), "slate": (SLATE_700, SLATE_900)}


def round_button(size, glyph, state, style="light", tone="accent", ink=None, clickable=True):
    picture = Picture(size, size)
    centre = size / 2
    radius = size / 2 - max(2.0, size * 0.06)
    color, deep = TONES[tone]
    disc = circle(centre, centre, radius - (0.8 if state == "press" else 0))
    _shadow(picture, disc, 0.35, max(1.5, size * 0.05), max(0.6, size * 0.025))
    glyph_paint = WHITE
    if state == "disable":
        picture.fill(disc, SLATE_200)
        glyph_paint = SLATE_400
    elif state == "hover":
        picture.fill(disc, vertical(0, mix(color, WHITE, 0.18), size, color))
        picture.fill(_outline(disc, 1.0), with_alpha(WHITE, 0.3))
    elif state == "press":
        picture.fill(disc, vertical(0, deep, size, mix(deep, color, 0.4)))
    elif style == "light":
        picture.fill(disc, vertical(0, WHITE, size, SURFACE))
        picture.fill(_outline(disc, 1.0), with_alpha(SLATE_700, 0.18))
        glyph_paint = ink or color
    else:
        picture.fill(disc, with_alpha(SLATE_900, 0.72))
        picture.fill(_outline(disc, 1.2), with_alpha(WHITE, 0.35))
    glyph_size = size * 0.72
    _glyph(picture, glyph, centre - glyph_size / 2, centre - glyph_size / 2, glyph_size, glyph_paint)
    if clickable:
        picture.set_alpha_floor(CLICK_FLOOR)
    return picture


def tool_icon(glyph, tone):
    """Preference frame tools: a glyph alone, readable on light and dark window colours."""
    picture = Picture(32, 32)
    color, deep = TONES[tone]
    disc = circle(16, 16, 14)
    picture.fill(disc, vertical(2, mix(color, WHITE, 0.15), 30, deep))
    _glyph(picture, glyph, 5, 5, 22, WHITE)
    return picture


# Pictures ------------------------------------------------------------------------


def app_badge(picture, left, top, size):
    """The program's icon: a blue-violet rounded square with the white mark."""
    radius = size * 0.23
    card = rounded_rect(left, top, left + size, top + size, radius)
    picture.fill(card, diagonal(left, top, hex_color("#5C9BFF"), left + size, top + size, hex_color("#4B3FD9")))
    picture.fill(intersect(card, lambda x, y: y - (top + size * 0.45)), with_alpha(WHITE, 0.10))
    picture.fill(_outline(card, max(1.0, size / 64)), with_alpha(WHITE, 0.25))
    mark = size * 0.74
    _glyph(picture, "mark", left + (size - mark) / 2, top + (size - mark) / 2, mark, WHITE)


def app_icon(size):
    picture = Picture(size, size)
    inset = max(1, size // 32)
    if size >= 64:
        shadow = rounded_rect(inset * 2, inset * 3, size - inset * 2, size - inset, size * 0.23)
        picture.fill(shadow, with_alpha(BLACK, 0.3), softness=size / 40)
    app_badge(picture, inset * 2 if size >= 64 else inset, inset * 2 if size >= 64 else inset,
              size - (inset * 4 if size >= 64 else inset * 2))
    return picture


def default_picture():
    """The panel's picture for items that name none: the mark on a soft card."""
    picture = Picture(210, 210)
    card = rounded_rect(12, 12, 198, 198, 34)
    _shadow(picture, card, 0.2, 5.0, 2.0)
    picture.fill(card, vertical(12, ACCENT_LIGHT, 198, WHITE))
    picture.fill(_outline(card, 1.0), with_alpha(ACCENT, 0.25))
    app_badge(picture, 55, 55, 100)
    return picture


def panel_picture(glyph, hue):
    picture = Picture(210, 210)
    light, dark = HUES[hue]
    card = rounded_rect(12, 12, 198, 198, 34)
    _shadow(picture, card, 0.25, 5.0, 2.0)
    picture.fill(card, diagonal(12, 12, light, 198, 198, dark))
    picture.fill(intersect(card, circle(60, 50, 120)), radial(60, 50, 120, with_alpha(WHITE, 0.25),
                                                               with_alpha(WHITE, 0.0)))
    _glyph(picture, glyph, 45, 45, 120, WHITE)
    return picture


def landscape():
    """The image widget's own picture: a small landscape, opaque edge to edge."""
    picture = Picture(256, 256)
    whole = rounded_rect(-1, -1, 257, 257, 0)
    picture.fill(whole, vertical(0, hex_color("#7FB0FF"), 180, hex_color("#E6F0FF")))
    picture.fill(circle(186, 74, 34), with_alpha(hex_color("#FFE3A0"), 0.6), softness=10)
    picture.fill(circle(186, 74, 22), hex_color("#FFD166"))
    picture.fill(polygon([(-2, 190), (60, 118), (104, 160), (150, 96), (220, 170), (258, 140), (258, 258),
                          (-2, 258)]), vertical(96, hex_color("#8FA8DB"), 200, hex_color("#6B86C2")))
    picture.fill(polygon([(-2, 214), (48, 170), (110, 206), (176, 150), (258, 210), (258, 258), (-2, 258)]),
                 vertical(150, hex_color("#3C5DAE"), 256, hex_color("#22386F")))
    picture.fill(polygon([(150, 96), (164, 110), (154, 108), (146, 116), (140, 108)]), with_alpha(WHITE, 0.85))
    return picture


def _place_text(picture, text, font, points, left, top, paint):
    mask = text_mask(text, font, points)
    picture.fill_mask(mask, left, top, paint)
    return mask


def _brand_card(picture, card, paint, glow, badge, title, subtitle):
    """The program's name beside its icon on a dark card with a soft glow.
    glow: (x, y, radius, colour); badge: (left, top, size); title and
    subtitle: (points, left, top), the subtitle's text first."""
    gx, gy, radius, color = glow
    picture.fill(card, paint)
    picture.fill(intersect(card, circle(gx, gy, radius)),
                 radial(gx, gy, radius, with_alpha(color, 0.35), with_alpha(color, 0.0)))
    app_badge(picture, *badge)
    _place_text(picture, "ZAQ Utils", SANS_BOLD, *title, WHITE)
    _place_text(picture, subtitle[0], SANS, *subtitle[1:], with_alpha(SLATE_200, 0.9))


def splash():
    """The card fills the upper half only: the splash is centred a third
    down the screen and the start-up box in the middle, and the clear lower
    half keeps the card above the box down to 768 rows."""
    picture = Picture(400, 200)
    card = rounded_rect(10, 4, 390, 98, 22)
    _shadow(picture, card, 0.4, 5.0, 2.0)
    _brand_card(picture, card, diagonal(10, 4, SLATE_800, 390, 98, SLATE_950), (60, 20, 120, ACCENT),
                (28, 19, 64), (30, 108, 20), ("Your launcher is ready.", 14, 110, 62))
    picture.fill(_outline(card, 1.0), with_alpha(WHITE, 0.12))
    return picture


def about_banner():
    picture = Picture(400, 120)
    card = rounded_rect(0, 0, 400, 120, 16)
    _brand_card(picture, card, diagonal(0, 0, SLATE_900, 400, 120, ACCENT_DEEP), (340, 10, 150, ACCENT_BRIGHT),
                (24, 22, 76), (30, 120, 30), ("A themed launcher with plug-ins", 13, 122, 76))
    return picture


def overlay(glyph, color):
    """The warning and notice overlays: a dark card with one large sign."""
    picture = Picture(144, 144)
    card = rounded_rect(8, 6, 136, 134, 30)
    _shadow(picture, card, 0.4, 6.0, 2.0)
    picture.fill(card, vertical(6, with_alpha(SLATE_800, 0.95), 134, with_alpha(SLATE_950, 0.95)))
    picture.fill(_outline(card, 1.0), with_alpha(WHITE, 0.14))
    picture.fill(circle(72, 70, 44), with_alpha(color, 0.22), softness=10)
    _glyph(picture, glyph, 24, 22, 96, color)
    return picture


def theme_preview():
    """The theme chooser's miniature of this theme."""
    picture = Picture(330, 186)
    frame = rounded_rect(0, 0, 330, 186, 12)
    picture.fill(frame, diagonal(0, 0, SLATE_800, 330, 186, SLATE_950))
    picture.fill(intersect(frame, circle(60, 20, 200)), radial(60, 20, 200, with_alpha(ACCENT, 0.3),
                                                               with_alpha(ACCENT, 0.0)))
    hues = ["accent", "teal", "violet", "amber"]
    for index, hue in enumerate(hues):
        top = 26 + index * 36
        tile_shape = rounded_rect(142, top, 172, top + 30, 8)
        fill = vertical(top, ACCENT_BRIGHT, top + 30, ACCENT_DEEP) if index == 1 else SLATE_800
        picture.fill(tile_shape, with_alpha(BLACK, 0.35), softness=2.0)
        picture.fill(tile_shape, fill)
        light, dark = HUES[hue]
        picture.fill(rounded_rect(148, top + 6, 166, top + 24, 5), diagonal(148, top, light, 166, top + 24, dark))
    panel = rounded_rect(36, 22, 132, 164, 0, radii=(9, 9, 5, 5))
    picture.fill(panel, with_alpha(BLACK, 0.3), softness=3.0)
    picture.fill(panel, SURFACE)
    picture.fill(intersect(panel, lambda x, y: y - 40), ACCENT_LIGHT)
    picture.fill(rounded_rect(62, 28, 106, 34, 3), with_alpha(SLATE_700, 0.7))
    picture.fill(rounded_rect(52, 48, 116, 112, 12), diagonal(52, 48, HUES["teal"][0], 116, 112, HUES["teal"][1]))
    for line, width in enumerate((58, 44, 52)):
        y = 124 + line * 11
        picture.fill(rounded_rect(52, y, 52 + width, y + 5, 2.5), with_alpha(SLATE_700, 0.35))
    for index in range(5):
        top = 30 + index * 25
        pill = rounded_rect(190, top, 290, top + 22, 6)
        hovered = index == 2
        picture.fill(pill, with_alpha(BLACK, 0.25), softness=1.5)
        picture.fill(pill, vertical(top, ACCENT_BRIGHT, top + 22, ACCENT) if hovered else SURFACE)
        dot = WHITE if hovered else ACCENT
        picture.fill(circle(202, top + 11, 5), dot)
        picture.fill(rounded_rect(214, top + 9, 266 - index * 4, top + 13, 2),
                     with_alpha(WHITE, 0.9) if hovered else with_alpha(SLATE_700, 0.55))
    picture.fill(segment(184, 34, 184, 146, 2.6), ACCENT_BRIGHT)
    picture.fill(circle(184, 90, 3.6), WHITE)
    picture.fill(ring(184, 90, 3.6, 1.6), ACCENT)
    return picture
