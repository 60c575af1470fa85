#pragma once
// Reading along a story or a prayer: while its recording plays (and while it is paused), the
// sentence being read is drawn highlighted on the text's label, and the text's scroll area glides
// to keep that sentence in sight, unless the child has scrolled it in the last 3 seconds. A tap
// on a sentence plays the recording from that sentence's start.
//
// The sentences' times come from the times file beside the recording ("Cuentos/Cuento1_1.times",
// karaoke/ReadAlongTimes.h); a recording without one reads as before, with nothing highlighted.
// A plain helper owned by the screen controller, which calls it every frame.

#include <optional>
#include <string>
#include <vector>

#include "common/ReadAlongTimes.h"
#include "engine/Math.h"

namespace cz {

class KaraokePlayerController;
class Label;
class ScrollArea;

class ReadAlong {
public:
    /// Seconds after a child's own scroll before the text follows the reading again.
    static constexpr float kChildScrollPause = 3;

    /// The band under the sentence being read: the level's light colour, a fifth of the way to
    /// its strong one (light alone is lost on a white page).
    static Color bandColor(Color light, Color strong);

    /// The text's label, the scroll area it sits in (or null) and the player it follows.
    void attach(Label* text, ScrollArea* scroll, KaraokePlayerController* player);
    /// Follows the recording at packaged path `recording` over the label's text as it is now.
    void load(const std::string& recording);
    /// Nothing to follow (a story without narration): no highlight.
    void clear();
    /// Every frame: the highlight at the audio's position, the scroll towards it.
    void update(float frameSeconds);
    /// A tap at a world point: plays from the sentence under it when the player has a clip.
    /// True when it did.
    bool tapAt(Vec2 world);

    const std::vector<SentenceSpan>& sentences() const { return spans_; }

private:
    void follow(size_t sentence, float frameSeconds);

    Label* label_ = nullptr;
    ScrollArea* scroll_ = nullptr;
    KaraokePlayerController* player_ = nullptr;
    std::vector<SentenceSpan> spans_;
    std::string text_;  // the text the sentences were placed in
    float clock_ = 0;
    float childScrolledAt_ = -kChildScrollPause;
    float expectedScroll_ = 0;  // where this helper left the scroll area
    std::optional<float> glideTarget_;
};

}  // namespace cz
