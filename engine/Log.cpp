#include "Log.h"

#include <algorithm>
#include <mutex>

namespace cz {

std::vector<LogSink*>& Log::sinks() {
    static std::vector<LogSink*> list;
    return list;
}

namespace {
/// Guards the sinks list and hands sinks one line at a time. Recursive: a sink may log, or add
/// and remove sinks, while it writes.
std::recursive_mutex& logLock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

void Log::info(const std::string& message) { write(LogLevel::Info, message); }
void Log::error(const std::string& message) { write(LogLevel::Error, message); }

void Log::addSink(LogSink* sink) {
    std::lock_guard<std::recursive_mutex> hold(logLock());
    sinks().push_back(sink);
}

void Log::removeSink(LogSink* sink) {
    std::lock_guard<std::recursive_mutex> hold(logLock());
    auto& list = sinks();
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void Log::write(LogLevel level, const std::string& message) {
    std::lock_guard<std::recursive_mutex> hold(logLock());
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
