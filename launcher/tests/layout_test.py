#!/usr/bin/env python3
"""Checks the shipped launcher layout and the user guide in the program folder.

    layout_test.py GROUP PROGRAM_FOLDER

Groups: preset (xmllint judges the XML; its menu and every picture and file
it names), guide (every page, picture and link the guide points to is there).
"""
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from html.parser import HTMLParser
from pathlib import Path
from urllib.parse import unquote, urlparse

# The asset tests' shared runner, by path from the source root.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "resources" / "tests"))
from check_groups import run_group  # noqa: E402

PRESET = "Launcher.xml.preset"
GUIDE = "Docs/manual/en_US/index.html"
# Pages the program writes itself when it opens the guide.
WRITTEN_AT_RUN_TIME = {"Docs/manual/share/plugin.html"}


def program_path(program, stored):
    """A stored path names a file in the program folder; "\\" is a separator too."""
    return program / stored.replace("\\", "/")


def check_preset(program):
    preset = program / PRESET
    if not preset.is_file():
        return [f"{PRESET} is not in the program folder"]
    lint = subprocess.run(["xmllint", "--noout", str(preset)], capture_output=True, text=True)
    if lint.returncode != 0:
        return [f"xmllint refuses {PRESET}: {lint.stderr.strip()}"]
    root = ElementTree.parse(preset).getroot()
    faults = []
    if root.tag != "Launcher" or root.get("version") != "1.2":
        faults.append(f"the root is <{root.tag} version={root.get('version')}>, not <Launcher version=1.2>")
    children = list(root)
    if not children or children[0].tag != "menu":
        faults.append("the root's first element child is not \"menu\"")
        return faults
    items = children[0].iter("item")
    named = []
    for item in items:
        name = item.findtext("name", "")
        icon = item.find("icon")
        if icon is None:
            faults.append(f"item {name!r} has no icon")
        else:
            named += [(name, state, icon.findtext(state, "")) for state in ("normal", "hover", "press")]
        named += [(name, "panel image", image.text or "") for image in item.findall("panel/image")]
        action = item.find("action")
        if item.findtext("type") == "0" and action is not None and action.findtext("type") in ("2", "3"):
            named.append((name, "action", action.findtext("command", "")))
        if item.findtext("type") == "2":
            named.append((name, "folder", item.findtext("folder/path", "")))
    for name, what, stored in named:
        if not stored or not program_path(program, stored.strip()).exists():
            faults.append(f"item {name!r}: its {what} {stored!r} is not in the program folder")
    kinds = {item.findtext("type") for item in children[0]}
    if not {"0", "1", "2"} <= kinds:
        faults.append(f"the top menu holds the item kinds {sorted(kinds)}, not all three")
    return faults


class Links(HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attrs):
        for key, value in attrs:
            if (tag, key) in (("a", "href"), ("img", "src"), ("link", "href")) and value:
                self.targets.append(value)


def check_guide(program):
    guide = program / GUIDE
    if not guide.is_file():
        return [f"{GUIDE} is not in the program folder"]
    if not (program / "Docs/manual/share").is_dir():
        return ["Docs/manual/share is missing: the guide's plug-in page is written there"]
    links = Links()
    links.feed(guide.read_text(encoding="utf-8"))
    faults = []
    for target in links.targets:
        parsed = urlparse(target)
        if parsed.scheme or not parsed.path:
            continue  # another site, or a place on this page
        local = (guide.parent / unquote(parsed.path)).resolve()
        relative = local.relative_to(program.resolve()).as_posix()
        if not local.exists() and relative not in WRITTEN_AT_RUN_TIME:
            faults.append(f"the guide points to {target}, which is not in the program folder")
    return faults


if __name__ == "__main__":
    run_group({"preset": check_preset, "guide": check_guide}, sys.argv[1], Path(sys.argv[2]))
