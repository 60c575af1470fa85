/*
 * Hands each line to the registered sinks, in the order they were added, from one list shared by
 * the whole program.
 */
#include "Log.h"

#include <algorithm>

namespace cz {

std::vector<LogSink*>& Log::sinks() {
    // Created on first use, so a sink built during static initialisation finds it ready.
    static std::vector<LogSink*> list;
    return list;
}

void Log::info(const std::string& message) { write(LogLevel::Info, message); }
void Log::error(const std::string& message) { write(LogLevel::Error, message); }

void Log::addSink(LogSink* sink) { sinks().push_back(sink); }

void Log::removeSink(LogSink* sink) {
    auto& list = sinks();
    // Drops every registration of this sink, not just the first.
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void Log::write(LogLevel level, const std::string& message) {
    // Copy: a sink may add or remove sinks while it writes.
    auto list = sinks();
    for (LogSink* sink : list) sink->write(level, message);
}

int RecordingLogSink::count(const std::string& message, size_t from) const {
    int n = 0;
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].message == message) ++n;
    return n;
}

}  // namespace cz
