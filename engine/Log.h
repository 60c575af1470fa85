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
#include <unordered_map>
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

/// A sink that keeps the lines written since its last mark, for tests and the script driver: the
/// latest of them as they were written, and how many times each earlier one was (a day-long run
/// writes millions of lines; the checks look for lines by their text). A windowed run makes none.
class RecordingLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    /// At most this many lines are kept as written (a tenth more before the oldest are folded)...
    static constexpr size_t kKeptLines = 1000;
    /// ...and at most this many different texts of the earlier ones are counted.
    static constexpr size_t kCountedTexts = 10000;

    RecordingLogSink() { Log::addSink(this); }
    ~RecordingLogSink() override { Log::removeSink(this); }
    RecordingLogSink(const RecordingLogSink&) = delete;
    RecordingLogSink& operator=(const RecordingLogSink&) = delete;

    void write(LogLevel level, const std::string& message) override;
    /// Forgets every line written so far: the checks look only at what comes after.
    void mark();
    /// Number of lines equal to message since the mark; with `from`, only those of `lines` at or
    /// after that index.
    int count(const std::string& message, size_t from = 0) const;
    /// Whether a line since the mark begins with `prefix`.
    bool anyStartsWith(const std::string& prefix) const;
    /// False when the earlier lines since the mark held more different texts than are counted:
    /// a line may then be missed.
    bool complete() const { return complete_; }
    /// Error lines written since the sink was made (a mark does not reset it), and the latest.
    long errors() const { return errors_; }
    const std::string& lastError() const { return lastError_; }

    std::vector<Line> lines;  // the latest lines since the mark, oldest first

private:
    void fold();

    std::unordered_map<std::string, int> earlier_;  // texts of the lines folded away, with their count
    bool complete_ = true;
    long errors_ = 0;
    std::string lastError_;
};

}  // namespace cz
