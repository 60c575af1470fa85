#pragma once
// What the script driver's monkey asks of the app's screens: whether one is changing, which
// screens it must reach, and whether the screen it is on has settled (a second after it opened,
// its fade overlay is clear). The desktop and the page set the same judges.

namespace cz {

class Engine;
struct ScriptHost;

/// Sets `host`'s screen judges from the fade overlay every screen holds ("Overlay/FadeScene").
void judgeScreensByTheirFade(ScriptHost& host, Engine& engine);

}  // namespace cz
