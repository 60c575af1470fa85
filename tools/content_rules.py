"""The shape every content catalogue must have, checked before the build compiles it into the app
and before any recording is made from it.

check_file(content, name) returns the problems of one catalogue, each on one line naming the file,
the entry's key (or its place) where there is one, and the rule:
"karaoke/level2.json, Karaoke2_2: "title" must be text that is not empty". check_all(content) does
every catalogue. Any input gives such lines, within seconds and bounded memory: the file's size
and the nesting of its brackets are checked before it is parsed, and every text, list and number
has a limit (content/README.md lists them). The finer rules (the expected keys, counts and times)
are the content test's.
"""

import json
import math
import re
from pathlib import Path

# The catalogues, in the order the build reads them.
CATALOGUES = [
    "karaoke/level1.json", "karaoke/level2.json", "karaoke/level3.json",
    "stories/level1.json", "stories/level2.json", "stories/level3.json",
    "prayers/prayers.json",
    "videos/videos.json",
]

# The list each catalogue holds.
LISTS = {"karaoke": "songs", "stories": "stories", "prayers": "prayers", "videos": "levels"}

# Limits (content/README.md, "Limits").
MOST_BYTES = 16 * 1024 * 1024  # a catalogue file
DEEPEST = 20  # brackets inside brackets (the catalogues need 5)
MOST_ENTRIES = 100  # songs, stories or prayers of a file; videos of a level
MOST_TITLE = 100  # characters of a title
MOST_LINE = 200  # characters of a song line, a credit, a video's text or voice
MOST_LINES = 300  # lines of a song
LATEST_TIME = 900  # seconds: the latest a song line may come
MOST_TEXT = {"stories": 20000, "prayers": 5000}  # characters of a story or a prayer
MOST_PATH = 300  # characters of a video's address path
MOST_NAME_BYTES = 100  # bytes of a key, a file or a cover name (as the app allows)

# The message table's keys: a video's title must be one of them.
MESSAGES_HEADER = Path(__file__).resolve().parents[1] / "core" / "LocalizedMessages.h"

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


def _length_problem(field: str, value: str, most: int):
    if isinstance(value, str) and len(value) > most:
        return f"\"{field}\" has {len(value)} characters; at most {most}"
    return None


def _key_problems(entry) -> list:
    key = entry.get("key")
    if _text(key) and not plain_name(key):
        return [f"the key {_shown(key)} must be a plain name (no / \\ or :, no dot at its start, at most "
                f"{MOST_NAME_BYTES} bytes): it names the recording's file"]
    return []


def _song_problems(entry) -> list:
    problems = []
    lines = entry.get("lines")
    if not isinstance(lines, list) or not lines:
        problems.append("\"lines\" must be a list of [time, text] pairs, with one line at least")
    elif len(lines) > MOST_LINES:
        problems.append(f"\"lines\" has {len(lines)} lines; a song has at most {MOST_LINES}")
    else:
        for i, line in enumerate(lines):
            if not (isinstance(line, list) and len(line) == 2 and _number(line[0]) and _text(line[1])):
                problems.append(f"line {i + 1} must be a pair [time in seconds, text], not {_shown(line)}")
            elif not (math.isfinite(line[0]) and 0 < line[0] <= LATEST_TIME):
                problems.append(f"line {i + 1} is at {_shown(line[0])} s; a time is a number of seconds above 0 "
                                f"and at most {LATEST_TIME}")
            elif len(line[1]) > MOST_LINE:
                problems.append(f"line {i + 1} has {len(line[1])} characters; a line has at most {MOST_LINE}")
    credits = entry.get("credits", [])
    if not isinstance(credits, list) or not all(
            isinstance(c, list) and len(c) == 2 and _text(c[0]) and _text(c[1]) for c in credits):
        problems.append("\"credits\" must be a list of [role, names] pairs of text")
    elif any(len(part) > MOST_LINE for c in credits for part in c):
        problems.append(f"a credit has more than {MOST_LINE} characters")
    elif len(credits) > MOST_ENTRIES:
        problems.append(f"\"credits\" has {len(credits)} pairs; at most {MOST_ENTRIES}")
    return problems


def _entry_problems(kind: str, entry) -> list:
    if not isinstance(entry, dict):
        return ["an entry must be an object with \"key\", \"title\" and its content"]
    problems = []
    for field in ("key", "title"):
        if not _text(entry.get(field)):
            problems.append(f"\"{field}\" must be text that is not empty")
    problems += _key_problems(entry)
    if p := _length_problem("title", entry.get("title"), MOST_TITLE):
        problems.append(p)
    if kind == "karaoke":
        problems += _song_problems(entry)
    elif not _text(entry.get("text")):
        problems.append("\"text\" must be text that is not empty")
    elif p := _length_problem("text", entry["text"], MOST_TEXT[kind]):
        problems.append(p)
    return problems


def _video_problems(video, messages) -> list:
    if not isinstance(video, dict):
        return ["a video must be an object with \"title\", \"cover\", \"file\" and \"path\""]
    problems = []
    title = video.get("title")
    if not _text(title):
        problems.append("\"title\" must be the key of a title in the app's message table")
    elif messages is not None and title not in messages:
        problems.append(f"\"title\" {_shown(title)} is not a key of the app's message table (core/LocalizedMessages.h)")
    for field in ("cover", "file"):
        if not plain_name(video.get(field)):
            problems.append(f"\"{field}\" must be a plain name (no / \\ or :, no dot at its start, at most "
                            f"{MOST_NAME_BYTES} bytes), not {_shown(video.get(field))}")
    path = video.get("path")
    if not (isinstance(path, str) and path.startswith("/") and len(path) <= MOST_PATH
            and ".." not in path.split("/") and not any(c in "\\?#" or ord(c) <= 0x20 or ord(c) == 0x7F for c in path)):
        problems.append(f"\"path\" must be an address path such as \"/uploads/video.mp4\" (at most {MOST_PATH} "
                        f"characters, no spaces, \\, ?, # or .. part), not {_shown(path)}")
    for field in ("text", "voice"):
        if field in video and not isinstance(video[field], str):
            problems.append(f"\"{field}\" must be text")
        elif p := _length_problem(field, video.get(field), MOST_LINE):
            problems.append(p)
    return problems


def _videos_problems(name: str, levels) -> list:
    problems, messages = [], _message_keys()
    for i, level in enumerate(levels):
        number = level.get("level") if isinstance(level, dict) else None
        where = f"{name}, level {number}" if _number(number) else f"{name}, levels entry {i + 1}"
        if not isinstance(level, dict) or number not in (1, 2, 3) or isinstance(number, bool):
            problems.append(f"{where}: a level must be an object with \"level\" 1, 2 or 3 and its \"videos\"")
            continue
        videos = level.get("videos")
        if not isinstance(videos, list):
            problems.append(f"{where}: \"videos\" must be a list")
            continue
        if len(videos) > MOST_ENTRIES:
            problems.append(f"{where}: has {len(videos)} videos; a level has at most {MOST_ENTRIES}")
            continue
        for j, video in enumerate(videos):
            label = video.get("file") if isinstance(video, dict) and plain_name(video.get("file")) else f"video {j + 1}"
            for p in _video_problems(video, messages):
                problems.append(f"{where}, {label}: {p}")
    return problems


def check_document(name: str, doc) -> list:
    """The problems of a parsed catalogue named like "karaoke/level1.json"."""
    kind = name.split("/")[0]
    key = LISTS.get(kind)
    if key is None:
        return []
    if not isinstance(doc, dict) or not isinstance(doc.get(key), list) or not doc[key]:
        return [f"{name}: the file must hold {{\"{key}\": [...]}} with one entry at least"]
    if kind == "videos":
        return _videos_problems(name, doc[key])
    if len(doc[key]) > MOST_ENTRIES:
        return [f"{name}: \"{key}\" has {len(doc[key])} entries; a file holds at most {MOST_ENTRIES}"]
    problems, seen = [], set()
    for i, entry in enumerate(doc[key]):
        label = _shown(entry["key"], 40).strip('"') if isinstance(entry, dict) and _text(entry.get("key")) else f"entry {i + 1}"
        for p in _entry_problems(kind, entry):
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
