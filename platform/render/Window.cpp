/*
 * Opens an SDL window with an OpenGL context, passes its events on and tears everything down
 * again. open() depends on its order: environment, video subsystem, context attributes, window,
 * context, version check. Once the Window object exists, a failure simply returns and the
 * destructor undoes the steps that were reached. While running, pumpEvents() drains SDL's queue,
 * and handle() updates the window's own state before the listeners see each event.
 */
#include "platform/render/Window.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine {

namespace {

constexpr int kRequiredGlMajor = 3;
constexpr int kRequiredGlMinor = 3;

// SDL takes these attributes into account when it creates the window and the context, so they must
// be set before SDL_CreateWindow.
void requestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kRequiredGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kRequiredGlMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

} // namespace

std::unique_ptr<Window> Window::open(const WindowDesc& desc, std::string& error) {
    // Mesa reads its options when the video driver first talks GL, so before SDL starts it.
    setenv("mesa_glthread", desc.driverThread ? "true" : "false", /*overwrite=*/0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    requestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // From here on the destructor answers for the video subsystem. The failed start above returns
    // before this object exists, so it is not followed by an unmatched quit.
    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       desc.width, desc.height, flags);
    if (!window->window_) {
        error = std::string("SDL could not open a window: ") + SDL_GetError();
        return nullptr;  // the destructor closes the video subsystem again
    }
    window->fullscreen_ = desc.fullscreen;
    // A fullscreen window reports the screen's size, so the requested size is remembered instead.
    // Otherwise SDL is asked, because the window manager may have granted a different size.
    window->windowedWidth_ = desc.fullscreen ? desc.width : window->width();
    window->windowedHeight_ = desc.fullscreen ? desc.height : window->height();
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window and the video subsystem
    }
    // Epoxy gives the version as major * 10 + minor, so 3.3 is 33; a 2.1 driver gives 21, which
    // the message splits back into 2 and 1. The call needs a current context, which
    // SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < kRequiredGlMajor * 10 + kRequiredGlMinor) {
        error = "no OpenGL 3.3 core context: the driver offers only GL " + std::to_string(epoxy_gl_version() / 10) +
                "." + std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // A refusal is only logged by setVsync, so the window still opens.
    window->setVsync(desc.vsync);
    Log::info("window: ", window->drawableWidth(), "x", window->drawableHeight(), " on ", window->driverName(),
              ", GL renderer ", window->rendererName());
    return window;
}

// Also runs on a half-opened window, hence the null checks. The context goes before the window it
// draws to, and the subsystem goes last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::isOffscreenDriver() const { return driverName() == "offscreen"; }

std::string Window::driverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::string Window::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    return w;
}

int Window::drawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return h;
}

void Window::toggleFullscreen() {
    const Uint32 mode = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, mode) != 0) {
        Log::warn("window: fullscreen switch refused: ", SDL_GetError());
        return;
    }
    // Flipped only once SDL has accepted, so a refused switch leaves the flag true to the window.
    // Size events from entering fullscreen are polled after this, so handle() ignores them and the
    // windowed size survives.
    fullscreen_ = !fullscreen_;
}

bool Window::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    Log::warn("window: the driver refused vsync ", on ? "on" : "off", ": ", SDL_GetError());
    return false;
}

void Window::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event);
        // A dropped file's name is freed right after this loop, so a listener that wants to keep
        // it must copy it. Listeners must not be added from inside one, as growing the vector
        // would invalidate the iteration.
        for (auto& listener : listeners_) listener(event);
        // A dropped file's name is SDL's gift to free, once everyone has seen it.
        if (event.type == SDL_DROPFILE) SDL_free(event.drop.file);
    }
}

void Window::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested_ = true;
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        // Key repeats are filtered out above, so holding F11 switches once.
        toggleFullscreen();
    } else if (event.type == SDL_DROPFILE && event.drop.file) {
        // Stores a copy of the name, which outlives the event's own string.
        dropped_.emplace_back(event.drop.file);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_) {
        windowedWidth_ = event.window.data1;  // a fullscreen size is the screen's, not the player's choice
        windowedHeight_ = event.window.data2;
    }
}

void Window::addEventListener(EventListener listener) { listeners_.push_back(std::move(listener)); }

std::vector<std::string> Window::takeDroppedFiles() {
    std::vector<std::string> out;
    // The swap leaves the member empty, so each file is handed out once.
    out.swap(dropped_);
    return out;
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

} // namespace engine
