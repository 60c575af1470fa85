#pragma once
// Moving a folder's files to another folder without ever losing one: used once, when the data
// folder of the downloaded videos changes its place.

#include <string>
#include <vector>

namespace cz {

/// Moves every file under `from` (sub-folders too) into `to`, creating it, then removes the
/// emptied folders of `from`. A file is renamed; across file systems it is copied to
/// "<name>.moving" in `to`, flushed to disk, renamed to its name and only then removed from
/// `from`, so a move cut short (a crash, a full disk) resumes at the next call. A file whose
/// name is taken in `to` by the same bytes is removed from `from`; by other bytes, both stay.
/// Returns one line for each file left behind, saying why (empty: all moved).
std::vector<std::string> moveFolderContents(const std::string& from, const std::string& to);

}  // namespace cz
