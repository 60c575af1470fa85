#pragma once
// Seconds as the log writes them: the shortest decimal text that reads back as the same float
// ("12.5", "60", "0.333").

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cz {

inline std::string floatText(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // A standard library without floating-point to_chars (libc++ 13): the fewest decimals that
    // read back as the same float.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, double(value));
        if (std::strtof(buffer, nullptr) == value) return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    return buffer;
#endif
}

}  // namespace cz
