#!/usr/bin/python3
"""Writes the launcher layout fixtures into the folder given as argument.

The files are made by the standard library's own XML writer, so what the
theme manager is tested against is XML as another program writes it.
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def layout(root_name, menu_name, items, comment=None):
    root = ET.Element(root_name, version="1.2")
    if comment is not None:
        root.append(ET.Comment(comment))
    menu = ET.SubElement(root, "menu", name=menu_name)
    for title in items:
        item = ET.SubElement(menu, "item")
        ET.SubElement(item, "name").text = title
    return ET.ElementTree(root)


def write(tree, path):
    ET.indent(tree)
    tree.write(path, encoding="UTF-8", xml_declaration=True)


def main(folder):
    out = Path(folder)
    write(layout("Launcher", "user", ["Terminal", "Files \u00e9\u4e2d"]), out / "valid.xml")
    write(layout("Launcher", "shipped", ["Help"]), out / "preset.xml")
    write(layout("Launcher", "noted", ["Editor"], comment=" kept by the user "), out / "comment_first.xml")
    write(layout("launcher", "user", ["Terminal"]), out / "lowercase_root.xml")
    # A layout cut short, as a crash in the middle of an in-place write leaves it.
    whole = (out / "valid.xml").read_bytes()
    (out / "broken.xml").write_bytes(whole[: len(whole) // 2])
    # Layouts that once changed with every save, and one nested past the bound.
    (out / "stray_text.xml").write_bytes(
        b'<Launcher version="1.2"><menu>stray<item><name>A</name></item></menu></Launcher>')
    (out / "blank_caption.xml").write_bytes(
        b'<Launcher version="1.2"><menu><item><name> </name><action><type>5</type>'
        b'<command>a&#xD;b</command></action></item></menu></Launcher>')
    (out / "deep.xml").write_bytes(b'<Launcher>' + b'<menu><item>' * 520 + b'</item></menu>' * 520 + b'</Launcher>')


if __name__ == "__main__":
    main(sys.argv[1])
