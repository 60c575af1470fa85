"""The shape every content catalogue must have, checked before the build compiles it into the app.

check_file(content, name) returns the problems of one catalogue, each naming the file, the entry's
key where there is one, and the rule: "karaoke/level2.json, Karaoke2_2: "title" must be text".
The finer rules (the expected keys, counts and times) are the content test's.
"""

import json
from pathlib import Path

# The list each catalogue holds, and the fields of its entries.
LISTS = {"karaoke": "songs", "stories": "stories", "prayers": "prayers"}


def _text(value) -> bool:
    return isinstance(value, str) and value.strip() != ""


def _number(value) -> bool:
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _entry_problems(kind: str, entry) -> list:
    if not isinstance(entry, dict):
        return ["an entry must be an object with \"key\", \"title\" and its content"]
    problems = []
    for field in ("key", "title"):
        if not _text(entry.get(field)):
            problems.append(f"\"{field}\" must be text that is not empty")
    if kind == "karaoke":
        lines = entry.get("lines")
        if not isinstance(lines, list) or not lines:
            problems.append("\"lines\" must be a list of [time, text] pairs, with one line at least")
        else:
            for i, line in enumerate(lines):
                if not (isinstance(line, list) and len(line) == 2 and _number(line[0]) and _text(line[1])):
                    problems.append(f"line {i + 1} must be a pair [time in seconds, text], not {json.dumps(line, ensure_ascii=False)}")
        credits = entry.get("credits", [])
        if not isinstance(credits, list) or not all(
                isinstance(c, list) and len(c) == 2 and _text(c[0]) and _text(c[1]) for c in credits):
            problems.append("\"credits\" must be a list of [role, names] pairs of text")
    elif not _text(entry.get("text")):
        problems.append("\"text\" must be text that is not empty")
    return problems


def check_document(name: str, doc) -> list:
    """The problems of a parsed catalogue named like "karaoke/level1.json"."""
    kind = name.split("/")[0]
    key = LISTS.get(kind)
    if key is None:
        return []
    if not isinstance(doc, dict) or not isinstance(doc.get(key), list) or not doc[key]:
        return [f"{name}: the file must hold {{\"{key}\": [...]}} with one entry at least"]
    problems, seen = [], set()
    for i, entry in enumerate(doc[key]):
        label = entry.get("key") if isinstance(entry, dict) and _text(entry.get("key")) else f"entry {i + 1}"
        for p in _entry_problems(kind, entry):
            problems.append(f"{name}, {label}: {p}")
        if label in seen:
            problems.append(f"{name}, {label}: the key is used twice")
        seen.add(label)
    return problems


def check_file(content: Path, name: str):
    """(text, problems) of one catalogue file; text is None when it cannot be read."""
    path = content / name
    if not path.exists():
        return None, [f"{name}: the file is missing"]
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return None, [f"{name}: not UTF-8 at byte {e.start} (save the file as UTF-8)"]
    try:
        doc = json.loads(text)
    except json.JSONDecodeError as e:
        return None, [f"{name}: line {e.lineno}, column {e.colno}: not valid JSON ({e.msg})"]
    return text, check_document(name, doc)
