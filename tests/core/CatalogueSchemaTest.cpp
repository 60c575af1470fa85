// The catalogues' schema compiled into the app: what the readers take from it (the files, the
// lists, the fields an entry needs and their forms), and a schema that does not describe a kind.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/CatalogueSchema.h"
#include "core/ContentData.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

using Json = CatalogueSchema::Json;

TEST(CatalogueSchema, EachKindNamesItsCompiledFilesItsListAndTheFieldsItsReaderNeeds) {
    struct Case {
        const char* kind;
        size_t files;
        const char* list;
        const char* required;
    };
    // The last column is compared as one exact string, so it pins the order of the required
    // fields, the quotes around each and the " o " before the last one, as well as the names
    // themselves.
    for (const Case& c : {Case{"karaoke", 3, "songs", "\"key\", \"title\" o \"lines\""},
                          Case{"stories", 3, "stories", "\"key\", \"title\" o \"text\""},
                          Case{"prayers", 1, "prayers", "\"key\", \"title\" o \"text\""},
                          Case{"videos", 1, "levels", "\"title\", \"cover\", \"file\" o \"path\""}}) {
        const CatalogueSchema& schema = CatalogueSchema::of(c.kind);
        // Has to stop the test on a mismatch, since files.front() below is undefined on an empty
        // list.
        ASSERT_EQ(schema.files.size(), c.files) << c.kind;
        for (const std::string& file : schema.files) EXPECT_FALSE(contentText(file).empty()) << c.kind << ": " << file;
        EXPECT_EQ(schema.list, c.list) << c.kind;
        EXPECT_EQ(schema.requiredNames(), c.required) << c.kind;
        const Json doc = Json::parse(contentText(schema.files.front()));
        ASSERT_TRUE(doc.contains(schema.list)) << c.kind;
        // A kind with a levelList nests its entries one step deeper: for videos, doc["levels"]
        // holds levels, not videos, so checking those items against the fields of a video would be
        // wrong. Its entries are not checked here.
        if (schema.levelList.empty())  // every shipped entry has what its reader needs
            for (const Json& entry : doc[schema.list]) EXPECT_TRUE(schema.hasItsFields(entry)) << c.kind << ": " << entry.dump();
    }
    EXPECT_EQ(CatalogueSchema::of("stories").fileOfLevel(2), "stories/level2.json");
    // Levels count from 1 and stories have three files, so 0, 4 and -1 fall just outside the range
    // and must give an empty name, not an out-of-range read.
    for (int none : {0, 4, -1}) EXPECT_EQ(CatalogueSchema::of("stories").fileOfLevel(none), "") << none;
    EXPECT_TRUE(CatalogueSchema::of("karaoke").isName("key"));
    EXPECT_FALSE(CatalogueSchema::of("karaoke").isName("title"));
    EXPECT_TRUE(CatalogueSchema::of("videos").isName("file"));
    EXPECT_EQ(CatalogueSchema::of("videos").levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CatalogueSchema::of("videos").levelList, "videos");
}

TEST(CatalogueSchema, AnEntryHasItsFieldsWhenEachRequiredOneIsThereInItsForm) {
    const CatalogueSchema& songs = CatalogueSchema::of("karaoke");
    struct Case {
        const char* entry;
        bool has;
    };
    // Only the required fields decide: the number in "credits" and the null in "extra" do no harm,
    // and an empty "lines" is still a list. A missing title, a title or lines of the wrong type,
    // and an entry that is not an object are refused without throwing.
    for (const Case& c :
         {Case{R"({"key": "K", "title": "T", "lines": [[1, "a"]]})", true},
          Case{R"({"key": "K", "title": "T", "lines": [], "credits": 5, "extra": null})", true},
          Case{R"({"key": "K", "lines": [[1, "a"]]})", false}, Case{R"({"key": "K", "title": 5, "lines": [[1, "a"]]})", false},
          Case{R"({"key": "K", "title": "T", "lines": "la la"})", false}, Case{R"([["key", "K"]])", false},
          Case{"null", false}}) {
        EXPECT_EQ(songs.hasItsFields(Json::parse(c.entry)), c.has) << c.entry;
    }
    const CatalogueSchema& videos = CatalogueSchema::of("videos");
    EXPECT_TRUE(videos.hasItsFields(Json::parse(R"({"title": "k", "cover": "c", "file": "f", "path": "/p", "size": 3})")));
    EXPECT_FALSE(videos.hasItsFields(Json::parse(R"({"title": "k", "file": "f", "path": "/p"})")));
    EXPECT_TRUE(CatalogueSchema::isTimedLine(Json::parse(R"([6.5, "a"])")));
    EXPECT_FALSE(CatalogueSchema::isTimedLine(Json::parse(R"(["6.5", "a"])")));
    // A pair is exactly two texts, so a third element refuses it.
    EXPECT_TRUE(CatalogueSchema::isTextPair(Json::parse(R"(["Letra", "Ana"])")));
    EXPECT_FALSE(CatalogueSchema::isTextPair(Json::parse(R"(["Letra", "Ana", "Luis"])")));
}

TEST(CatalogueSchema, ASchemaWithoutTheKindGivesAnEmptyOneAndSaysWhichFile) {
    RecordingLogSink log;
    // In turn: no text, cut-off JSON, valid JSON with only another kind, and "catalogues" as an
    // array where an object is expected.
    for (const char* broken : {"", "{", R"({"catalogues": {"stories": {}}})", R"({"catalogues": []})"}) {
        const CatalogueSchema schema = CatalogueSchema::parse(broken, "schema/roto.json", "karaoke");
        EXPECT_TRUE(schema.list.empty() && schema.files.empty() && schema.fields.empty()) << broken;
        // With no fields there is nothing to require, so even an empty object passes; a true
        // result alone does not prove that the schema was read.
        EXPECT_TRUE(schema.hasItsFields(Json::object())) << broken;
    }
    // One line for each of the four texts, whatever the way it failed.
    EXPECT_EQ(log.count("El esquema schema/roto.json no describe los catálogos \"karaoke\": quedan vacíos."), 4);
}

}  // namespace
}  // namespace cz::test
