#pragma once
// Every component type of the app, each subsystem registering its own, for screen data. The one
// list that main.cpp, the tests and the benchmarks share.

#include "common/CommonTypes.h"
#include "core/CoreTypes.h"
#include "images/ImagesTypes.h"
#include "karaoke/KaraokeTypes.h"
#include "screens/ScreenTypes.h"
#include "stories/StoriesTypes.h"
#include "toolkit/Toolkit.h"
#include "videos/VideosTypes.h"

namespace cz {

inline void registerAppTypes() {
    registerToolkitTypes();
    registerCoreTypes();
    registerScreenTypes();
    registerCommonTypes();
    registerKaraokeTypes();
    registerStoriesTypes();
    registerImagesTypes();
    registerVideosTypes();
}

}  // namespace cz
