#include "SdlPlatform.h"

#include <optional>

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "PngFile.h"
#include "SdlRenderer.h"
#include "SharedLibrary.h"
#include "engine/Engine.h"

namespace cz {

namespace {

constexpr const char* kRegularFont = "Fonts/Andika-Regular.ttf";
constexpr const char* kBoldFont = "Fonts/Andika-Bold.ttf";
constexpr const char* kWindowIcon = "Icon/cantaluz_128.png";
constexpr double kMaxFrameSeconds = 0.1;
constexpr Uint32 kFramePauseMs = 8;  // between frames of an animation
constexpr double kLongestSleep = 1;  // seconds a still screen sleeps between frames, at most
// A picture unchanged, with nothing due, for this long is at rest (SdlRenderer::rest): the app
// waits for a tap or for a timed step, and the first frame that changes again draws in full.
constexpr Uint64 kRestAfterMs = 500;

bool envIsOne(const char* name) {
    const char* v = SDL_getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

// True when the renderer draws through an OpenGL that the CPU emulates (Mesa's llvmpipe,
// softpipe or swrast): then every copy goes through a software rasterizer built for 3D.
bool drawsOnEmulatedGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    if (!name) return false;
    for (const char* emulated : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, emulated)) return true;
    return false;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
    // Blit the window's pixels directly instead of uploading them through yet another renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // By index: with index -1 a driver named in SDL_RENDER_DRIVER would win over the flags.
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0)
            return SDL_CreateRenderer(window, i, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    return nullptr;
}

enum class GpuAnswer { Real, Emulated, Unknown };

#if defined(__linux__)
// Linux machines without a graphics driver have no DRI or NVIDIA device: their OpenGL could
// only be Mesa's emulation, so there is nothing to ask.
bool hasGpuDevice() {
    std::error_code ec;
    for (const char* path : {"/dev/dri", "/dev/nvidia0"})
        if (std::filesystem::exists(path, ec)) return true;
    return false;
}

// Asks a child process whether the accelerated renderer would draw on a real GPU. Once loaded,
// a GL driver stays in the process (Mesa's llvmpipe keeps libLLVM and its threads even after
// its renderer is destroyed), so this process never loads one it will not use. Called before
// this process starts SDL's video, while it has no other thread.
GpuAnswer probeGpuInChild() {
    int fds[2];
    if (pipe(fds) != 0) return GpuAnswer::Unknown;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return GpuAnswer::Unknown;
    }
    if (child == 0) {
        close(fds[0]);
        char answer = 'u';
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            if (r) answer = drawsOnEmulatedGl(r) ? 'e' : 'r';
        }
        [[maybe_unused]] ssize_t written = write(fds[1], &answer, 1);
        _exit(0);  // no atexit handlers, no SDL teardown of what the parent shares
    }
    close(fds[1]);
    char answer = 'u';
    pollfd wait{fds[0], POLLIN, 0};
    // A driver that hangs must not hold the app: two seconds, then the software renderer.
    if (poll(&wait, 1, 2000) == 1 && read(fds[0], &answer, 1) != 1) answer = 'u';
    close(fds[0]);
    if (answer == 'u') kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return answer == 'r' ? GpuAnswer::Real : answer == 'e' ? GpuAnswer::Emulated : GpuAnswer::Unknown;
}
#endif

// What the accelerated renderer would draw on, found without loading a GL driver into this
// process where it may turn out to be an emulated one. Called before SDL's video starts.
GpuAnswer probeGpu() {
    if (envIsOne("CANTALUZ_SOFTWARE_RENDERER")) return GpuAnswer::Emulated;
#if defined(__linux__)
    if (!hasGpuDevice()) return GpuAnswer::Emulated;
    return probeGpuInChild();
#else
    return GpuAnswer::Unknown;  // phones, tablets, Windows and macOS: always a GPU; checked below
#endif
}

// The cheapest renderer that draws well. A real GPU draws the view for almost nothing, so use
// it when there is one. SDL's software renderer makes plain 2D copies faster than an emulated
// OpenGL (llvmpipe and the like, as on machines without a graphics driver), so use it then, and
// always without a screen: headless runs, the offscreen or dummy video drivers, or when
// CANTALUZ_SOFTWARE_RENDERER=1 asks for it. `gpu` is what probeGpu found.
SDL_Renderer* createRenderer(SDL_Window* window, bool headless, GpuAnswer gpu) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool screenless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (headless || screenless || gpu == GpuAnswer::Emulated) return createSoftwareRenderer(window);
    const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    // Where no probe could ask first, an emulated GL is still refused (its driver stays loaded).
    if (renderer && gpu == GpuAnswer::Unknown && drawsOnEmulatedGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer ? renderer : createSoftwareRenderer(window);
}

// The window's picture may be lost or stale: the next frame must be drawn.
bool showsWindowAgain(Uint8 windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED || windowEvent == SDL_WINDOWEVENT_EXPOSED ||
           windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_SHOWN;
}

}  // namespace

struct SdlPlatform::Impl {
    bool videoStarted = false, textStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    Uint64 lastCounter = SDL_GetPerformanceCounter();
    bool pressed = false;  // a press inside the view is held
    bool headless = false;
    Vec2 lastPointer;
    Bytes icon;  // the window's icon, until it is set
    void setIcon() {
        if (SDL_Surface* picture = decodePng(icon)) {
            SDL_SetWindowIcon(window, picture);
            SDL_FreeSurface(picture);
        }
        icon = Bytes{};
    }
    Uint64 lastChangeTicks = 0;  // when the picture last changed or something was due at once
    bool resting = false;        // rest() was called since
    unsigned long movieWindow = 0;  // the film's child window (X11), made at the first film
    int movieRect[4] = {0, 0, 0, 0};  // where it is now, window pixels (x, y, width, height)
    bool movieShown = false;
    void destroyMovieWindow();
    // Where a mouse button went, in window points. Once a film's window has been shown, SDL's
    // idea of the pointer may be stale: the motion over the film went to the film's window, and
    // SDL reports the press where it last saw the pointer. Then the X server is asked.
    void buttonPoint(const SDL_MouseButtonEvent& b, float& x, float& y) const {
        x = float(b.x), y = float(b.y);
        if (!movieWindow || b.which == SDL_TOUCH_MOUSEID) return;
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(window, &wx, &wy);
        x = float(gx - wx), y = float(gy - wy);
    }

    ~Impl() {
        destroyMovieWindow();  // before the window it lies in
        renderer.reset();  // its textures and fonts go before the SDL renderer and SDL_ttf
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        if (textStarted) TTF_Quit();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}

SdlPlatform::~SdlPlatform() = default;

std::string SdlPlatform::open(const WindowOptions& options, AssetSource& assets) {
    Impl& d = *impl_;
    if (d.window) return "La ventana ya está abierta.";
#if defined(__GLIBC__)
    // Pictures are big blocks that come and go with the screens. glibc raises its threshold for
    // giving blocks straight to the system after the first such free, and then keeps the next
    // screens' pictures in its heap for good: fixed, each one goes back when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const GpuAnswer gpu = options.headless ? GpuAnswer::Emulated : probeGpu();
    std::optional<Bytes> regular = assets.read(kRegularFont), bold = assets.read(kBoldFont);
    for (auto [font, name] : {std::pair{&regular, kRegularFont}, std::pair{&bold, kBoldFont}})
        if (!*font)
            return std::string("Falta la fuente ") + name +
                   " en la carpeta de recursos: copia ahí el archivo (paquete fonts-sil-andika).";
    // A touch also arrives as the mouse SDL makes from it; a mouse must not also arrive as a
    // touch. Handling only mouse events then gives exactly one press per tap.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // A tap counts even when it comes just after the window took the focus (SDL drops such
    // clicks by default): a film's window under the pointer moves the focus as it comes and
    // goes, and the child's first tap on the panel must not be lost.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Wayland desktops match the window with its menu entry by the desktop id (X11 ones by the
    // program's name, the entry's StartupWMClass); SDL reads these from the environment.
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "es.cantaluz.Cantaluz", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Cantaluz");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return std::string("No se pudo iniciar el vídeo de SDL: ") + SDL_GetError();
    d.videoStarted = true;
    // The first screen's pictures decode on threads from here, for the scale of the size asked
    // for, while the window opens and the first frame is drawn: that frame is its fade overlay's
    // white, and they show from the next one. Not before SDL's video starts: once a process has a
    // second thread, every character read through stdio takes a lock, and X11's start reads
    // the keyboard's compose table (thousands of lines) that way: 8 ms instead of 1. A full
    // screen's size is known only once the window is open, as is a high-density screen's: their
    // pictures are decoded as they are drawn.
    std::shared_ptr<PicturesDecodedAhead> decodedAhead;
    if (!options.fullscreen && !options.firstPictures.empty()) {
        const float scale = SdlRenderer::scaleFor(options.width, options.height);
        std::vector<PictureFile> files;
        for (const PictureReader& read : options.firstPictures)
            if (std::optional<PictureFile> file = read(scale)) files.push_back(std::move(*file));
        decodedAhead = SdlRenderer::decodeAhead(std::move(files), scale);
    }
    if (TTF_Init() != 0) return std::string("No se pudo iniciar SDL_ttf: ") + TTF_GetError();
    d.textStarted = true;
    // A font file that is there but is no font stops start-up like a missing one.
    for (auto [font, name] : {std::pair{&regular, kRegularFont}, std::pair{&bold, kBoldFont}}) {
        TTF_Font* probe = TTF_OpenFontRW(SDL_RWFromConstMem((*font)->data(), int((*font)->size())), 1, 24);
        if (!probe)
            return std::string("La fuente ") + name + " no se puede leer (" + TTF_GetError() +
                   "): copia ahí el archivo bueno (paquete fonts-sil-andika).";
        TTF_CloseFont(probe);
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Headless screenshots must have exactly the requested size.
    if (options.fullscreen && !options.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    if (!d.window) return std::string("No se pudo abrir la ventana: ") + SDL_GetError();
    SDL_SetWindowMinimumSize(d.window, SdlRenderer::kMinWindowWidth, SdlRenderer::kMinWindowHeight);
    d.headless = options.headless;
    // The icon is set once the first frame is shown (pollEvents); without it the window shows
    // the desktop's default one.
    if (std::optional<Bytes> icon = assets.read(kWindowIcon)) d.icon = std::move(*icon);
    d.sdlRenderer = createRenderer(d.window, options.headless, gpu);
    if (!d.sdlRenderer) return std::string("No se pudo crear el dibujante de la ventana: ") + SDL_GetError();
    d.renderer = std::make_unique<SdlRenderer>(d.window, d.sdlRenderer, std::move(*regular), std::move(*bold));
    d.renderer->takePicturesDecodedAhead(std::move(decodedAhead));
    d.lastCounter = SDL_GetPerformanceCounter();
    return "";
}

Renderer* SdlPlatform::renderer() { return impl_->renderer.get(); }

namespace {
std::optional<Key> keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Back;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_SPACE: return Key::Space;
        default: return std::nullopt;
    }
}
}  // namespace

void SdlPlatform::requestQuit() { quitRequested_ = true; }

void SdlPlatform::toggleFullscreen() {
    Impl& d = *impl_;
    if (!d.window || d.headless) return;  // a headless window keeps the size its screenshots have
    const bool full = SDL_GetWindowFlags(d.window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(d.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (d.renderer) d.renderer->invalidate();
}

bool SdlPlatform::fullscreen() const { return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN); }

bool SdlPlatform::pollEvents(Engine& engine) {
    Impl& d = *impl_;
    if (!d.icon.empty() && d.window) d.setIcon();
    bool running = !quitRequested_;
    // The lifecycle events are read here, on the frame's thread, so that nothing races with the
    // frame. iOS wants WILLENTERBACKGROUND handled before the event returns (an SDL event watch):
    // move it there when the app ships on iOS.
    auto setSuspended = [&](bool suspended) {
        if (suspended_ == suspended) return;
        suspended_ = suspended;
        if (audio_) audio_->setSuspended(suspended);
        if (suspended && d.pressed) {  // the finger that held a button is gone: no click
            engine.queuePointer(PointerPhase::Cancel, d.lastPointer);
            d.pressed = false;
        }
        if (!suspended && d.renderer) d.renderer->invalidate();
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: running = false; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: setSuspended(true); break;
            case SDL_APP_DIDENTERFOREGROUND: setSuspended(false); break;
            case SDL_WINDOWEVENT:
                if (d.renderer && showsWindowAgain(e.window.event)) d.renderer->invalidate();
                break;
            case SDL_RENDER_TARGETS_RESET:  // Direct3D and Android lose target textures' content
            case SDL_RENDER_DEVICE_RESET:
                if (d.renderer) d.renderer->targetsLost();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) toggleFullscreen();
                if (auto key = keyOf(e.key.keysym.scancode)) engine.queueKey(*key);
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                Vec2 p;
                SDL_GetMouseState(&x, &y);
                if (d.renderer && d.renderer->windowToDesign(float(x), float(y), p) && e.wheel.y != 0)
                    engine.queueWheel(p, float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                break;
            }
            case SDL_MOUSEBUTTONDOWN: {
                Vec2 p;
                if (e.button.button != SDL_BUTTON_LEFT || !d.renderer) break;
                float x = 0, y = 0;
                d.buttonPoint(e.button, x, y);
                // A press in the letterbox bars touches nothing.
                if (!d.renderer->windowToDesign(x, y, p)) break;
                d.pressed = true;
                d.lastPointer = p;
                engine.queuePointer(PointerPhase::Down, p);
                break;
            }
            case SDL_MOUSEMOTION:
                if (!d.pressed) break;  // a hovering mouse is not a finger
                // Clamped to the view: a drag may go on through the bars.
                d.renderer->windowToDesign(float(e.motion.x), float(e.motion.y), d.lastPointer);
                engine.queuePointer(PointerPhase::Move, d.lastPointer);
                break;
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT || !d.pressed) break;
                float x = 0, y = 0;
                d.buttonPoint(e.button, x, y);
                d.renderer->windowToDesign(x, y, d.lastPointer);
                d.pressed = false;
                engine.queuePointer(PointerPhase::Up, d.lastPointer);
                break;
            }
            default: break;
        }
    }
    return running;
}

double SdlPlatform::frameSeconds(double atMost) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = double(now - impl_->lastCounter) / double(SDL_GetPerformanceFrequency());
    impl_->lastCounter = now;
    return std::clamp(seconds, 0.0, atMost);
}

double SdlPlatform::waitBeforeNextFrame(double secondsUntilDue) {
    // A picture that changed may change again in the next frame (a list measured after its text
    // was set, a glide): only an unchanged one lets the loop sleep.
    Impl& d = *impl_;
    const bool changing = !d.renderer || d.renderer->lastFramePresented();
    if (changing || secondsUntilDue <= 0) {
        d.lastChangeTicks = SDL_GetTicks64();
        d.resting = false;
        SDL_Delay(kFramePauseMs);  // the software renderer needs no busy loop
        return kMaxFrameSeconds;
    }
    // A still screen keeps only what it shows: what speeds up changing frames goes, and so does
    // the memory that the last screens freed (glibc keeps freed small blocks in its heap).
    if (!d.resting && SDL_GetTicks64() - d.lastChangeTicks >= kRestAfterMs) {
        d.resting = true;
        d.renderer->rest();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
    if (d.resting && audio_) audio_->rest();  // again while it rests: a long silence closes the card
    // Capped, so that nothing can look stuck for long whatever was forgotten to be due; and it
    // wakes to rest when the time comes.
    double seconds = std::min(secondsUntilDue, kLongestSleep);
    if (!d.resting) seconds = std::min(seconds, double(d.lastChangeTicks + kRestAfterMs - SDL_GetTicks64()) / 1000);
    SDL_WaitEventTimeout(nullptr, int(std::ceil(seconds * 1000)));  // the event stays queued
    return std::max(kMaxFrameSeconds, seconds);
}

std::string SdlPlatform::screenshot(const std::string& path) {
    if (!impl_->renderer) return "No hay ventana abierta para la captura.";
    return impl_->renderer->screenshot(path);
}

std::string defaultDataFolder() {
    // On phones the downloaded videos must not be backed up to the cloud: Android's no-backup
    // files folder, iOS's excluded-from-backup flag. SDL_GetPrefPath is neither: change it when
    // the app ships there.
    // No organisation part: ~/.local/share/cantaluz, not the name twice.
    char* path = SDL_GetPrefPath("", "cantaluz");
    if (!path) return ".";
    std::string folder = path;
    SDL_free(path);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

void SdlLogSink::write(LogLevel level, const std::string& message) {
    if (level == LogLevel::Error) SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", message.c_str());
    else SDL_Log("%s", message.c_str());
}

}  // namespace cz

// Last: the X11 headers it brings define macros (None, Status) that the engine's names would meet.
#include <SDL_syswm.h>

namespace cz {

long long SdlPlatform::nativeWindowId() const {
    if (!impl_->window) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(impl_->window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return (long long)info.info.x11.window;
#endif
    return 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib is already in the process (SDL's X11 driver opened it); it is bound when the first film
// needs its window, so that the program links nothing more.
// clang-format off: one function a line
#define X11_FUNCTIONS(X)   \
    X(XCreateSimpleWindow) \
    X(XMapWindow)          \
    X(XUnmapWindow)        \
    X(XMoveResizeWindow)   \
    X(XDestroyWindow)      \
    X(XSync)               \
    X(XSetErrorHandler)    \
    X(XGetErrorText)       \
    X(XBlackPixel)         \
    X(XDefaultScreen)
// clang-format on
struct X11Api {
    CZ_LIBRARY_FIELDS(X11_FUNCTIONS)
};

const X11Api* x11Api() {
    static const X11Api* api = []() -> const X11Api* {
        static SharedLibrary library({"libX11.so.6", "libX11.so"});
        static X11Api loaded;
        if (!library.loaded()) return nullptr;
        CZ_LIBRARY_BIND_ALL(library, loaded, X11_FUNCTIONS);
        return library.error().empty() ? &loaded : nullptr;
    }();
    return api;
}

// Xlib's own handler ends the process at the first protocol error, on any connection: mpv's
// video output sets its own while it runs and puts Xlib's back when it ends. A request that
// fails (a window that went away a moment before) is logged; the app goes on. Called on the
// thread of the connection that failed, so it only writes the line.
int logXError(Display* display, XErrorEvent* error) {
    char text[160] = "";
    if (const X11Api* x = x11Api()) x->XGetErrorText(display, error->error_code, text, sizeof text);
    SDL_Log("Error de X11 (se ignora): %s, petición %d", text, int(error->request_code));
    return 0;
}

Display* displayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

}  // namespace
#endif

long long SdlPlatform::showMovieWindow(const Rect& area) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Impl& d = *impl_;
    const X11Api* x = x11Api();
    Display* display = displayOf(d.window);
    const long long parent = nativeWindowId();
    if (!x || !display || !parent || !d.renderer) return 0;
    x->XSetErrorHandler(logXError);
    // Design to window pixels, from the renderer's own mapping at two points inside the view.
    int w = 0, h = 0;
    SDL_GetWindowSize(d.window, &w, &h);
    Vec2 a, b;
    d.renderer->windowToDesign(w * 0.5f, h * 0.5f, a);
    d.renderer->windowToDesign(w * 0.75f, h * 0.75f, b);
    if (b.x == a.x || b.y == a.y) return d.movieWindow;  // NOLINT(bugprone-narrowing-conversions): X ids have 29 bits
    const float sx = (w * 0.25f) / (b.x - a.x), sy = (h * 0.25f) / (b.y - a.y);
    auto toX = [&](float designX) { return int(std::lround(w * 0.5f + (designX - a.x) * sx)); };
    auto toY = [&](float designY) { return int(std::lround(h * 0.5f + (designY - a.y) * sy)); };
    const int left = toX(area.x), right = toX(area.x + area.w), top = toY(area.y + area.h), bottom = toY(area.y);
    const int rect[4] = {left, top, std::max(1, right - left), std::max(1, bottom - top)};
    if (!d.movieWindow) {
        const int screen = x->XDefaultScreen(display);
        d.movieWindow = x->XCreateSimpleWindow(display, Window(parent), rect[0], rect[1], unsigned(rect[2]), unsigned(rect[3]), 0,
                                               x->XBlackPixel(display, screen), x->XBlackPixel(display, screen));
        std::copy(rect, rect + 4, d.movieRect);
    } else if (!std::equal(rect, rect + 4, d.movieRect)) {
        x->XMoveResizeWindow(display, Window(d.movieWindow), rect[0], rect[1], unsigned(rect[2]), unsigned(rect[3]));
        std::copy(rect, rect + 4, d.movieRect);
    } else if (d.movieShown) {
        return (long long)d.movieWindow;
    }
    if (!d.movieShown) x->XMapWindow(display, Window(d.movieWindow));
    d.movieShown = true;
    // mpv draws into it from a connection of its own: it must exist there first.
    x->XSync(display, False);
    return (long long)d.movieWindow;
#else
    (void)area;
    return 0;
#endif
}

void SdlPlatform::hideMovieWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
    Impl& d = *impl_;
    Display* display = displayOf(d.window);
    const X11Api* x = x11Api();
    if (!d.movieWindow || !d.movieShown || !display || !x) return;
    x->XSetErrorHandler(logXError);
    x->XUnmapWindow(display, Window(d.movieWindow));
    x->XSync(display, False);
    d.movieShown = false;
    if (d.renderer) d.renderer->invalidate();  // what the film covered is drawn again
#endif
}

void SdlPlatform::Impl::destroyMovieWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = displayOf(window);
    const X11Api* x = x11Api();
    if (movieWindow && display && x) {
        x->XDestroyWindow(display, Window(movieWindow));
        x->XSync(display, False);
    }
#endif
    movieWindow = 0;
}

}  // namespace cz
