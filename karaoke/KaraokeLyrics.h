#pragma once
// The sing-along songs of the three levels: for each level a song table (song key to the song's
// timed lines) and the song titles in the same order. Built on first use from the content
// catalogues compiled into the app (content/karaoke/level<N>.json) and never changed. Every
// lookup goes through the current level (GameState); a level other than 2 or 3 reads level 1.
//
// A song reused by a later level keeps its first key, but each level holds its own copy of the
// lines: lookups must go through the current level's table. A copy whose words differ from the
// song's first copy has its own recording (recordingOfSong).

#include <string>
#include <vector>

#include "core/OrderedMap.h"

namespace cz {

class KaraokeLyrics {
public:
    /// Time in seconds from the start of the song's audio -> the line that becomes current then.
    /// Enumerates in ascending time (its insertion order).
    using LineTable = OrderedMap<float, std::string>;
    /// Song key -> its lines, in the level's display order.
    using SongTable = OrderedMap<std::string, LineTable>;

    /// The packaged folder of the songs' recordings and their times.
    static inline const std::string kSongsFolder = "KaraokeSongs";

    static const SongTable& getLyricsDictionaryForCurrentLevel();
    /// The titles of the current level's songs, in the order of its song table.
    static const std::vector<std::string>& getKarokeTitlesForCurrentLevel();
    /// The current level's lines of a song. The key must be one of the level's keys (a missing
    /// one is a programming error: it asserts, and answers an empty table in release builds).
    static const LineTable& getLyricsForSong(const std::string& songKeyInDictionary);

    /// The name of the recording that sings the current level's copy of a song: the key, or, where
    /// this copy's lines differ from the song's first copy (the lowest level holding it), the key
    /// followed by "-nivel" and the lowest level whose copy has these very lines
    /// ("Karaoke1_11-nivel2").
    static std::string recordingOfSong(const std::string& songKeyInDictionary);

    /// The time of each word of each of `lines` (in their order; an empty list for a line without
    /// times), from the enhanced LRC beside the recording (`recording` + ".lrc"). An LRC line goes
    /// to the line whose time is within 0.05 s of its own and must have as many words; one that
    /// does not is logged and left out. No file: every list empty, logged once.
    static std::vector<std::vector<float>> wordTimesOfSong(const std::string& recording, const LineTable& lines);

    /// The song table and titles of a level (1, 2 or 3; another value reads level 1).
    static const SongTable& songsOfLevel(int level);
    static const std::vector<std::string>& titlesOfLevel(int level);

    /// One level's catalogue read from the JSON text of `file` (named in the log lines): a
    /// malformed entry (a key that is not a plain name among them) is left out with a log line;
    /// nothing throws.
    struct Level {
        SongTable songs;
        std::vector<std::string> titles;
    };
    static Level parseLevel(const std::string& json, const std::string& file);
};

/// The song the lyric timing engine follows: the catalogue's lines (shared, not copied) and
/// their times in order.
struct KaraokeSong {
    int level = 0;
    int id = 0;
    std::string title;
    const KaraokeLyrics::LineTable* dictLyrics = nullptr;
    std::vector<float> listKeys;
    std::vector<std::vector<float>> wordTimes;  // per line (listKeys' order): its words' times, or none
};

}  // namespace cz
