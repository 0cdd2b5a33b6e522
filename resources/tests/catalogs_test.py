#!/usr/bin/env python3
"""Checks the message catalogs that build/catalogs.json lists.

    catalogs_test.py GROUP CATALOGS_JSON

Groups: complete (every text that xgettext finds marked in a catalog's
sources has an entry in one of its parts), compiled (every compiled catalog
reads back with msgunfmt and holds each entry of its parts).
"""
import ast
import json
import subprocess
import sys
from pathlib import Path

from check_groups import run_group

SOURCE_SUFFIXES = {".cpp", ".cc", ".h", ".hpp"}
NOT_SHIPPED = {"tests", "bench"}


def read_po(text):
    """msgid -> msgstr of every entry but the header; fuzzy entries are left out."""
    entries, fuzzy = {}, False
    current, key = {}, None

    def finish():
        if "msgid" in current and current["msgid"] and not fuzzy:
            entries[current["msgid"]] = current.get("msgstr", "")

    for line in text.splitlines() + [""]:
        line = line.strip()
        if not line:
            finish()
            current, key, fuzzy = {}, None, False
        elif line.startswith("#,"):
            fuzzy = fuzzy or "fuzzy" in line
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            current[key] += ast.literal_eval(line)
        else:
            key, _, value = line.partition(" ")
            current[key] = ast.literal_eval(value)
    return entries


def sources_of(folders):
    files = []
    for folder in map(Path, folders):
        for path in sorted(folder.rglob("*")):
            parts = set(path.relative_to(folder).parts)
            if path.suffix in SOURCE_SUFFIXES and path.is_file() and not parts & NOT_SHIPPED:
                files.append(str(path))
    return files


def marked_texts(files):
    if not files:
        return {}
    command = ["xgettext", "--language=C++", "--from-code=UTF-8", "-k_", "-kwxTRANSLATE", "-kwxGetTranslation",
               "-kwxPLURAL:1,2", "--omit-header", "-o", "-", *files]
    result = subprocess.run(command, check=True, capture_output=True, text=True)
    return read_po(result.stdout)


def part_entries(parts):
    entries = {}
    for part in parts:
        entries.update(read_po(Path(part).read_text(encoding="utf-8")))
    return entries


def check_complete(catalogs):
    faults = []
    for name, catalog in catalogs.items():
        known = part_entries(catalog["parts"])
        for text in marked_texts(sources_of(catalog["sources"])):
            if text not in known:
                faults.append(f"{name}: no entry for {text!r}")
    return faults


def check_compiled(catalogs):
    faults = []
    for name, catalog in catalogs.items():
        result = subprocess.run(["msgunfmt", catalog["compiled"]], capture_output=True, text=True)
        if result.returncode != 0:
            faults.append(f"{name}: msgunfmt cannot read {catalog['compiled']}: {result.stderr.strip()}")
            continue
        compiled = read_po(result.stdout)
        for text, translation in part_entries(catalog["parts"]).items():
            if translation and compiled.get(text) != translation:
                faults.append(f"{name}: {text!r} is missing or changed in the compiled catalog")
    return faults


def check_listed(group, listing):
    catalogs = json.loads(Path(listing).read_text(encoding="utf-8"))
    if not catalogs:
        return ["no catalog is listed"]
    return {"complete": check_complete, "compiled": check_compiled}[group](catalogs)


if __name__ == "__main__":
    run_group({"complete": lambda: check_listed("complete", sys.argv[2]),
               "compiled": lambda: check_listed("compiled", sys.argv[2])}, sys.argv[1])
