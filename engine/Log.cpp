/*
 * Passes each log line to the registered sinks under one lock, and keeps the recording sink's
 * memory bounded. That sink appends to a list and, once it runs a tenth over its limit, folds the
 * oldest lines into a table of counts by text. Its searches therefore read both the table and the
 * list.
 */
#include "Log.h"

#include <algorithm>
#include <mutex>

namespace cz {

// Made on first use, so a sink built during static initialisation already finds the list.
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

void RecordingLogSink::write(LogLevel level, const std::string& message) {
    if (level == LogLevel::Error) {
        ++errors_;
        lastError_ = message;
    }
    lines.push_back({level, message});
    // At 1101 lines the oldest 101 are folded and 1000 stay, so the erase at the front runs about
    // once in a hundred lines.
    if (lines.size() > kKeptLines + kKeptLines / 10) fold();
}

void RecordingLogSink::fold() {
    const size_t folded = lines.size() - kKeptLines;
    for (size_t i = 0; i < folded; ++i) {
        // Once the table is full a new text is dropped and only complete_ tells of it; texts
        // already in the table go on being counted.
        auto it = earlier_.find(lines[i].message);
        if (it != earlier_.end()) ++it->second;
        else if (earlier_.size() < kCountedTexts) earlier_.emplace(std::move(lines[i].message), 1);
        else complete_ = false;
    }
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(folded));
}

void RecordingLogSink::mark() {
    lines.clear();
    earlier_.clear();
    complete_ = true;
}

int RecordingLogSink::count(const std::string& message, size_t from) const {
    // Folded lines have no index any more, so their count joins in only when the whole span is
    // asked for.
    int n = 0;
    if (from == 0)
        if (auto it = earlier_.find(message); it != earlier_.end()) n = it->second;
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].message == message) ++n;
    return n;
}

bool RecordingLogSink::anyStartsWith(const std::string& prefix) const {
    for (const Line& l : lines)
        if (l.message.starts_with(prefix)) return true;
    for (const auto& [text, n] : earlier_)
        if (text.starts_with(prefix)) return true;
    return false;
}

}  // namespace cz
