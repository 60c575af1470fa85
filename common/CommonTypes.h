#pragma once
// The component types that several sections share (the audio player, the song list entry),
// registered for screen data (called once at start-up, before the sections' own).

namespace cz {
void registerCommonTypes();
}
