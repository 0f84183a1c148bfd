// The SDL2 backend: the real window on the desktop.
//
// Only the rectangles the display service names are shown, and nothing at all when it names none;
// every present is paced to at least one display refresh whether it shows anything or not, so the
// game's loop never spins a core. After a present of nothing the wait on X stretches to two
// refreshes unless the server sends something or a tick handler runs first (X11InputWait): an idle
// game wakes half as often, and input is answered as soon as before.
//
// Whatever the window's size, the picture is made by the program itself from the window's own
// pixels. A window of exactly the mode's size shows the screen 1:1. On X it is shown from memory
// shared with the X server (X11SharedPixels): each rectangle is one put, sent without waiting for
// the server. At 32 bits, the format an X server of depth 24 keeps, that memory is the screen
// itself (DirectPixelsGet): the game draws into it and a present only sends the rectangles,
// without converting or copying a pixel; other depths are converted into it first. For the same
// reason a window of four-byte pixels shows 24 bits only converted, and says so
// (DepthOffer::Converted): the display service then declines 24 bits and the game takes 32, the
// very same colours. Where memory cannot be shared (another window system, a remote display) SDL's
// window surface takes its place, the same way but with SDL's round trip after every present.
//
// Any other size (full screen, a window the player resized or maximised, a desktop that scales
// windows and gives more pixels than the window's logical size) is filled by the area-weighted
// scaling of area_scale.h into a second block of shared memory of the window's size (or SDL's
// window surface), centred, black around it: only the window pixels that the frame's changed
// rectangles reach are scaled and put, so a pointer step costs what it costs in a window, plus
// the scaling of a few small rectangles. The game keeps drawing into the same memory as in a 1:1
// window, so a resize never makes it draw everything anew. The window is measured again after
// every window event (Layout), and the pointer is mapped through the same placement to the frame
// pixel under its tip.
//
// Why not the graphics card: on the machines measured (Xvfb, no GPU driver, as in most virtual
// machines), SDL's accelerated renderer is OpenGL on Mesa's software rasteriser, measured when
// the backend was first written at eight times the CPU of SDL's software renderer; and the software
// renderer, the way before, scaled and presented the whole picture on every frame that changed
// anything: a 50-step drag at 1920 x 1080 cost 134 ms of CPU that way against 57 ms here (32 ms
// in a 1:1 window). A profile of that drag still put three fifths of its CPU in the scaling of
// the changed rectangles (a dragged pile changes some 130,000 screen pixels a frame), and the
// AVX2 kernels of area_scale.h cut it to about a third: measured in rounds beside the window
// on a shared machine (make drag), full screen at 1920 x 1080 costs 1.3 to 1.4 times the window
// (was 1.8 to 2.1); at 3840 x 2160, with eight screen pixels to a frame pixel, 2.3 times.
// The drag's changed pieces arrive merged (screen_rects.h: a few rectangles instead of dozens
// of strips, or of the one around them all), and the short kernel writes eight pixels at a time:
// measured in alternating runs of the full-screen drag, 7 per cent less CPU than before both.
// What is left: a third of the drag's CPU is the game's own drawing, a quarter the scaling, and
// a quarter the puts to the X server, SDL's event pump and the sleep of each refresh.
// DECKHAVEN_PRESENT=renderer keeps SDL's renderer with
// nearest-neighbour scaling of the whole picture, and DECKHAVEN_PRESENT=surface SDL's window
// surface, to compare them or to step around a window system that misbehaves.
//
// F11 and Alt+Enter switch between a window and full screen at any moment, inside the pump: the
// game's loop, whatever it is doing (a drag, a menu, a box), goes on and only sees the pointer
// mapped anew. On a bare X server (no window manager to act on SDL's request) the program makes
// the window as large as the screen, and back, itself.
//
// The letterbox is taken from the window's real size, as the X server has it, not from the size
// SDL believes: asked for full screen, SDL takes the window to be as large as the screen at once,
// while only a window manager makes it so; on a bare X server it stays 1024 x 768, and a picture
// scaled to the screen would show only its top-left part. The size is asked again after every
// window event (a window manager that makes the window full screen later, a resize), and the
// pointer is mapped back through the same letterbox.
//
// On X a broken connection to the server ends the process at once with the error line and status
// 1 (X11ConnectionLossHandle): Xlib's own way out would run the exit handlers, and a teardown
// that talks to the dead server never returns.
//
// Mouse motion and button events are filtered out of the event queue (the pointer is read as a
// state once per frame), so the pump only ever meets key and window events. A button pressed and
// released between two polls is still reported pressed for one poll, so a quick click is not lost.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/area_scale.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/screen_rects.h"
#include "platform/ticks.h"
#include "platform/window_pointer.h"
#include "platform/x11_input_wait.h"
#include "platform/x11_session.h"
#include "platform/x11_shared_pixels.h"

namespace dh {

namespace {

// SDL scan codes (USB usage positions) to PC scan code set 1, without the extended prefix: the
// cursor block and the numeric keypad give the same codes, as the game expects.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> ScanTableBuild() {
    std::array<uint8_t, SDL_NUM_SCANCODES> t{};
    const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i)
        t[SDL_SCANCODE_A + i] = letters[i];
    for (int i = 0; i < 9; ++i)
        t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(0x02 + i);
    t[SDL_SCANCODE_0] = 0x0B;
    t[SDL_SCANCODE_RETURN] = 0x1C;
    t[SDL_SCANCODE_ESCAPE] = 0x01;
    t[SDL_SCANCODE_BACKSPACE] = 0x0E;
    t[SDL_SCANCODE_TAB] = 0x0F;
    t[SDL_SCANCODE_SPACE] = 0x39;
    t[SDL_SCANCODE_MINUS] = 0x0C;
    t[SDL_SCANCODE_EQUALS] = 0x0D;
    t[SDL_SCANCODE_LEFTBRACKET] = 0x1A;
    t[SDL_SCANCODE_RIGHTBRACKET] = 0x1B;
    t[SDL_SCANCODE_BACKSLASH] = 0x2B;
    t[SDL_SCANCODE_NONUSHASH] = 0x2B;
    t[SDL_SCANCODE_SEMICOLON] = 0x27;
    t[SDL_SCANCODE_APOSTROPHE] = 0x28;
    t[SDL_SCANCODE_GRAVE] = 0x29;
    t[SDL_SCANCODE_COMMA] = 0x33;
    t[SDL_SCANCODE_PERIOD] = 0x34;
    t[SDL_SCANCODE_SLASH] = 0x35;
    t[SDL_SCANCODE_CAPSLOCK] = 0x3A;
    for (int i = 0; i < 10; ++i)
        t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(0x3B + i);
    t[SDL_SCANCODE_F11] = 0x57;
    t[SDL_SCANCODE_F12] = 0x58;
    t[SDL_SCANCODE_SCROLLLOCK] = 0x46;
    t[SDL_SCANCODE_INSERT] = 0x52;
    t[SDL_SCANCODE_HOME] = 0x47;
    t[SDL_SCANCODE_PAGEUP] = 0x49;
    t[SDL_SCANCODE_DELETE] = 0x53;
    t[SDL_SCANCODE_END] = 0x4F;
    t[SDL_SCANCODE_PAGEDOWN] = 0x51;
    t[SDL_SCANCODE_RIGHT] = 0x4D;
    t[SDL_SCANCODE_LEFT] = 0x4B;
    t[SDL_SCANCODE_DOWN] = 0x50;
    t[SDL_SCANCODE_UP] = 0x48;
    t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x45;
    t[SDL_SCANCODE_KP_DIVIDE] = 0x35;
    t[SDL_SCANCODE_KP_MULTIPLY] = 0x37;
    t[SDL_SCANCODE_KP_MINUS] = 0x4A;
    t[SDL_SCANCODE_KP_PLUS] = 0x4E;
    t[SDL_SCANCODE_KP_ENTER] = 0x1C;
    const uint8_t keypad[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};
    for (int i = 0; i < 9; ++i)
        t[SDL_SCANCODE_KP_1 + i] = keypad[i];
    t[SDL_SCANCODE_KP_0] = keypad[9];
    t[SDL_SCANCODE_KP_PERIOD] = 0x53;
    t[SDL_SCANCODE_NONUSBACKSLASH] = 0x56;
    t[SDL_SCANCODE_APPLICATION] = 0x5D;
    t[SDL_SCANCODE_LCTRL] = 0x1D;
    t[SDL_SCANCODE_RCTRL] = 0x1D;
    t[SDL_SCANCODE_LSHIFT] = 0x2A;
    t[SDL_SCANCODE_RSHIFT] = 0x36;
    t[SDL_SCANCODE_LALT] = 0x38;
    t[SDL_SCANCODE_RALT] = 0x38;
    t[SDL_SCANCODE_LGUI] = 0x5B;
    t[SDL_SCANCODE_RGUI] = 0x5C;
    return t;
}
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kScanSet1 = ScanTableBuild();

void SleepUntil(uint64_t deadline) {
    const timespec at{static_cast<time_t>(deadline / 1000000000ull),
                      static_cast<long>(deadline % 1000000000ull)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

Uint32 TextureFormat(uint32_t depth) {
    switch (depth) {
        case 24:
            return SDL_PIXELFORMAT_BGR24;  // bytes B, G, R: 0xRRGGBB stored little-endian
        case 16:
            return SDL_PIXELFORMAT_RGB565;
        case 15:
            return SDL_PIXELFORMAT_RGB555;
        default:
            return SDL_PIXELFORMAT_RGB888;  // 32 bits, and 8 bits after the palette
    }
}

class SdlBackend final : public Backend {
  public:
    ~SdlBackend() override {
        shared_.reset();  // while the X connection is still open
        scaledShared_.reset();
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (started_) {
            SDL_SetEventFilter(nullptr, nullptr);
            SDL_Quit();
        }
    }

    bool WindowCreate(const WindowOptions& options) override {
        const char* present = std::getenv("DECKHAVEN_PRESENT");
        const auto presentIs = [present](const char* way) {
            return present != nullptr && std::strcmp(present, way) == 0;
        };
        direct_ = !presentIs("renderer");
        sharing_ = direct_ && !presentIs("surface");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        started_ = true;
        // The window is as large as the player makes it and the picture is scaled to fit, so it
        // may be resized and maximised; on a desktop that scales windows it asks for its real
        // pixels, and the same scaling fills them.
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (!options.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        windowedW_ = options.width > 0 ? options.width : 1024;
        windowedH_ = options.height > 0 ? options.height : 768;
        window_ = SDL_CreateWindow("Deckhaven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   windowedW_, windowedH_, flags);
        if (window_ == nullptr) return false;
        X11ConnectionLossHandle();
        if (!options.windowed) FullScreenFill();
        if (direct_ && !sharing_ && SDL_GetWindowPixelFormat(window_) != TextureFormat(32))
            direct_ = false;  // the scaling writes four-byte pixels: SDL's renderer converts
        if (!direct_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (renderer_ == nullptr) return false;
        }
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StopTextInput();
        SDL_SetEventFilter(&SdlBackend::Filter, this);
        SDL_RaiseWindow(window_);
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        const int rate =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        framePeriod_ = 1000000000ull / static_cast<uint64_t>(rate >= 30 && rate <= 500 ? rate : 60);
        inputWait_ = X11InputWait::Create(window_);
        // Black until the game's first frame.
        if (sharing_) SharedPixelsMake(1024, 768);
        if (direct_) {
            Layout();
            if (shared_ != nullptr && oneToOne_) {
                const ScreenRect whole{0, 0, 1024, 768};
                shared_->Put(std::span<const ScreenRect>(&whole, 1));
            } else if (scaledShared_ != nullptr) {
                WindowWholePut();
            } else {
                SDL_Surface* surface = SDL_GetWindowSurface(window_);
                if (surface == nullptr) return false;
                SDL_FillRect(surface, nullptr, 0);
                SDL_UpdateWindowSurface(window_);
            }
        } else {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            SDL_RenderPresent(renderer_);
        }
        return true;
    }

    bool InputStart() override { return window_ != nullptr; }

    bool EventTake(BackendEvent& event) override {
        // The pointer read of this frame already took in what the X server sent: the first event
        // taken after it comes from the queue as it stands, without asking the server again.
        if (!pumped_) SDL_PumpEvents();
        pumped_ = false;
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            switch (e.type) {
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    const auto scancode = static_cast<size_t>(e.key.keysym.scancode);
                    if (SwitchKeyTake(e.key)) continue;
                    const uint8_t code = scancode < kScanSet1.size() ? kScanSet1[scancode] : 0;
                    if (code == 0) continue;  // a key the game has no code for
                    event = {BackendEvent::Kind::Key,
                             static_cast<uint8_t>(e.type == SDL_KEYUP ? code | 0x80 : code)};
                    return true;
                }
                case SDL_QUIT:
                    event = {BackendEvent::Kind::CloseRequest, 0};
                    return true;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                        event = {BackendEvent::Kind::CloseRequest, 0};
                        return true;
                    }
                    // Uncovered, resized or restored: the next frame is shown even if unchanged,
                    // in a letterbox fitted to the window as it is now.
                    mustPresent_ = true;
                    areaKnown_ = false;
                    layoutStale_ = true;
                    return false;
                default:
                    continue;
            }
        }
        return false;
    }

    DepthOffer DepthOffered(uint32_t depth) override {
        if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
            return DepthOffer::No;
        // The window's pixels, which every shown pixel ends up in (the renderer converts too).
        const Uint32 format = window_ != nullptr ? SDL_GetWindowPixelFormat(window_) : 0;
        return depth != 8 && format == TextureFormat(depth) ? DepthOffer::AsIs
                                                            : DepthOffer::Converted;
    }

    bool ModeSet(uint32_t width, uint32_t height, uint32_t depth) override {
        if (direct_) {
            if (window_ == nullptr) return false;
            // The window keeps the size the player gave it: the mode is scaled into it.
            mode_ = {width, height, depth};
            layoutStale_ = true;
            // A new mode starts black, in the window's own pixels as in any buffer.
            if (sharing_) SharedPixelsMake(width, height);
            if (shared_ == nullptr) {
                if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
                    SDL_FillRect(surface, nullptr, 0);
            }
            mustPresent_ = true;
            return true;
        }
        if (renderer_ == nullptr) return false;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, TextureFormat(depth), SDL_TEXTUREACCESS_STREAMING,
                              static_cast<int>(width), static_cast<int>(height));
        if (texture == nullptr) return false;
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = texture;
        mode_ = {width, height, depth};
        areaKnown_ = false;
        mustPresent_ = true;
        return true;
    }

    void Present(const FrameView& frame, std::span<const ScreenRect> changed) override {
        const ScreenRect whole{0, 0, static_cast<int32_t>(frame.width),
                               static_cast<int32_t>(frame.height)};
        if (direct_ && layoutStale_) Layout();
        const bool everything = mustPresent_;
        if (mustPresent_) changed = std::span<const ScreenRect>(&whole, 1);
        const bool shown = !changed.empty();
        if (shown) {
            if (!direct_) {
                mustPresent_ = !RendererShow(frame, changed);
            } else if (oneToOne_) {
                mustPresent_ = !SurfaceShow(frame, changed);
            } else {
                mustPresent_ = !ScaledShow(frame, changed, everything);
            }
        }
        Pace(shown);
    }

    // A 1:1 window at 32 bits whose surface has the screen's format is drawn into in place: the
    // frame is then shown without converting or copying a pixel.
    std::optional<DirectPixels> DirectPixelsGet() override {
        if (!direct_ || window_ == nullptr || mode_.depth != 32) return std::nullopt;
        if (shared_ != nullptr) {
            shared_->PutsFinish();  // the server has read what it was sent
            return DirectPixels{shared_->Pixels(), shared_->Pitch(), surfaceGeneration_};
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || SDL_MUSTLOCK(surface) ||
            surface->format->format != TextureFormat(32) ||
            surface->w != static_cast<int>(mode_.width) ||
            surface->h != static_cast<int>(mode_.height))
            return std::nullopt;
        if (surface != surface_ || surface->pixels != surfacePixels_) {
            surface_ = surface;
            surfacePixels_ = surface->pixels;
            ++surfaceGeneration_;
        }
        return DirectPixels{static_cast<uint8_t*>(surface->pixels),
                            static_cast<uint32_t>(surface->pitch), surfaceGeneration_};
    }

    std::optional<WindowOptions> PlacementGet() override {
        if (window_ == nullptr) return std::nullopt;
        WindowOptions placement{!FullScreen(), windowedW_, windowedH_};
        if (placement.windowed) SDL_GetWindowSize(window_, &placement.width, &placement.height);
        return placement;
    }

    bool PointerRead(PointerReading& reading) override {
        if (window_ == nullptr) return false;
        // After a wait that ended with nothing from the server the pump would find nothing new.
        // It is still run now and then: SDL does rounds of its own there (a focus change it holds
        // back for a moment, keeping the screen saver off).
        if (quiet_ && pumpsLeftOut_ < kPumpsLeftOutAtMost) {
            ++pumpsLeftOut_;
        } else {
            SDL_PumpEvents();
            pumpsLeftOut_ = 0;
        }
        quiet_ = false;
        pumped_ = true;
        int wx = 0;
        int wy = 0;
        const Uint32 state = SDL_GetMouseState(&wx, &wy);
        double lx = wx;
        double ly = wy;
        if (renderer_ != nullptr && texture_ != nullptr) {
            const SDL_Rect& area = ShownArea();
            lx = (lx - area.x) * mode_.width / area.w;
            ly = (ly - area.y) * mode_.height / area.h;
        }
        reading.x = static_cast<int32_t>(std::floor(lx));
        reading.y = static_cast<int32_t>(std::floor(ly));
        if (direct_ && !oneToOne_) {
            // The frame pixel under the centre of the window pixel under the pointer's tip.
            const WindowPointerPoint at = FrameOfLogical(PointerGeometry(), wx, wy);
            reading.x = at.x;
            reading.y = at.y;
        }
        uint16_t buttons = latched_;
        latched_ = 0;
        if ((state & SDL_BUTTON_LMASK) != 0) buttons |= 0x01;
        if ((state & SDL_BUTTON_RMASK) != 0) buttons |= 0x02;
        reading.buttons = buttons;
        return true;
    }

    void PointerWarp(int32_t x, int32_t y) override {
        if (window_ == nullptr) return;
        int wx = x;
        int wy = y;
        if (renderer_ != nullptr && texture_ != nullptr) {
            const SDL_Rect& area = ShownArea();
            wx = area.x + static_cast<int>((x + 0.5) * area.w / mode_.width);
            wy = area.y + static_cast<int>((y + 0.5) * area.h / mode_.height);
        }
        if (direct_ && !oneToOne_) {
            const WindowPointerPoint at = LogicalOfFrame(PointerGeometry(), x, y);
            wx = at.x;
            wy = at.y;
        }
        SDL_WarpMouseInWindow(window_, wx, wy);
    }

  private:
    static int SDLCALL Filter(void* self, SDL_Event* event) {
        switch (event->type) {
            case SDL_WINDOWEVENT:
                // A window of a new size gets a new surface: whatever was drawn into the old one
                // is gone, even if the new one happens to lie at the same address.
                // Shared pixels stay as they are; the window shows them whole once it is exposed.
                if (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    auto* backend = static_cast<SdlBackend*>(self);
                    if (backend->shared_ == nullptr) ++backend->surfaceGeneration_;
                    backend->layoutStale_ = true;
                }
                return 1;
            case SDL_MOUSEBUTTONDOWN: {
                auto* backend = static_cast<SdlBackend*>(self);
                if (event->button.button == SDL_BUTTON_LEFT) backend->latched_ |= 0x01;
                if (event->button.button == SDL_BUTTON_RIGHT) backend->latched_ |= 0x02;
                return 0;
            }
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_TEXTINPUT:
            case SDL_TEXTEDITING:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                return 0;
            default:
                return 1;
        }
    }

    // Shared pixels of the size, black (the ones there are, when they have it already): the
    // server is done with them before they are cleared.
    void SharedPixelsMake(uint32_t width, uint32_t height) {
        if (shared_ == nullptr || shared_->Width() != width || shared_->Height() != height) {
            shared_.reset();
            shared_ = X11SharedPixels::Create(window_, width, height);
            ++surfaceGeneration_;
        }
        if (shared_ == nullptr) return;
        shared_->PutsFinish();
        std::memset(shared_->Pixels(), 0, static_cast<size_t>(shared_->Pitch()) * height);
    }

    // The rectangles into the window's pixels, converted to their format where the screen was not
    // drawn into them, and out to the window. False when the pixels cannot be had (the next
    // present then tries the whole frame again).
    bool SurfaceShow(const FrameView& frame, std::span<const ScreenRect> changed) {
        if (shared_ != nullptr) {
            if (shared_->Width() < frame.width || shared_->Height() < frame.height) return false;
            if (frame.pixels != shared_->Pixels()) {
                shared_->PutsFinish();
                Convert(frame, changed, shared_->Pixels(), shared_->Pitch(), TextureFormat(32), 4);
            }
            shared_->Put(changed);
            return true;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || surface->w < static_cast<int>(frame.width) ||
            surface->h < static_cast<int>(frame.height))
            return false;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        if (frame.pixels != surface->pixels) {  // not drawn into the window's pixels
            Convert(frame, changed, static_cast<uint8_t*>(surface->pixels),
                    static_cast<uint32_t>(surface->pitch), surface->format->format,
                    surface->format->BytesPerPixel);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        rects_.clear();
        for (const ScreenRect& r : changed)
            rects_.push_back({r.x, r.y, r.w, r.h});
        return SDL_UpdateWindowSurfaceRects(window_, rects_.data(),
                                            static_cast<int>(rects_.size())) == 0;
    }

    // Where the window's pixels are measured afresh: their size (the real one, see above, in
    // pixels rather than the desktop's logical units), whether the mode fills them 1:1, and
    // otherwise the scaled area, its weights and the window-sized pixels it is scaled into,
    // black around it.
    void Layout() {
        layoutStale_ = false;
        mustPresent_ = true;
        if (window_ == nullptr) return;
        int w = 0;
        int h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        if (const std::optional<X11Size> real = X11WindowSize(window_)) {
            w = std::min(w, real->width);
            h = std::min(h, real->height);
        }
        if (shared_ == nullptr) {
            SDL_Surface* surface = SDL_GetWindowSurface(window_);
            if (surface != nullptr) {
                w = std::min(w, surface->w);
                h = std::min(h, surface->h);
            }
        }
        const uint32_t modeW = mode_.width > 0 ? mode_.width : 1024;
        const uint32_t modeH = mode_.height > 0 ? mode_.height : 768;
        const auto width = static_cast<uint32_t>(std::max(w, 1));
        const auto height = static_cast<uint32_t>(std::max(h, 1));
        oneToOne_ = width == modeW && height == modeH;
        if (oneToOne_) {
            scaledShared_.reset();
            scaledArea_ = {0, 0, static_cast<int32_t>(modeW), static_cast<int32_t>(modeH)};
            windowW_ = modeW;
            windowH_ = modeH;
            return;
        }
        const ScreenRect area = ScaledAreaOf(modeW, modeH, width, height);
        const bool moved = area.x != scaledArea_.x || area.y != scaledArea_.y ||
                           area.w != scaledArea_.w || area.h != scaledArea_.h ||
                           width != windowW_ || height != windowH_;
        scaledArea_ = {area.x, area.y, area.w, area.h};
        windowW_ = width;
        windowH_ = height;
        if (!scaler_.Prepare(modeW, modeH, static_cast<uint32_t>(area.w),
                             static_cast<uint32_t>(area.h)))
            scaledArea_ = {0, 0, 0, 0};  // a window too small to show anything: black
        if (shared_ != nullptr) {
            if (scaledShared_ == nullptr || scaledShared_->Width() != width ||
                scaledShared_->Height() != height) {
                scaledShared_.reset();
                scaledShared_ = X11SharedPixels::Create(window_, width, height);
                if (scaledShared_ != nullptr) {
                    std::memset(scaledShared_->Pixels(), 0,
                                static_cast<size_t>(scaledShared_->Pitch()) * height);
                }
            } else if (moved) {
                scaledShared_->PutsFinish();
                std::memset(scaledShared_->Pixels(), 0,
                            static_cast<size_t>(scaledShared_->Pitch()) * height);
            }
        }
        if (scaledShared_ == nullptr) {
            if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
                SDL_FillRect(surface, nullptr, 0);
        }
    }

    // The window's pixels that a scaled picture is written into: shared with the X server, or
    // SDL's window surface of four-byte pixels.
    struct ScaledTarget {
        uint8_t* pixels;
        uint32_t pitch;
        uint32_t width;
        uint32_t height;
    };
    std::optional<ScaledTarget> ScaledTargetGet() {
        if (scaledShared_ != nullptr) {
            scaledShared_->PutsFinish();  // the server has read the last puts
            return ScaledTarget{scaledShared_->Pixels(), scaledShared_->Pitch(),
                                scaledShared_->Width(), scaledShared_->Height()};
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || SDL_MUSTLOCK(surface) ||
            surface->format->format != TextureFormat(32))
            return std::nullopt;
        return ScaledTarget{static_cast<uint8_t*>(surface->pixels),
                            static_cast<uint32_t>(surface->pitch),
                            static_cast<uint32_t>(surface->w), static_cast<uint32_t>(surface->h)};
    }

    // The rectangles of the window's pixels out to the window.
    bool WindowRectsPut(std::span<const ScreenRect> rects) {
        if (scaledShared_ != nullptr) {
            scaledShared_->Put(rects);
            return true;
        }
        rects_.clear();
        for (const ScreenRect& r : rects)
            rects_.push_back({r.x, r.y, r.w, r.h});
        return SDL_UpdateWindowSurfaceRects(window_, rects_.data(),
                                            static_cast<int>(rects_.size())) == 0;
    }
    bool WindowWholePut() {
        const ScreenRect whole{0, 0, static_cast<int32_t>(windowW_),
                               static_cast<int32_t>(windowH_)};
        return WindowRectsPut(std::span<const ScreenRect>(&whole, 1));
    }

    // The changed rectangles of the frame scaled into the window: each one grown to the window
    // pixels it reaches, scaled there, and only those put out; after a new layout the whole
    // window, its black border included. Other depths than 32 bits are converted to four-byte
    // pixels first, rectangle by rectangle. False when the window's pixels cannot be had.
    bool ScaledShow(const FrameView& frame, std::span<const ScreenRect> changed, bool everything) {
        const std::optional<ScaledTarget> target = ScaledTargetGet();
        if (!target || target->width < windowW_ || target->height < windowH_) {
            layoutStale_ = true;
            return false;
        }
        if (scaledArea_.w == 0) return everything ? WindowWholePut() : true;
        PixelsConst source{frame.pixels, frame.pitch};
        if (frame.depth != 32) {
            const uint32_t pitch = mode_.width * 4;
            frame32_.resize(static_cast<size_t>(pitch) * mode_.height);
            Convert(frame, changed, frame32_.data(), pitch, TextureFormat(32), 4);
            source = {frame32_.data(), pitch};
        }
        PixelsMutable into{target->pixels + static_cast<size_t>(scaledArea_.y) * target->pitch +
                               static_cast<size_t>(scaledArea_.x) * 4,
                           target->pitch};
        scaledRects_.clear();
        for (const ScreenRect& r : changed) {
            const ScreenRect reached = scaler_.TargetOf(r);
            if (reached.w != 0) scaledRects_.push_back(reached);
        }
        ScreenRectsMerge(scaledRects_);
        for (ScreenRect& reached : scaledRects_) {
            scaler_.Scale(source, into, reached);
            reached.x += scaledArea_.x;
            reached.y += scaledArea_.y;
        }
        if (everything) return WindowWholePut();
        if (scaledRects_.empty()) return true;
        return WindowRectsPut(scaledRects_);
    }

    // The window's logical size and pixels, and where the frame lies in them, for the pointer.
    WindowPointerGeometry PointerGeometry() const {
        WindowPointerGeometry g;
        SDL_GetWindowSize(window_, &g.logicalW, &g.logicalH);
        SDL_GetWindowSizeInPixels(window_, &g.pixelW, &g.pixelH);
        g.area = scaledArea_;
        g.frameW = mode_.width;
        g.frameH = mode_.height;
        return g;
    }

    // Full screen on a bare X server: the window made as large as its display by the program
    // itself (see x11_session.h). A window manager does it on its own.
    void FullScreenFill() {
        if (X11WindowManagerRunning(window_)) return;
        SDL_Rect bounds{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(display >= 0 ? display : 0, &bounds) != 0) return;
        X11WindowPlace(window_, bounds.x, bounds.y, bounds.w, bounds.h);
        layoutStale_ = true;
    }

    bool FullScreen() const {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    // Between a window and full screen, at once, whatever the game is doing: the game's loop goes
    // on and only sees the picture scaled anew.
    void FullScreenSwitch() {
        if (window_ == nullptr) return;
        if (!FullScreen()) {
            SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            FullScreenFill();
        } else {
            SDL_SetWindowFullscreen(window_, 0);
            if (!X11WindowManagerRunning(window_)) {
                SDL_Rect bounds{};
                const int display = SDL_GetWindowDisplayIndex(window_);
                if (SDL_GetDisplayBounds(display >= 0 ? display : 0, &bounds) == 0) {
                    X11WindowPlace(window_, bounds.x + (bounds.w - windowedW_) / 2,
                                   bounds.y + (bounds.h - windowedH_) / 2, windowedW_, windowedH_);
                }
            }
        }
        layoutStale_ = true;
        mustPresent_ = true;
        areaKnown_ = false;
    }

    // F11 and Alt+Enter switch between window and full screen; the game never sees them, nor the
    // release of a key whose press switched.
    bool SwitchKeyTake(const SDL_KeyboardEvent& key) {
        const SDL_Scancode code = key.keysym.scancode;
        const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
        if (key.type == SDL_KEYUP) {
            if (code == switchKeyHeld_) {
                switchKeyHeld_ = SDL_SCANCODE_UNKNOWN;
                return true;
            }
            return false;
        }
        if (code != SDL_SCANCODE_F11 && !(enter && (key.keysym.mod & KMOD_ALT) != 0)) return false;
        if (key.repeat == 0) FullScreenSwitch();
        switchKeyHeld_ = code;
        return true;
    }

    // The rectangles of the frame into pixels of another format.
    void Convert(const FrameView& frame, std::span<const ScreenRect> changed, uint8_t* target,
                 uint32_t targetPitch, Uint32 targetFormat, uint32_t targetBytes) {
        const uint32_t bytes = (frame.depth + 7) / 8;
        for (const ScreenRect& r : changed) {
            const auto* source = frame.pixels + static_cast<size_t>(r.y) * frame.pitch +
                                 static_cast<size_t>(r.x) * bytes;
            auto* into = target + static_cast<size_t>(r.y) * targetPitch +
                         static_cast<size_t>(r.x) * targetBytes;
            if (frame.depth == 8) {
                Expand(frame, r);
                SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, expanded_.data(), r.w * 4,
                                  targetFormat, into, static_cast<int>(targetPitch));
            } else {
                SDL_ConvertPixels(r.w, r.h, TextureFormat(frame.depth), source,
                                  static_cast<int>(frame.pitch), targetFormat, into,
                                  static_cast<int>(targetPitch));
            }
        }
    }

    // The rectangles into the texture, then the whole picture scaled to the window.
    bool RendererShow(const FrameView& frame, std::span<const ScreenRect> changed) {
        if (texture_ == nullptr) return false;
        const uint32_t bytes = (frame.depth + 7) / 8;
        for (const ScreenRect& r : changed) {
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            if (frame.depth == 8) {
                Expand(frame, r);
                SDL_UpdateTexture(texture_, &rect, expanded_.data(), r.w * 4);
            } else {
                SDL_UpdateTexture(texture_, &rect,
                                  frame.pixels + static_cast<size_t>(r.y) * frame.pitch +
                                      static_cast<size_t>(r.x) * bytes,
                                  static_cast<int>(frame.pitch));
            }
        }
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &ShownArea());
        SDL_RenderPresent(renderer_);
        return true;
    }

    // Where the mode's picture lies in the window: as large as the window's real size allows at
    // the mode's aspect, centred, the rest black. The window's pixels as SDL keeps them may be
    // larger than the window (see above) but never hold more of it than they have.
    const SDL_Rect& ShownArea() {
        if (areaKnown_) return area_;
        int width = 0;
        int height = 0;
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
            SDL_GetWindowSize(window_, &width, &height);
        }
        if (const std::optional<X11Size> real = X11WindowSize(window_)) {
            width = std::min(width, real->width);
            height = std::min(height, real->height);
        }
        const auto modeW = static_cast<int64_t>(mode_.width > 0 ? mode_.width : 1024);
        const auto modeH = static_cast<int64_t>(mode_.height > 0 ? mode_.height : 768);
        width = std::max(width, 1);
        height = std::max(height, 1);
        int64_t w = width;
        int64_t h = height;
        if (w * modeH > h * modeW) {
            w = h * modeW / modeH;  // wider than the mode: bars left and right
        } else {
            h = w * modeH / modeW;  // taller: bars above and below
        }
        w = std::max<int64_t>(w, 1);
        h = std::max<int64_t>(h, 1);
        area_ = {static_cast<int>((width - w) / 2), static_cast<int>((height - h) / 2),
                 static_cast<int>(w), static_cast<int>(h)};
        areaKnown_ = true;
        return area_;
    }

    // A rectangle of an 8-bit frame as 32-bit pixels through the palette, rows packed.
    void Expand(const FrameView& frame, const ScreenRect& r) {
        expanded_.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4);
        uint8_t* target = expanded_.data();
        for (int32_t y = r.y; y < r.y + r.h; ++y) {
            const uint8_t* source =
                frame.pixels + static_cast<size_t>(y) * frame.pitch + static_cast<size_t>(r.x);
            for (int32_t x = 0; x < r.w; ++x, target += 4) {
                const uint32_t colour = (*frame.palette)[source[x]];
                std::memcpy(target, &colour, 4);
            }
        }
    }

    // One frame per display refresh at most: sleep out the rest of the period. After a frame that
    // showed nothing, and with nothing from the X server still to be read, the wait stretches to
    // kIdlePeriods periods unless the server speaks first (a key, the pointer, an expose) or the
    // tick thread runs a timed handler (the game clock, a step of the automatic finish): an idle
    // game wakes half as often, input and ticks are still answered in the next frame, and what
    // changes by the clock alone (an animated pointer shape, a dialog that closes by itself)
    // shows at most one frame later.
    void Pace(bool shown) {
        using End = X11InputWait::End;
        End end = End::Early;
        if (!shown && !mustPresent_ && inputWait_ != nullptr &&
            SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE && !inputWait_->Pending())
            end = inputWait_->WaitUntil(lastFrame_ + kIdlePeriods * framePeriod_,
                                        TickWakeDescriptor());
        if (end == End::Other) TickWakeTake();
        quiet_ = end == End::Deadline || end == End::Other;
        const uint64_t now = MonotonicNanoseconds();
        const uint64_t due = lastFrame_ + framePeriod_;
        if (now < due) {
            SleepUntil(due);
            lastFrame_ = due;
        } else {
            lastFrame_ = now;
        }
    }

    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint8_t> expanded_;
    std::vector<SDL_Rect> rects_;
    bool direct_ = false;   // a 1:1 window shown through its own pixels, without the renderer
    bool sharing_ = false;  // ... and those pixels shared with the X server where it can
    std::unique_ptr<X11SharedPixels> shared_;
    std::unique_ptr<X11InputWait> inputWait_;  // on X: lets an idle frame wait for the server
    bool mustPresent_ = true;
    // The window's pixels as last measured (Layout): 1:1 with the mode, or scaled into the
    // area through the weights of scaler_, into pixels of the window's size.
    bool layoutStale_ = true;
    bool oneToOne_ = true;
    uint32_t windowW_ = 0, windowH_ = 0;
    AreaScaler scaler_;
    std::unique_ptr<X11SharedPixels> scaledShared_;
    std::vector<uint8_t> frame32_;  // a frame of another depth, as four-byte pixels
    std::vector<ScreenRect> scaledRects_;
    int windowedW_ = 1024, windowedH_ = 768;  // the window's size before full screen
    SDL_Scancode switchKeyHeld_ = SDL_SCANCODE_UNKNOWN;
    ScreenRect scaledArea_;   // where the scaled picture lies in the window's pixels
    SDL_Rect area_{};         // the letterbox: where the mode's picture lies in the window
    bool areaKnown_ = false;  // false: to be measured again before it is used
    bool pumped_ = false;     // events taken in by a pointer read, not yet looked at
    // The last wait ended with nothing from the server and no signal, so the next pointer read
    // may leave SDL's pump out; pumpsLeftOut_ counts how often it did in a row.
    bool quiet_ = false;
    uint32_t pumpsLeftOut_ = 0;
    struct {
        uint32_t width = 0, height = 0, depth = 0;
    } mode_;
    // The window surface last handed out for drawing in place, and its generation.
    SDL_Surface* surface_ = nullptr;
    void* surfacePixels_ = nullptr;
    uint64_t surfaceGeneration_ = 0;
    uint16_t latched_ = 0;
    uint64_t framePeriod_ = 1000000000ull / 60;
    uint64_t lastFrame_ = 0;
    static constexpr uint64_t kIdlePeriods = 2;
    static constexpr uint32_t kPumpsLeftOutAtMost = 15;  // half a second of idle waits
};

}  // namespace

std::unique_ptr<Backend> BackendSdlCreate() {
    return std::make_unique<SdlBackend>();
}

}  // namespace dh
