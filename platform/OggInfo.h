#pragma once
// Lengths of encoded audio without decoding it: OGG Vorbis (from the last page's granule
// position and the identification header's sample rate) and PCM WAV (from its header).

#include <optional>

#include "engine/Devices.h"

namespace cz {

/// The clip's length in seconds, or nothing when the data is neither OGG Vorbis nor WAV.
std::optional<double> audioLengthSeconds(const Bytes& encoded);

}  // namespace cz
