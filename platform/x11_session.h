// What the SDL backend asks of the X server beside SDL, without bringing Xlib's macros into it.
//
// The window's real size: asked for full screen, SDL takes its window to be as large as the
// screen at once, but only a window manager makes it so; on a bare X server it keeps the size it
// was created with. What is drawn must fit the window as the X server has it.
//
// A lost connection: when the connection to the X server breaks (the server ends, the desktop
// session logs out), Xlib calls its I/O error handler and then ends the process with exit(). That
// runs the exit handlers and static destructors, and any of them that asks the dead connection
// for something (a window to destroy) makes Xlib wait for an answer that never comes, spinning a
// core for ever. X11ConnectionLossHandle makes the process end at once instead: the program's error
// line, status 1, and nothing touches the connection again.
#pragma once

#include <optional>

struct SDL_Window;

namespace dh {

struct X11Size {
    int width;
    int height;
};
// The window's size as the X server has it; nothing for a window that is not an X window or when
// the server does not answer.
std::optional<X11Size> X11WindowSize(SDL_Window* window);

// Full screen without a window manager: asked for full screen, SDL sets the window's state
// property and waits for a manager to act on it; on a bare X server nobody does. Whether a manager
// runs (it names its check window on the root window), and the window moved and sized by the
// program itself, which a bare server carries out at once.
bool X11WindowManagerRunning(SDL_Window* window);
void X11WindowPlace(SDL_Window* window, int x, int y, int width, int height);

// Installs the handler (see above). Xlib keeps one for every connection of the process.
void X11ConnectionLossHandle();

}  // namespace dh
