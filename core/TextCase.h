#pragma once
// Upper-casing of UTF-8 text for captions: ASCII and the Latin-1 letters of Spanish and the
// other languages of the app (á é í ó ú ü ñ ç à è ò …); other characters are kept.

#include <string>

namespace cz {

std::string toUpperText(const std::string& utf8);

}  // namespace cz
