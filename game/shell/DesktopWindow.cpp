// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopWindow.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Finds the X window behind the current OpenGL context and reads or changes its properties through
// Xlib and GLX. The public calls share no stored state: each looks up the display and drawable
// afresh, so a context must be current on the calling thread, which means after the window is
// created. Reading and setting full screen both ask first whether an EWMH window manager runs, and
// take the window's own geometry instead when none does. The description of the window is sent as
// properties, its icon coming from a file read whole into memory first.
struct cCurrentWindow {
    Display* display = nullptr;
    Window window = 0;
    explicit operator bool() const { return display && window; }
};

// The GLX drawable's id is taken as the X window's id. That holds while the context is bound
// directly to the window, not to a separate GLXWindow or a pixmap.
cCurrentWindow CurrentWindow()
{
    return {glXGetCurrentDisplay(), static_cast<Window>(glXGetCurrentDrawable())};
}

// False lets the server create a name it does not know yet, so the atom can be used at once for
// writing a property as well as for comparing.
Atom AtomNamed(Display* display, const char* name) { return XInternAtom(display, name, False); }

// A window manager runs that follows the EWMH (_NET_SUPPORTING_WM_CHECK on
// the root window).
bool WindowManagerRuns(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for a single item of type WINDOW. A missing property or one of another type gives a
    // count of 0, and so counts as no window manager.
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display),
                                          AtomNamed(display, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       data && count == 1;
    // Xlib allocates the buffer and leaves it to the caller, so it is freed whether or not the
    // property was accepted.
    if (data)
        XFree(data);
    return found;
}

// The icon file's pictures as _NET_WM_ICON wants them: for each, width,
// height, then the ARGB pixels, one long each. A picture cut short or of an
// absurd size ends the list there.
std::vector<long> ReadIcon(const char* iconFile)
{
    std::vector<long> icon;
    std::FILE* file = std::fopen(iconFile, "rb");
    if (!file)
        return icon;
    auto next = [&](std::uint32_t& value) {
        unsigned char b[4];
        if (std::fread(b, 1, 4, file) != 4)
            return false;
        // Little-endian whatever the machine: bytes 16, 1, 0, 0 give 16 + 256 = 272. The top byte
        // is widened to unsigned first, because shifting a value of 128 or more by 24 would
        // overflow an int.
        value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    };
    std::uint32_t width = 0, height = 0;
    // The limit of 512 a side also keeps width * height at 262144 or less, so the product cannot
    // wrap in 32 bits. End of file makes next fail and ends the loop normally.
    while (next(width) && next(height) && width > 0 && height > 0 && width <= 512 && height <= 512) {
        const std::size_t start = icon.size();
        icon.push_back(width);
        icon.push_back(height);
        std::uint32_t pixel = 0;
        // The size is tested before next is called; the other way round, the loop would swallow
        // the width of the following picture. A 16 x 16 picture stops at start + 258 entries: two
        // for the size and 256 pixels.
        while (icon.size() < start + 2 + width * height && next(pixel))
            icon.push_back(static_cast<long>(pixel));
        // The file ended inside this picture. Cutting back to start drops its header and pixels
        // but keeps the complete pictures before it.
        if (icon.size() != start + 2 + width * height) {
            icon.resize(start);
            break;
        }
    }
    std::fclose(file);
    return icon;
}

} // namespace

void DescribeWindow(const char* iconFile, int minWidth, int minHeight)
{
    const cCurrentWindow current = CurrentWindow();
    if (!current)
        return;
    Display* display = current.display;

    // XClassHint holds plain char pointers, so both names are given as writable copies that live
    // until the call is done.
    char instance[] = "calbra";
    std::vector<char> windowClass(kWindowClass, kWindowClass + std::strlen(kWindowClass) + 1);
    XClassHint classHint{instance, windowClass.data()};
    XSetClassHint(display, current.window, &classHint);

    // _NET_WM_PID means something only with the machine it runs on.
    char host[256] = {};
    // The array starts zeroed and its last byte is never offered to gethostname, so strlen finds
    // an end even if a long name is cut.
    if (gethostname(host, sizeof host - 1) == 0) {
        XChangeProperty(display, current.window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<unsigned char*>(host), static_cast<int>(std::strlen(host)));
        // Xlib takes format 32 data as an array of longs, even where a long has 64 bits; passing
        // the pid as an int would make it read past the value. The icon is a vector of long for
        // the same reason.
        const long pid = static_cast<long>(getpid());
        XChangeProperty(display, current.window, AtomNamed(display, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    }

    const std::vector<long> icon = ReadIcon(iconFile);
    if (!icon.empty())
        XChangeProperty(display, current.window, AtomNamed(display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));

    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        long supplied = 0;
        // Reads the hints already set on the window, so that adding the minimum size keeps the
        // others, such as a position or size set at creation.
        XGetWMNormalHints(display, current.window, hints, &supplied);
        hints->flags |= PMinSize;
        hints->min_width = minWidth;
        hints->min_height = minHeight;
        XSetWMNormalHints(display, current.window, hints);
        XFree(hints);
    }
    // Xlib buffers requests; the flush sends them now rather than at some later call.
    XFlush(display);
}

bool WindowIsFullScreen()
{
    const cCurrentWindow current = CurrentWindow();
    if (!current)
        return false;
    Display* display = current.display;
    if (!WindowManagerRuns(display)) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, current.window, &attributes))
            return false;
        // With no window manager there is no state to ask for, so size decides: on a 1920 x 1080
        // screen a 1920 x 1079 window does not count.
        return attributes.width >= DisplayWidth(display, DefaultScreen(display)) &&
               attributes.height >= DisplayHeight(display, DefaultScreen(display));
    }
    const Atom fullScreen = AtomNamed(display, "_NET_WM_STATE_FULLSCREEN");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, current.window, AtomNamed(display, "_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands format 32 items over as longs, the size of Atom, so the buffer can be walked
        // as atoms.
        const Atom* states = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            found = found || states[i] == fullScreen;
    }
    if (data)
        XFree(data);
    return found;
}

void SetWindowFullScreen(bool fullScreen, int windowWidth, int windowHeight)
{
    const cCurrentWindow current = CurrentWindow();
    if (!current)
        return;
    Display* display = current.display;
    if (WindowManagerRuns(display)) {
        // Zeroing the event leaves data.l[2], the second state to change, at 0: only the
        // full-screen state is asked for.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = current.window;
        event.xclient.message_type = AtomNamed(display, "_NET_WM_STATE");
        event.xclient.format = 32;
        event.xclient.data.l[0] = fullScreen ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        event.xclient.data.l[1] = static_cast<long>(AtomNamed(display, "_NET_WM_STATE_FULLSCREEN"));
        event.xclient.data.l[3] = 1; // from an ordinary program
        // EWMH has such requests sent to the root window with these two masks, which is how the
        // window manager receives them. It acts in its own time, so WindowIsFullScreen can still
        // give the old answer just after this.
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else if (fullScreen) {
        XMoveResizeWindow(display, current.window, 0, 0, DisplayWidth(display, DefaultScreen(display)),
                          DisplayHeight(display, DefaultScreen(display)));
        XRaiseWindow(display, current.window);
    } else {
        XResizeWindow(display, current.window, windowWidth, windowHeight);
    }
    XFlush(display);
}

bool SetSwapInterval(int interval)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable)
        return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    // The extension list is consulted before the address because glXGetProcAddressARB may return a
    // pointer even for a function the driver does not support.
    auto offers = [&](const char* name) { return extensions && std::strstr(extensions, name) != nullptr; };
    auto address = [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
    if (offers("GLX_EXT_swap_control")) {
        if (auto set = reinterpret_cast<void (*)(Display*, GLXDrawable, int)>(address("glXSwapIntervalEXT"))) {
            set(display, drawable, interval);
            // The EXT function returns nothing, so true means here that the interval was asked
            // for. The MESA and SGI forms return 0 on success.
            return true;
        }
    }
    if (offers("GLX_MESA_swap_control")) {
        if (auto set = reinterpret_cast<int (*)(unsigned)>(address("glXSwapIntervalMESA")))
            return set(static_cast<unsigned>(interval)) == 0;
    }
    // The SGI form cannot turn the wait off.
    if (interval > 0 && offers("GLX_SGI_swap_control")) {
        if (auto set = reinterpret_cast<int (*)(int)>(address("glXSwapIntervalSGI")))
            return set(interval) == 0;
    }
    return false;
}
