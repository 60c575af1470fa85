#include "ReadAlong.h"

#include <algorithm>
#include <cmath>

#include "common/KaraokePlayerController.h"
#include "common/TimeText.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollArea.h"

namespace cz {

namespace {
/// The band of the viewport a sentence may start in before the text glides (fractions of its
/// height from the top), and where a glide puts it.
constexpr float kComfortTop = 0.1f, kComfortBottom = 0.8f, kGlideTo = 0.25f;
/// How quickly a glide closes its distance, per second (a soft ease-out).
constexpr float kGlideRate = 4;
}  // namespace

Color ReadAlong::bandColor(Color light, Color strong) {
    const float k = 0.2f;
    return {light.r + (strong.r - light.r) * k, light.g + (strong.g - light.g) * k, light.b + (strong.b - light.b) * k, 1};
}

void ReadAlong::attach(Label* text, ScrollArea* scroll, KaraokePlayerController* player) {
    label_ = text;
    scroll_ = scroll;
    player_ = player;
}

void ReadAlong::load(const std::string& recording) {
    clear();
    if (!label_) return;
    text_ = label_->text;
    const auto times = readTimesBeside(recording, ".times", "el texto se lee sin resaltar sus frases");
    if (times) spans_ = placeSentences(text_, parseSentenceTimes(*times, recording + ".times"), recording + ".times");
}

void ReadAlong::clear() {
    spans_.clear();
    text_.clear();
    glideTarget_.reset();
    childScrolledAt_ = clock_ - kChildScrollPause;
    if (scroll_) expectedScroll_ = scroll_->scrollPosition();
    if (label_) label_->clearHighlight();
}

void ReadAlong::update(float frameSeconds) {
    clock_ += frameSeconds;
    if (!label_ || !player_ || spans_.empty()) return;
    if (label_->text != text_) {  // another text came: its sentences are not these
        spans_.clear();
        return;
    }
    // A sentence is highlighted while the recording plays or is paused in it; stopped (at 0) or
    // loading, none.
    const float t = player_->shownTime();
    const bool reading = !player_->isBlocked() && (player_->isPlaying() || t > 0);
    const std::optional<size_t> k = reading ? sentenceAt(spans_, t) : std::nullopt;
    if (k) label_->setHighlight(spans_[*k].begin, spans_[*k].end);
    else label_->clearHighlight();
    if (scroll_) {
        if (std::fabs(scroll_->scrollPosition() - expectedScroll_) > 0.01f ||
            (scroll_->scrollBar && scroll_->scrollBar->held())) {
            childScrolledAt_ = clock_;
            glideTarget_.reset();
        }
        if (k && player_->isPlaying()) follow(*k, frameSeconds);
        expectedScroll_ = scroll_->scrollPosition();
    }
}

void ReadAlong::follow(size_t sentence, float frameSeconds) {
    if (clock_ - childScrolledAt_ < kChildScrollPause) return;
    const auto at = label_->pointOf(spans_[sentence].begin);
    if (!at) return;
    const GameObject* area = scroll_->gameObject();
    const float scale = std::max(0.0001f, std::fabs(area->worldScale().y));
    const float height = scroll_->height * scale;
    const float below = (area->worldPosition().y + height / 2 - at->y) / scale;  // from the viewport's top
    if (below < kComfortTop * scroll_->height || below > kComfortBottom * scroll_->height)
        glideTarget_ = std::clamp(scroll_->scrollPosition() + below - kGlideTo * scroll_->height, 0.f, scroll_->maxScroll());
    if (!glideTarget_) return;
    const float position = scroll_->scrollPosition(), distance = *glideTarget_ - position;
    if (std::fabs(distance) < 0.5f) {
        scroll_->setScrollPosition(*glideTarget_);
        glideTarget_.reset();
        return;
    }
    scroll_->setScrollPosition(position + distance * std::min(1.f, frameSeconds * kGlideRate));
}

bool ReadAlong::tapAt(Vec2 world) {
    if (!label_ || !player_ || spans_.empty() || label_->text != text_) return false;
    AudioSource* source = player_->source();
    if (!source || !source->clip() || player_->isBlocked()) return false;
    const auto offset = label_->offsetAt(world);
    if (!offset) return false;
    std::optional<size_t> k;
    for (size_t i = 0; i < spans_.size() && spans_[i].begin <= *offset; ++i) k = i;
    if (!k) return false;
    const float time = spans_[*k].time;
    Log::info("Leemos desde la frase " + std::to_string(*k + 1) + " (" + floatText(time) + " s)");
    source->setTime(time);
    // As a seek with the bar: a player already playing tells its new position; else it plays.
    if (player_->isPlaying()) KaraokePlayerController::onPlayerPlay.raise(player_->audioTime());
    else player_->Play();
    label_->setHighlight(spans_[*k].begin, spans_[*k].end);
    childScrolledAt_ = clock_ - kChildScrollPause;  // the child chose where to read: follow it
    return true;
}

}  // namespace cz
