// The publisher-editable video catalogue (content/videos/videos.json) against the rules the app
// and the content build rely on. Every failure names the level, the position and the rule.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/LocalizedMessages.h"

namespace cz::test {
namespace {

using Json = nlohmann::ordered_json;

// Parses the video catalogue from the content folder and checks each level's entries in order.
// Malformed JSON does not throw here: the parser is told not to, so it yields a discarded value
// that fails the object check at the start of the test. Two containers carry state through the
// loop: a set for one level, which catches repeats inside it, and a map over all levels, which
// holds later uses of a film to its first entry.
Json catalogue() {
    std::ifstream in(std::string(CANTALUZ_CONTENT_DIR) + "/videos/videos.json");
    std::ostringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

TEST(VideoContent, EveryEntryHasAKnownTitleACoverAFileAndAnAddressPath) {
    const Json doc = catalogue();
    ASSERT_TRUE(doc.is_object() && doc.contains("levels")) << "videos.json: not JSON with a \"levels\" list";
    const std::regex path(R"(/uploads/resources/s\d{3}/\d{7}/video\.mp4)");
    std::map<std::string, Json> byFile;  // the first entry of each stored file
    for (const Json& level : doc["levels"]) {
        const int n = level.value("level", 0);
        // A level without a number reads as 0 and, like level 3, is held to 13 videos.
        const size_t expected = n == 1 ? 15 : n == 2 ? 14 : 13;
        ASSERT_EQ(level["videos"].size(), expected) << "level " << n << ": number of videos";
        std::set<std::string> files;
        for (size_t i = 0; i < level["videos"].size(); ++i) {
            const Json& v = level["videos"][i];
            const std::string where = "level " + std::to_string(n) + ", video " + std::to_string(i + 1);
            const std::string title = v.value("title", ""), cover = v.value("cover", ""), file = v.value("file", "");
            EXPECT_FALSE(LocalizedMessages::getLocalizedMessageForKey(title).empty())
                << where << ": title key " << title << " has no text";
            EXPECT_TRUE(std::filesystem::exists(std::string(CANTALUZ_CONTENT_DIR) + "/art/sprites/" + cover + ".svg"))
                << where << ": no cover picture art/sprites/" << cover << ".svg";
            // The whole string has to match, so a path with a host in front or a query behind
            // fails.
            EXPECT_TRUE(std::regex_match(v.value("path", ""), path)) << where << ": path " << v.value("path", "");
            EXPECT_TRUE(files.insert(file).second) << where << ": file " << file << " is used twice in this level";
            // emplace leaves an existing entry alone, so first points at the earliest use of the
            // file, whether or not this one is new.
            auto [first, isNew] = byFile.emplace(file, v);
            if (isNew) {
                EXPECT_FALSE(v.value("text", "").empty()) << where << ": the first entry of " << file << " needs \"text\"";
            } else {
                EXPECT_EQ(v["cover"], first->second["cover"]) << where << ": " << file << " shown with another cover";
                EXPECT_EQ(v["path"], first->second["path"]) << where << ": " << file << " at another address";
            }
            // The film shows its title ("text"): every tile that opens it must say the same.
            EXPECT_EQ(LocalizedMessages::getLocalizedMessageForKey(title), first->second.value("text", ""))
                << where << ": the tile's title differs from the title of the film " << file;
        }
    }
    // The levels hold 15 + 14 + 13 = 42 entries, so 40 files means exactly two entries reuse a
    // film.
    EXPECT_EQ(byFile.size(), 40u);
}

}  // namespace
}  // namespace cz::test
