#pragma once
// How the app starts, the same on the desktop and in the page: its screens in the engine and the
// check that stops a broken start, and what the script driver is given of the app.

#include <string>

namespace cz {

class Engine;
class AudioRecorder;
class BrowserRecorder;
class MovieRecorder;
class RecordingLogSink;
struct ScriptHost;

/// Gives `engine` the app's screens and their rule, loads and draws the first screen, then checks
/// every other screen's file (that takes about as long as the first frame, and nothing has run
/// yet). "" when all is well, else what is broken, with the file and the place.
std::string startAppScreens(Engine& engine);

/// Reads the script file at `path` whole into `out`; false when it cannot (none there, a folder,
/// unreadable).
bool readScriptFile(const std::string& path, std::string& out);

/// The recorders a script checks, and the frames it advances by.
struct ScriptDevices {
    double frameSeconds = 1.0 / 60;
    AudioRecorder* sounds = nullptr;
    BrowserRecorder* browser = nullptr;
    MovieRecorder* movies = nullptr;
    RecordingLogSink* log = nullptr;
};

/// A script host for the app's screens: `devices`, and the monkey's screen judges read from the
/// fade overlay every screen holds. The caller adds screenshots and its stop request.
ScriptHost appScriptHost(Engine& engine, const ScriptDevices& devices);

}  // namespace cz
