"""Glyph masks of the installed DejaVu faces, drawn by ImageMagick."""
import subprocess

from raster import Mask

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/"
SANS = FONT_FOLDER + "DejaVuSans.ttf"
SANS_BOLD = FONT_FOLDER + "DejaVuSans-Bold.ttf"


def text_mask(text, font, points):
    """The text's coverage, cut to its ink. ImageMagick draws white on black
    and hands the grey levels back as a binary PGM."""
    escaped = text.replace("\\", "\\\\").replace("'", "\\'")
    height = int(points * 2.2)
    width = int(points * 1.2 * len(text)) + height
    command = ["convert", "-size", f"{width}x{height}", "xc:black", "-font", font,
               "-pointsize", str(points), "-fill", "white",
               "-draw", f"text {points // 2},{int(points * 1.5)} '{escaped}'",
               "-trim", "+repage", "-depth", "8", "pgm:-"]
    data = subprocess.run(command, check=True, capture_output=True).stdout
    return _read_pgm(data)


def _read_pgm(data):
    fields = []
    position = 0
    while len(fields) < 4:  # magic, width, height, maximum value
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    position += 1  # the single blank before the pixels
    if fields[0] != b"P5" or int(fields[3]) != 255:
        raise ValueError("ImageMagick did not answer an 8-bit PGM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position:position + width * height]
    return Mask(width, height, [value / 255 for value in pixels])
