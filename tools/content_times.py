#!/usr/bin/env python3
"""Writes the read-along times that go beside a recording in the packaged assets.

The app lights each word of a karaoke line as it is sung, and highlights the sentence of a story
or a prayer being read, from these files (content/README.md, "Read-along times"):

  KaraokeSongs/<recording>.lrc   enhanced LRC, one line of the song a line:
                                 [00:05.00] <00:05.00> ¡Buenos <00:05.60> días, <00:06.20> Señor!
  Cuentos/<key>.times            one sentence a line, its start time and its first words:
  OracionesSongs/<key>.times     [00:03.20] Había una vez una niña

The content build calls these functions for the recordings it synthesizes (it knows when each word
and sentence is said); a publisher's real recording brings its own files in the same format.

  write_word_times(path, lines, title=None)
      lines: one entry per line of the song, in order, each a list of (seconds, word) pairs, or a
      (line_seconds, [(seconds, word), ...]) pair when the line's own time (the catalogue's) is not
      its first word's.
  write_sentence_times(path, sentences)
      sentences: (seconds, sentence) pairs in order; the file keeps the sentence's first words.

Both check what they are given (times in order, words without spaces or '<', a sentence with
words) and raise ValueError naming the entry; the file is written whole or not at all.
"""

import os
import tempfile

# The app finds a sentence in its text by its first words: enough to tell it from its neighbours.
SENTENCE_START_WORDS = 8


def format_stamp(seconds):
    """Seconds as mm:ss.xx (hundredths, rounded)."""
    if seconds < 0:
        raise ValueError(f"a time cannot be negative: {seconds}")
    hundredths = int(round(seconds * 100))
    minutes, rest = divmod(hundredths, 6000)
    return f"{minutes:02d}:{rest // 100:02d}.{rest % 100:02d}"


def _write_whole(path, text):
    """Writes text to path through a temporary file beside it, so a reader never sees half a file."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".times-")
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


def word_times_text(lines, title=None):
    """The enhanced LRC text of `lines` (see write_word_times)."""
    out = []
    if title:
        if "\n" in title or "]" in title:
            raise ValueError(f"a title is one line without ']': {title!r}")
        out.append(f"[ti: {title}]")
    previous = -1.0
    for n, line in enumerate(lines, 1):
        if isinstance(line, tuple) and len(line) == 2 and not isinstance(line[1], str):
            line_time, words = line
        else:
            words = list(line)
            line_time = words[0][0] if words else None
        if not words:
            raise ValueError(f"line {n} has no words")
        stamps = []
        for seconds, word in words:
            if not word or any(c.isspace() for c in word) or "<" in word or ">" in word:
                raise ValueError(f"line {n}: a word is one word without spaces, '<' or '>': {word!r}")
            if seconds < previous:
                raise ValueError(f"line {n}: the word {word!r} at {seconds} s comes before the word before it")
            previous = seconds
            stamps.append(f"<{format_stamp(seconds)}> {word}")
        out.append(f"[{format_stamp(line_time)}] " + " ".join(stamps))
    return "\n".join(out) + "\n"


def sentence_times_text(sentences):
    """The times text of `sentences` (see write_sentence_times)."""
    out = []
    previous = -1.0
    for n, (seconds, sentence) in enumerate(sentences, 1):
        words = sentence.split()
        if not words:
            raise ValueError(f"sentence {n} has no words")
        if seconds < previous:
            raise ValueError(f"sentence {n} at {seconds} s comes before the one before it")
        previous = seconds
        out.append(f"[{format_stamp(seconds)}] " + " ".join(words[:SENTENCE_START_WORDS]))
    return "\n".join(out) + "\n"


def write_word_times(path, lines, title=None):
    """Writes a song's word times (KaraokeSongs/<recording>.lrc)."""
    _write_whole(path, word_times_text(lines, title))


def write_sentence_times(path, sentences):
    """Writes a narration's or a prayer's sentence times (<folder>/<key>.times)."""
    _write_whole(path, sentence_times_text(sentences))
