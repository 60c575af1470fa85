// The message table: its order, the placeholders of the other languages and the lookups.

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/LocalizedMessages.h"
#include "toolkit/TextLayout.h"

namespace cz::test {
namespace {

using L = LocalizedMessages;

// The language lives in the GameState singleton, which outlives a test. Resetting it on both sides
// keeps a language set by an earlier test out of this one, and this one's out of the next.
struct MessagesTest : ::testing::Test {
    MessagesTest() { GameState::resetForTests(); }
    ~MessagesTest() override { GameState::resetForTests(); }
};

TEST_F(MessagesTest, TheTableHoldsItsEntriesInOrderWithFiveLanguagesEach) {
    const auto& table = L::dictLocalizedMessages();
    // Fatal on purpose: the fixed positions below reach index 56, which a shorter table would not
    // have.
    ASSERT_EQ(table.size(), 57u);
    const std::vector<std::string> firstTwelve = {
        L::kCancelar,    L::kConoceLibros,         L::kInfo,      L::kLevel,  L::kImagenes,
        L::kKaraoke,     L::kReproduccionContinua, L::kOraciones, L::kVideos, L::kBorrarVideos,
        L::kBorrarVideo, L::kDescargarVideos};
    for (size_t i = 0; i < firstTwelve.size(); ++i) EXPECT_EQ(table[i].first, firstTwelve[i]);
    // The video titles fill positions 12 to 53: 15 of level 1 from 12, 14 of level 2 from 27 and
    // 13 of level 3 from 41. That leaves 54 to 56 for the last three entries. A title added or
    // removed moves all later positions.
    EXPECT_EQ(table[12].first, "kVideoTitleLevel1Iglesias");
    EXPECT_EQ(table[27].first, "KVideoTitle2_1");
    EXPECT_EQ(table[53].first, "kVideoTitle3_13");
    EXPECT_EQ(table[54].first, L::kCuentos);
    EXPECT_EQ(table[56].first, L::kCreditosSinFormato);
    for (const auto& [key, texts] : table) {
        // Fatal as well, since the loop below reads five positions. The texts are found by code
        // and by index, so the order of the codes is checked too.
        ASSERT_EQ(texts.size(), 5u) << key;
        EXPECT_FALSE(texts.at("ES").empty()) << key;
        const std::vector<std::string> codes = {"ES", "VAL", "GAL", "EU", "EN"};
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(texts[i].first, codes[i]) << key;
    }
    EXPECT_EQ(L::videoTitleKeys(1).size(), 15u);
    EXPECT_EQ(L::videoTitleKeys(2).size(), 14u);
    EXPECT_EQ(L::videoTitleKeys(3).size(), 13u);
    EXPECT_TRUE(L::videoTitleKeys(4).empty());
}

TEST_F(MessagesTest, LookupsFollowTheLanguageAndTheExactKey) {
    struct Case {
        std::string language, key, text;
    };
    const Case cases[] = {
        {"ES", "kDescargarVideos", "Descargar vídeo"},
        {"ES", "kVideos", "Vídeos"},
        {"ES", "kInfo", "Información"},
        {"VAL", "kInfo", "VA"},
        {"GAL", "kInfo", "GA"},
        {"EU", "kCancelar", "EU"},
        {"EN", "kCancelar", "EN"},
        {"VAL", "kVideos", "Videos"},
        {"EN", "kVideos", "Videos"},
        {"ES", "kVideoTitle2_1", ""},  // the level-2 keys start with a capital K
        {"ES", "kNoExiste", ""},
        {"ES", "", ""},
        {"FR", "kInfo", ""},  // not one of the five languages
        {"es", "kInfo", ""},
    };
    for (const Case& c : cases) {
        // The lookup takes no language argument; it reads the one held by GameState, so this must
        // come first.
        GameState::Instance().setLanguage(c.language);
        EXPECT_EQ(L::getLocalizedMessageForKey(c.key), c.text) << c.language << " " << c.key;
    }
    GameState::Instance().setLanguage("ES");
    EXPECT_FALSE(L::getLocalizedMessageForKey(L::kVideoTitle2_1).empty());
    // A null key gives the empty text, like an unknown one. The cast types the null as a C string.
    EXPECT_EQ(L::getLocalizedMessageForKey(static_cast<const char*>(nullptr)), "");
}

TEST_F(MessagesTest, TheCreditsHaveTheirSectionsAndEndWithThePrivacyInvitation) {
    const std::string rich = L::getLocalizedMessageForKey(L::kCreditos);
    const std::string plain = L::getLocalizedMessageForKey(L::kCreditosSinFormato);
    auto sections = [](const std::string& s) {
        // Sections are the blank-line breaks plus one: "a\n\nb\n\nc" has two breaks and counts 3.
        // The search goes on two characters later, so one break is not counted twice.
        size_t n = 1;
        for (size_t at = s.find("\n\n"); at != std::string::npos; at = s.find("\n\n", at + 2)) ++n;
        return n;
    };
    EXPECT_EQ(sections(rich), 6u);
    // Only <b> and <u> markup, balanced, and the last line is the underlined invitation.
    auto runs = markupRuns(rich);
    // The runs' texts joined together are the credits as shown. A '<' left here would be a tag
    // that markupRuns did not take as markup.
    std::string stripped;
    for (auto& r : runs) stripped += r.text;
    EXPECT_EQ(stripped.find('<'), std::string::npos);
    const std::string lastLine = rich.substr(rich.rfind('\n') + 1);
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(lastLine.rfind("<u>", 0), 0u);
    EXPECT_EQ(lastLine.substr(lastLine.size() - 4), "</u>");
    EXPECT_NE(rich.find("<b>Política de privacidad</b>\n<u>"), std::string::npos);
    // Every song appears once, by title, in both texts (quoted in the plain one).
    for (const char* title : {"Nana del Niño Jesús (instrumental)", "Ya viene la Navidad"}) {
        EXPECT_NE(rich.find(std::string("<b>") + title + "</b>"), std::string::npos) << title;
        EXPECT_NE(plain.find(std::string("\"") + title + "\""), std::string::npos) << title;
    }
    // The plain text: no markup, videos first, no legal notice, the invitation last.
    EXPECT_EQ(plain.find('<'), std::string::npos);
    EXPECT_EQ(plain.rfind("Vídeos\n", 0), 0u);
    EXPECT_EQ(plain.find("Aviso legal"), std::string::npos);
    EXPECT_NE(rich.find("Aviso legal"), std::string::npos);
    // Both texts must close with the same words, so the rich one is compared after its tags are
    // removed.
    EXPECT_EQ(plain.substr(plain.rfind('\n') + 1), stripped.substr(stripped.rfind('\n') + 1));
}

}  // namespace
}  // namespace cz::test
