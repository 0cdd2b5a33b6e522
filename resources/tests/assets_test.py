#!/usr/bin/env python3
"""Checks the pictures and sounds laid into the program folder.

    assets_test.py GROUP PROGRAM_FOLDER SHEET

Groups: pictures, sounds, determinism, sheet. ImageMagick judges whether a
picture decodes and what it holds; Python's wave module judges the sounds.
"""
import fnmatch
import struct
import subprocess
import sys
import tempfile
import wave
import xml.etree.ElementTree as ElementTree
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
GENERATOR = HERE.parent / "images" / "make_images.py"
sys.path[:0] = [str(GENERATOR.parent), str(HERE)]

from check_groups import run_group  # noqa: E402
from make_images import TABLE  # noqa: E402

# Sizes the program's code takes for granted (its layout metrics, bands and
# slices); the generator's table must keep them.
FIXED_SIZES = [
    ("Images/background/btn_[nhp]*.png", (64, 64)),
    ("Images/background/list_[nhps]*.png", (182, 46)),
    ("Images/background/btn_mask*.png", (64, 414)),
    ("Images/background/list_mask.png", (182, 310)),
    ("Images/background/message.png", (350, 237)),
    ("Images/background/dialog.png", (350, 253)),
    ("Images/background/panel.png", (270, 429)),
    ("Images/symbol/*.png", (46, 46)),
    ("Images/icon/ok_*.png", (40, 40)),
    ("Images/icon/cancel_*.png", (40, 40)),
    ("Images/icon/prev_*.png", (28, 28)),
    ("Images/icon/next_*.png", (28, 28)),
    ("Images/icon/default_normal.png", (210, 210)),
    ("Images/etc/indicator.png", (28, 230)),
]
LIST_ICONS = ("help", "run", "add", "modify", "move", "remove", "file", "folder", "option", "theme",
              "appearance", "graphics", "sound", "guide", "logout")
WIDGET_MENU = ("search", "add", "pin", "lock", "remove", "size")
FIXED_SIZES += [(f"Images/icon/{name}_{state}.png", (26, 26)) for name in LIST_ICONS for state in ("normal", "hover")]
FIXED_SIZES += [(f"Plugins/ImageWidget/Images/{name}_{state}.png", (32, 32))
                for name in WIDGET_MENU for state in ("normal", "hover")]

# Row ranges the program shows in any number (a box unfolds through its
# middle band, the theme chooser stretches one of its rows, the indicator
# cuts its bar to the item's height): every row in them must be alike.
UNIFORM_ROWS = [
    ("Images/background/message.png", 75, 157),
    ("Images/background/dialog.png", 75, 157),
    ("Images/etc/indicator.png", 12, 100),
    ("Images/etc/indicator.png", 130, 218),
]

# The Sounds page's fourteen events, each named by every built-in preset.
EVENTS = {"Kickoff", "AppStart", "WelcomePopup", "LauncherPopup", "LauncherDismiss", "MessagePopup",
          "MessageDismiss", "MenuPopup", "PanelPopup", "ButtonClick", "MessageNotify", "SystemNotify", "WarnPopup",
          "AlertPopup"}
PRESETS = ["Quiet.xml.preset", "Standard.xml.preset"]

# The default files of the sound manager's fourteen sounds.
SOUNDS = ["Feedback.ZAQ.Click.wav", "Popup.ZAQ.Launcher.wav", "Popup.ZAQ.Menu.wav", "Popup.ZAQ.Panel.wav",
          "Popup.ZAQ.Message.wav", "Popup.ZAQ.Welcome.wav", "Popup.ZAQ.Warn.wav", "Popup.ZAQ.Alert.wav",
          "Dismiss.ZAQ.Launcher.wav", "Dismiss.ZAQ.Message.wav", "Notify.ZAQ.Message.wav",
          "Notify.ZAQ.System.wav", "Kickoff.ZAQ.Rennick.wav", "Startup.ZAQ.Helvar.wav"]


def png_header(path):
    """(width, height, bit depth, colour type) from the IHDR chunk."""
    with open(path, "rb") as file:
        head = file.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">IIBB", head[16:26])


def decoded(paths):
    """ImageMagick decodes every file: width, height and lowest alpha (0..1) of each."""
    command = ["convert", *map(str, paths), "-alpha", "extract", "-format", "%w %h %[fx:minima]\n", "info:"]
    lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    values = [lines[i:i + 3] for i in range(0, len(lines), 3)]
    return [(int(w), int(h), float(low)) for w, h, low in values]


def check_pictures(program):
    faults = []
    paths = [entry.path for entry in TABLE]
    for pattern, size in FIXED_SIZES:
        matched = [entry for entry in TABLE if fnmatch.fnmatch(entry.path, pattern)]
        if not matched:
            faults.append(f"no picture in the table matches {pattern}")
        faults += [f"{e.path}: the table says {e.size}, the program needs {size}" for e in matched if e.size != size]
    if len(set(paths)) != len(paths):
        faults.append("the table names a picture twice")
    missing = [path for path in paths if not (program / path).is_file()]
    faults += [f"{path}: missing from the program folder" for path in missing]
    present = [entry for entry in TABLE if entry.path not in missing]
    for entry in present:
        header = png_header(program / entry.path)
        if header is None or header[2:] != (8, 6):
            faults.append(f"{entry.path}: not an 8-bit RGBA PNG ({header})")
    for entry, (width, height, lowest_alpha) in zip(present, decoded(program / e.path for e in present)):
        if (width, height) != entry.size:
            faults.append(f"{entry.path}: decodes as {width}x{height}, the table says {entry.size}")
        if entry.clicked and lowest_alpha <= 0.0:
            faults.append(f"{entry.path}: is clicked but has clear pixels, which would not take a click")
    return faults + check_uniform_rows(program) + check_splash_above_box(program)


def check_splash_above_box(program):
    """The splash (centred a third down the display under the pointer) and
    the plain box saying the program started (centred) show together: the
    splash's visible rows end above the box at every screen height."""
    splash, box_height = program / "Images/etc/welcome.png", 237
    # The bounding box of the rows whose alpha is not zero, and the height.
    command = ["convert", str(splash), "-alpha", "extract", "-format", "%@ %h", "info:"]
    box, full = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    size, _x, y = box.split("+")
    visible_bottom = int(y) + int(size.split("x")[1])
    faults = []
    for screen in range(768, 2161):
        splash_top = screen // 3 - int(full) // 2
        if splash_top + visible_bottom > (screen - box_height) // 2:
            faults.append(f"{splash}: at {screen} rows the splash reaches row {splash_top + visible_bottom}, "
                          f"the start-up box starts at {(screen - box_height) // 2}")
            break
    return faults


def check_uniform_rows(program):
    """ImageMagick repeats the first row of each range over the whole range
    and counts the pixels that differ from the picture's own rows."""
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        band, repeated = Path(scratch) / "band.png", Path(scratch) / "repeated.png"
        for path, top, bottom in UNIFORM_ROWS:
            file, width = str(program / path), next(e.size[0] for e in TABLE if e.path == path)
            height = bottom - top
            subprocess.run(["convert", file, "-crop", f"{width}x{height}+0+{top}", "+repage", str(band)], check=True)
            subprocess.run(["convert", file, "-crop", f"{width}x1+0+{top}", "+repage", "-sample", f"{width}x{height}!",
                            str(repeated)], check=True)
            compare = subprocess.run(["compare", "-metric", "AE", str(band), str(repeated), "null:"],
                                     capture_output=True, text=True)
            if compare.stderr.strip() != "0":
                faults.append(f"{path}: rows {top}-{bottom} are not all alike ({compare.stderr.strip()} pixels differ)")
    return faults


def riff_chunks(path):
    data = Path(path).read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return None
    chunks, position = {}, 12
    while position + 8 <= len(data):
        kind, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        chunks.setdefault(kind, data[position + 8:position + 8 + size])
        position += 8 + size + (size & 1)
    return chunks


def check_sounds(program):
    faults = []
    for name in SOUNDS:
        path = program / "Sounds" / name
        if not path.is_file():
            faults.append(f"{name}: missing")
            continue
        chunks = riff_chunks(path)
        if chunks is None:
            faults.append(f"{name}: not a RIFF/WAVE file")
            continue
        fmt = chunks.get(b"fmt ", b"")
        if len(fmt) != 16 or struct.unpack("<H", fmt[:2])[0] != 1:
            faults.append(f"{name}: the fmt chunk is not the 16-byte PCM form")
        with wave.open(str(path)) as sound:
            if sound.getsampwidth() != 2 or sound.getcomptype() != "NONE" or sound.getnframes() == 0:
                faults.append(f"{name}: not 16-bit PCM with samples")
    return faults + check_presets(program)


def check_presets(program):
    """Each built-in preset states every event in both catalogs; a named file
    is one of the Sounds folder, in the stored form "./Sounds/<file>"."""
    faults = []
    found = sorted(path.name for path in (program / "Sounds").glob("*.xml.preset"))
    if found != PRESETS:
        faults.append(f"built-in presets {found}, expected {PRESETS}")
    for name in found:
        root = ElementTree.parse(program / "Sounds" / name).getroot()
        for catalog in ("State", "Path"):
            values = {p.get("key"): p.get("value") for p in root.findall(f"config[@catalog='{catalog}']/property")}
            if set(values) != EVENTS:
                faults.append(f"{name}: {catalog} names {sorted(values)}")
            if catalog == "State":
                faults += [f"{name}: State {key} = {value!r}" for key, value in values.items()
                           if value not in ("0", "1")]
                continue
            for key, value in values.items():
                if value and not (value.startswith("./Sounds/") and (program / value).is_file()):
                    faults.append(f"{name}: Path {key} = {value!r} is no file of the Sounds folder")
    return faults


def check_determinism(_program):
    with tempfile.TemporaryDirectory() as scratch:
        folders = [Path(scratch) / "first", Path(scratch) / "second"]
        run = lambda folder: subprocess.run([sys.executable, "-B", str(GENERATOR), str(folder)], check=True)
        with ThreadPoolExecutor(2) as pool:
            list(pool.map(run, folders))
        listings = [sorted(p.relative_to(f) for p in f.rglob("*") if p.is_file()) for f in folders]
        if listings[0] != listings[1]:
            return ["the two runs wrote different files"]
        if len(listings[0]) != len(TABLE):
            return [f"a run wrote {len(listings[0])} files for {len(TABLE)} pictures"]
        return [f"{path}: differs between two runs" for path in listings[0]
                if (folders[0] / path).read_bytes() != (folders[1] / path).read_bytes()]


def check_sheet(_program, sheet):
    if not sheet.is_file():
        return [f"{sheet} was not written"]
    command = ["identify", "-format", "%w %h", str(sheet)]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        return [f"{sheet} does not decode: {result.stderr.strip()}"]
    width, height = map(int, result.stdout.split())
    return [] if width > 0 and height > 0 else [f"{sheet} is empty"]


if __name__ == "__main__":
    group, program, sheet = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    run_group({"pictures": lambda: check_pictures(program), "sounds": lambda: check_sounds(program),
               "determinism": lambda: check_determinism(program), "sheet": lambda: check_sheet(program, sheet)},
              group)
