"""The shape every content catalogue must have, checked before the build compiles it into the app
and before any recording is made from it. The rules themselves (the files, the list each holds, the
fields of an entry, their kinds and limits) are in content/schema/catalogues.json, which the app's
readers follow too; this module says, in words, where a catalogue breaks them.

check_file(content, name) returns the problems of one catalogue, each on one line naming the file,
the entry's key (or its place) where there is one, and the rule:
"karaoke/level2.json, Karaoke2_2: "title" must be text that is not empty". check_all(content) does
every catalogue. Any input gives such lines, within seconds and bounded memory: the file's size
and the nesting of its brackets are checked before it is parsed, and every text, list and number
has a limit (content/README.md lists them). The finer rules (the keys' form, rising times, plain
text) are the content test's.

Run as a program, it checks the catalogues of a content folder (the repository's by default) and
prints the problems: python3 tools/content_rules.py [content].
"""

import json
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
SCHEMA_FILE = ROOT / "content" / "schema" / "catalogues.json"
try:
    SCHEMA = json.loads(SCHEMA_FILE.read_text(encoding="utf-8"))
except (OSError, ValueError) as e:
    sys.exit(f"{SCHEMA_FILE}: the catalogues' schema cannot be read as JSON ({e})")
KINDS = SCHEMA["catalogues"]

# The catalogues, in the order the build reads them.
CATALOGUES = [name for kind in KINDS.values() for name in kind["files"]]

# The list each catalogue holds.
LISTS = {kind: rules["list"] for kind, rules in KINDS.items()}

# Limits (content/README.md, "Limits").
MOST_BYTES = SCHEMA["file"]["most bytes"]  # a catalogue file
DEEPEST = SCHEMA["file"]["deepest"]  # brackets inside brackets (the catalogues need 5)
MOST_NAME_BYTES = SCHEMA["name"]["most bytes"]  # bytes of a key, a file or a cover name (as the app allows)

# The message table's keys: a video's title must be one of them.
MESSAGES_HEADER = ROOT / "core" / "LocalizedMessages.h"

# A string as one run of plain characters between escapes (an alternation repeated once per
# character would take a hundred bytes of the matcher's memory for each), or a bracket.
_STRING_OR_BRACKET = re.compile(r'"[^"\\]*(?:\\.[^"\\]*)*"|[\[\]{}]', re.DOTALL)


def _text(value) -> bool:
    return isinstance(value, str) and value.strip() != ""


def _number(value) -> bool:
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def plain_name(value) -> bool:
    """A name the app can join to a folder and stay in it (engine/Assets.h, isPlainName)."""
    if not isinstance(value, str) or not value or value.startswith("."):
        return False
    if len(value.encode("utf-8")) > MOST_NAME_BYTES:
        return False
    return not any(c in "/\\:" or ord(c) < 0x20 or ord(c) == 0x7F for c in value)


def _shown(value, most=60) -> str:
    """A value as it is written in the file, cut to `most` characters."""
    try:
        text = json.dumps(value, ensure_ascii=False)
    except (TypeError, ValueError):
        text = repr(value)
    return text if len(text) <= most else text[:most] + "…"


def _line_and_column(text: str, offset: int) -> str:
    line = text.count("\n", 0, offset) + 1
    column = offset - (text.rfind("\n", 0, offset) + 1) + 1
    return f"line {line}, column {column}"


def _too_deep(text: str):
    """The place where brackets first nest more than DEEPEST, or None (strings are skipped)."""
    depth = 0
    for m in _STRING_OR_BRACKET.finditer(text):
        c = m.group()
        if c in "[{":
            depth += 1
            if depth > DEEPEST:
                return _line_and_column(text, m.start())
        elif c in "]}":
            depth -= 1
    return None


def _message_keys():
    try:
        header = MESSAGES_HEADER.read_text(encoding="utf-8")
    except OSError:
        return None
    return set(re.findall(r'std::string k\w+ = "(\w+)";', header))


def _length_problem(field: str, value, most):
    if most is not None and isinstance(value, str) and len(value) > most:
        return f"\"{field}\" has {len(value)} characters; at most {most}"
    return None


_PLAIN_RULE = f"a plain name (no / \\ or :, no dot at its start, at most {MOST_NAME_BYTES} bytes)"


def _timed_lines_problems(field: str, lines, rule) -> list:
    least, most, part_most, latest = rule.get("least", 0), rule["most"], rule["part most"], rule["latest"]
    if not isinstance(lines, list) or len(lines) < least:
        return [f"\"{field}\" must be a list of [time, text] pairs, with one line at least"]
    if len(lines) > most:
        return [f"\"{field}\" has {len(lines)} lines; a song has at most {most}"]
    problems = []
    for i, line in enumerate(lines):
        if not (isinstance(line, list) and len(line) == 2 and _number(line[0]) and _text(line[1])):
            problems.append(f"line {i + 1} must be a pair [time in seconds, text], not {_shown(line)}")
        elif not (math.isfinite(line[0]) and 0 < line[0] <= latest):
            problems.append(f"line {i + 1} is at {_shown(line[0])} s; a time is a number of seconds above 0 "
                            f"and at most {latest}")
        elif len(line[1]) > part_most:
            problems.append(f"line {i + 1} has {len(line[1])} characters; a line has at most {part_most}")
    return problems


def _text_pairs_problems(field: str, pairs, rule) -> list:
    if not isinstance(pairs, list) or not all(
            isinstance(c, list) and len(c) == 2 and _text(c[0]) and _text(c[1]) for c in pairs):
        return [f"\"{field}\" must be a list of [role, names] pairs of text"]
    if any(len(part) > rule["part most"] for c in pairs for part in c):
        return [f"a credit has more than {rule['part most']} characters"]
    if len(pairs) > rule["most"]:
        return [f"\"{field}\" has {len(pairs)} pairs; at most {rule['most']}"]
    return []


def _address_path(path, most) -> bool:
    return (isinstance(path, str) and path.startswith("/") and len(path) <= most and ".." not in path.split("/")
            and not any(c in "\\?#" or ord(c) <= 0x20 or ord(c) == 0x7F for c in path))


def _field_problems(field: str, entry: dict, rule: dict, messages) -> list:
    """The problems of one field of an entry, by the kind the schema gives it."""
    if rule.get("added by the build"):
        return []
    present = field in entry
    if not present and not rule.get("required"):
        return []
    value, kind, most = entry.get(field), rule["is"], rule.get("most")
    if kind == "text" or (kind == "name" and field == "key"):
        if not _text(value):
            return [f"\"{field}\" must be text that is not empty"]
        if kind == "name" and not plain_name(value):
            return [f"the key {_shown(value)} must be {_PLAIN_RULE}: it names the recording's file"]
        p = _length_problem(field, value, most)
        return [p] if p else []
    if kind == "name":
        return [] if plain_name(value) else [f"\"{field}\" must be {_PLAIN_RULE}, not {_shown(value)}"]
    if kind == "any text":
        if not isinstance(value, str):
            return [f"\"{field}\" must be text"]
        p = _length_problem(field, value, most)
        return [p] if p else []
    if kind == "message key":
        if not _text(value):
            return [f"\"{field}\" must be the key of a title in the app's message table"]
        if messages is not None and value not in messages:
            return [f"\"{field}\" {_shown(value)} is not a key of the app's message table (core/LocalizedMessages.h)"]
        return []
    if kind == "address path":
        if _address_path(value, most):
            return []
        return [f"\"{field}\" must be an address path such as \"/uploads/video.mp4\" (at most {most} "
                f"characters, no spaces, \\, ?, # or .. part), not {_shown(value)}"]
    if kind == "timed lines":
        return _timed_lines_problems(field, value, rule)
    if kind == "text pairs":
        return _text_pairs_problems(field, value, rule)
    raise ValueError(f"{SCHEMA_FILE}: the field \"{field}\" is of a kind the rules do not know: {kind!r}")


def _entry_problems(fields: dict, entry, messages=None) -> list:
    if not isinstance(entry, dict):
        names = [f'"{f}"' for f, rule in fields.items() if rule.get("required")]
        return [f"an entry must be an object with {', '.join(names[:-1])} and {names[-1]}"]
    problems = []
    for field, rule in fields.items():
        problems += _field_problems(field, entry, rule, messages)
    return problems


def _videos_problems(name: str, rules: dict, levels) -> list:
    problems, messages = [], _message_keys()
    numbers, inner, most = rules["levels"], rules["level list"], rules["most entries"]
    allowed = ", ".join(str(n) for n in numbers[:-1]) + f" or {numbers[-1]}"
    for i, level in enumerate(levels):
        number = level.get("level") if isinstance(level, dict) else None
        where = f"{name}, level {number}" if _number(number) else f"{name}, levels entry {i + 1}"
        if not isinstance(level, dict) or number not in numbers or isinstance(number, bool):
            problems.append(f"{where}: a level must be an object with \"level\" {allowed} and its \"{inner}\"")
            continue
        videos = level.get(inner)
        if not isinstance(videos, list):
            problems.append(f"{where}: \"{inner}\" must be a list")
            continue
        if len(videos) > most:
            problems.append(f"{where}: has {len(videos)} videos; a level has at most {most}")
            continue
        for j, video in enumerate(videos):
            label = video.get("file") if isinstance(video, dict) and plain_name(video.get("file")) else f"video {j + 1}"
            for p in _entry_problems(rules["fields"], video, messages):
                problems.append(f"{where}, {label}: {p}")
    return problems


def check_document(name: str, doc) -> list:
    """The problems of a parsed catalogue named like "karaoke/level1.json"."""
    kind = name.split("/")[0]
    rules = KINDS.get(kind)
    if rules is None:
        return []
    key = rules["list"]
    if not isinstance(doc, dict) or not isinstance(doc.get(key), list) or not doc[key]:
        return [f"{name}: the file must hold {{\"{key}\": [...]}} with one entry at least"]
    if "level list" in rules:
        return _videos_problems(name, rules, doc[key])
    if len(doc[key]) > rules["most entries"]:
        return [f"{name}: \"{key}\" has {len(doc[key])} entries; a file holds at most {rules['most entries']}"]
    problems, seen = [], set()
    for i, entry in enumerate(doc[key]):
        label = _shown(entry["key"], 40).strip('"') if isinstance(entry, dict) and _text(entry.get("key")) else f"entry {i + 1}"
        for p in _entry_problems(rules["fields"], entry):
            problems.append(f"{name}, {label}: {p}")
        if label in seen:
            problems.append(f"{name}, {label}: the key is used twice")
        seen.add(label)
    return problems


def check_file(content: Path, name: str):
    """(text, problems) of one catalogue file; text is None when it cannot be read."""
    path = content / name
    if not path.is_file():
        return None, [f"{name}: the file is missing"]
    size = path.stat().st_size
    if size > MOST_BYTES:
        return None, [f"{name}: the file has {size} bytes; a catalogue has at most {MOST_BYTES}"]
    raw = path.read_bytes()
    if raw.startswith(b"\xef\xbb\xbf"):
        return None, [f"{name}: the file starts with a byte order mark (save it as UTF-8 without BOM)"]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return None, [f"{name}: not UTF-8 at byte {e.start} (save the file as UTF-8)"]
    if where := _too_deep(text):
        return None, [f"{name}: {where}: brackets nest more than {DEEPEST} deep (a catalogue needs 5)"]
    constants = []  # NaN, Infinity: read as numbers, for the rules to say where they stand
    try:
        doc = json.loads(text, parse_constant=lambda c: constants.append(c) or float(c))
    except json.JSONDecodeError as e:
        return None, [f"{name}: line {e.lineno}, column {e.colno}: not valid JSON ({e.msg})"]
    except ValueError:  # a number of thousands of digits
        return None, [f"{name}: not valid JSON (a number has thousands of digits)"]
    problems = check_document(name, doc)
    if constants and not problems:
        problems.append(f"{name}: {constants[0]} is not a number JSON allows (the app could not read the file)")
    return text, problems


def check_all(content: Path) -> list:
    """The problems of every catalogue."""
    problems = []
    for name in CATALOGUES:
        problems += check_file(content, name)[1]
    return problems


def main(argv) -> int:
    content = Path(argv[1]) if len(argv) > 1 else ROOT / "content"
    problems = check_all(content)
    for p in problems:
        print(p, file=sys.stderr)
    print(f"{len(CATALOGUES)} catalogues, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
