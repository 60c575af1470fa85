/*
 * Holds the one shared Settings object, built with its defaults on first use.
 */
#include "Settings.h"

namespace cz {

Settings& Settings::current() {
    static Settings settings;
    return settings;
}

}  // namespace cz
