#pragma once
// Opens web addresses in the system browser (SDL_OpenURL).

#include "engine/Devices.h"

namespace cz {

class SdlBrowser : public Browser {
public:
    void openUrl(const std::string& url) override;
};

}  // namespace cz
