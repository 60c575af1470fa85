/*
 * Hands web addresses to the system through SDL, logging failures.
 */
#include "SdlBrowser.h"

#include <SDL.h>

#include "engine/Log.h"

namespace cz {

void SdlBrowser::openUrl(const std::string& url) {
    // Zero means the request was launched, not that the page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) Log::error("No se pudo abrir la dirección en el navegador: " + url);
}

}  // namespace cz
