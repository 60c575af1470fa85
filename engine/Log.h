#pragma once
// The engine log. Every layer writes plain sentences here; sinks (SDL_Log, a test recorder,
// stderr) receive each line with its level. The message text is what log checks compare.
//
// Threads: info, error, addSink and removeSink may be called from any thread (the HTTP
// client's worker, the sound card's mixer). One lock guards the sinks list and every line's
// delivery, so a sink receives whole lines, one at a time, in the order they were written, and
// its write needs no lock of its own. A removed sink receives nothing once removeSink returns.
// What a sink keeps is its own business: RecordingLogSink's lines are read without the log's
// lock, so they are read on the thread that writes (today every line comes from the main thread).

#include <string>
#include <vector>

namespace cz {

enum class LogLevel { Info, Error };

/// Receives every log line. Implemented by the platform (SDL_Log) and by tests.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, const std::string& message) = 0;
};

class Log {
public:
    /// Writes an information line.
    static void info(const std::string& message);
    /// Writes an error line (the error log).
    static void error(const std::string& message);

    /// Adds a sink; it receives lines until removed. Sinks are not owned.
    static void addSink(LogSink* sink);
    static void removeSink(LogSink* sink);

private:
    static void write(LogLevel level, const std::string& message);
    static std::vector<LogSink*>& sinks();
};

/// A sink that keeps every line, for tests and the script driver.
class RecordingLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    RecordingLogSink() { Log::addSink(this); }
    ~RecordingLogSink() override { Log::removeSink(this); }
    RecordingLogSink(const RecordingLogSink&) = delete;
    RecordingLogSink& operator=(const RecordingLogSink&) = delete;

    void write(LogLevel level, const std::string& message) override { lines.push_back({level, message}); }
    /// Number of lines equal to message written at or after index `from`.
    int count(const std::string& message, size_t from = 0) const;

    std::vector<Line> lines;
};

}  // namespace cz
