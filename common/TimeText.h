#pragma once
// Seconds as the log writes them: the shortest decimal text that reads back as the same float
// ("12.5", "60", "0.333").

#include <charconv>
#include <string>

namespace cz {

inline std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace cz
