#!/usr/bin/env python3
"""Writes every picture of the program folder: the default theme's "Images"
tree and the image widget plug-in's "Images" folder.

    make_images.py PROGRAM_FOLDER [NAME_PREFIX...]

The table below is the one list of pictures: path in the program folder,
size at scale 1.0, the recipe that draws it, and whether it is clicked (a
clicked picture has no clear pixel, as windows take input where alpha is
not zero). Given name prefixes, only the matching pictures are written.
"""
import os
import sys
from functools import partial
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import recipes as r  # noqa: E402

BACKGROUND = "Images/background/"
SYMBOL = "Images/symbol/"
ICON = "Images/icon/"
ETC = "Images/etc/"
PLUGIN = "Plugins/ImageWidget/Images/"


class Entry:
    def __init__(self, path, size, recipe, clicked=False, note=""):
        self.path, self.size, self.recipe, self.clicked, self.note = path, size, recipe, clicked, note


def _table():
    table = []

    def add(path, size, recipe, clicked=False, note=""):
        table.append(Entry(path, size, recipe, clicked, note))

    for state in ("normal", "hover", "press"):
        add(f"{BACKGROUND}btn_{state}.png", (64, 64), partial(r.tile, state), True, "launcher item")
    for state in ("normal", "hover", "press", "select"):
        add(f"{BACKGROUND}list_{state}.png", (182, 46), partial(r.row, state), True, "list row")
    add(f"{BACKGROUND}btn_mask.png", (64, 414), partial(r.fade_mask, 64, 414, 56), note="launcher menu mask")
    add(f"{BACKGROUND}btn_mask_ex.png", (64, 414), partial(r.fade_mask, 64, 414, 24),
        note="launcher menu mask while an item is open")
    add(f"{BACKGROUND}list_mask.png", (182, 310), partial(r.fade_mask, 182, 310, 36), note="list menu mask")
    add(f"{BACKGROUND}message.png", (350, 237), partial(r.message_box, 75, 82, 80), True, "bands 75/82/80")
    add(f"{BACKGROUND}dialog.png", (350, 253), partial(r.message_box, 75, 82, 96), True, "bands 75/82/96")
    add(f"{BACKGROUND}panel.png", (270, 429), r.info_panel, note="rows 421-428 the bottom strip")
    add(f"{BACKGROUND}notify.png", (56, 56), r.notify_bubble, True, "notification bubble")

    symbols = [("help", "help", "accent"), ("setting", "setting", "slate"),
               # The shipped layout's items.
               ("start", "start", "violet"), ("guide", "guide", "teal"), ("home", "home", "amber"),
               ("sliders", "sliders", "rose"), ("docs", "docs", "sky"), ("web", "web", "accent"),
               ("terminal", "terminal", "ink")]
    for name, glyph, hue in symbols:
        for hover in (False, True):
            state = "hover" if hover else "normal"
            add(f"{SYMBOL}{name}_{state}.png", (46, 46), partial(r.symbol, glyph, hue, hover), note="launcher symbol")

    for name in ("help", "run", "add", "modify", "move", "remove", "file", "folder", "option", "theme",
                 "appearance", "graphics", "sound", "guide", "logout"):
        for hover in (False, True):
            state = "hover" if hover else "normal"
            add(f"{ICON}{name}_{state}.png", (26, 26), partial(r.list_icon, name, hover), note="list icon")
    # The box's buttons are drawn on the box, which takes the clicks: clear
    # corners, or they show as a faint square on its background.
    for state in ("normal", "hover"):
        add(f"{ICON}ok_{state}.png", (40, 40), partial(r.round_button, 40, "ok", state, clickable=False),
            note="Yes (on its box)")
        add(f"{ICON}cancel_{state}.png", (40, 40),
            partial(r.round_button, 40, "cancel", state, tone="danger", ink=r.SLATE_700, clickable=False),
            note="No (on its box)")
    add(f"{ICON}ok_disable.png", (40, 40), partial(r.round_button, 40, "ok", "disable", clickable=False),
        note="Yes, no theme (on its box)")
    for state in ("normal", "hover", "press"):
        add(f"{ICON}prev_{state}.png", (28, 28), partial(r.round_button, 28, "prev", state), True, "theme chooser")
        add(f"{ICON}next_{state}.png", (28, 28), partial(r.round_button, 28, "next", state), True, "theme chooser")
        add(f"{ICON}menu_{state}.png", (32, 32), partial(r.round_button, 32, "menu", state, "dark"), True,
            "launcher widget (our size)")
        add(f"{ICON}close_{state}.png", (32, 32), partial(r.round_button, 32, "close", state, "dark", "danger"),
            True, "launcher widget (our size)")
    add(f"{ICON}default_normal.png", (210, 210), r.default_picture, note="panel's default picture")
    add(f"{ICON}app.png", (256, 256), partial(r.app_icon, 256), note="ICON_APP (our size)")
    add(f"{ICON}tray.png", (32, 32), partial(r.app_icon, 32), note="ICON_TRAY (our size)")

    add(f"{ETC}indicator.png", (28, 230), r.indicator, note="middle 26 rows the fixed slice")
    add(f"{ETC}insert.png", (64, 6), r.insert_mark, note="drop mark (our size)")
    add(f"{ETC}preview.png", (330, 186), r.theme_preview, note="theme preview (our size)")
    for state in ("normal", "hover", "press"):
        add(f"{ETC}is_list_{state}.png", (182, 46), partial(r.row, state), True, "icon shop row (our size)")
    add(f"{ETC}cursor.png", (32, 32), partial(r.cursor, False), note="3D cursor, centred (our size)")
    add(f"{ETC}cursor_active.png", (32, 32), partial(r.cursor, True), note="3D cursor, centred (our size)")
    add(f"{ETC}welcome.png", (400, 200), r.splash, note="splash (our size)")
    add(f"{ETC}immortal.png", (144, 144), partial(r.overlay, "warning", r.AMBER), note="warning (our size)")
    add(f"{ETC}immortal_change.png", (144, 144), partial(r.overlay, "lock", r.ACCENT_BRIGHT),
        note="notice (our size)")
    add(f"{ETC}about.png", (400, 120), r.about_banner, note="about page (our size)")
    add(f"{ETC}save.png", (32, 32), partial(r.tool_icon, "save", "accent"), note="preferences tool")
    add(f"{ETC}reset.png", (32, 32), partial(r.tool_icon, "reset", "slate"), note="preferences tool")
    add(f"{ETC}cancel.png", (32, 32), partial(r.tool_icon, "revert", "danger"), note="preferences tool")
    add(f"{ETC}start_panel.png", (210, 210), partial(r.panel_picture, "start", "violet"),
        note="shipped layout's panel picture")

    for name in ("search", "add", "pin", "lock", "remove", "size"):
        tone = "danger" if name == "remove" else "accent"
        for state in ("normal", "hover"):
            add(f"{PLUGIN}{name}_{state}.png", (32, 32), partial(r.round_button, 32, name, state, "dark", tone),
                True, "widget menu")
    add(f"{PLUGIN}default.png", (256, 256), r.landscape, True, "widget picture (our size)")
    for state in ("normal", "hover", "press"):
        add(f"{PLUGIN}play_{state}.png", (64, 64), partial(r.round_button, 64, "run", state, "dark"), True,
            "preview play button (our size)")
    return table


TABLE = _table()


def main(folder, prefixes=()):
    folder = Path(folder)
    for entry in TABLE:
        if prefixes and not any(entry.path.startswith(prefix) for prefix in prefixes):
            continue
        picture = entry.recipe()
        if (picture.width, picture.height) != entry.size:
            raise SystemExit(f"{entry.path}: drawn {picture.width}x{picture.height}, the table says {entry.size}")
        target = folder / entry.path
        target.parent.mkdir(parents=True, exist_ok=True)
        data = picture.png_bytes()
        # Rewrite only what changed, so the files' times say when a picture did.
        if not target.exists() or target.read_bytes() != data:
            temporary = target.with_name(target.name + ".tmp")
            temporary.write_bytes(data)
            temporary.replace(target)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2:])
