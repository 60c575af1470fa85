#pragma once
// The credits texts, composed from what the app holds: every song of the catalogues with its
// credits, the prayers and stories, the licences of what ships with the app, and the videos.

#include <string>
#include <vector>

namespace cz {

/// The credits with <b> and <u> markup: six sections separated by an empty line.
std::string creditsWithMarkup(const std::vector<std::string>& videoTitles);
/// The shorter plain credits: videos first, song titles in double quotes, no legal notice.
std::string creditsPlain(const std::vector<std::string>& videoTitles);

}  // namespace cz
