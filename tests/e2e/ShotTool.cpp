// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-e2e-shot: screenshots and mean colours for the end-to-end tests.
//
//   calbra-e2e-shot WINDOW OUT.ppm ["X Y W H" ...]
//       grabs the window (an X window id, decimal or 0x hex) into OUT.ppm and
//       prints the mean colour of each region, one "R G B" line (0 to 255).
//   calbra-e2e-shot - IN.ppm ["X Y W H" ...]
//       the same for a picture taken before.
//   calbra-e2e-shot close WINDOW
//       asks the window to close, as a window manager's close button does
//       (a WM_DELETE_WINDOW message); there is no window manager on the
//       tests' X servers.
//   calbra-e2e-shot state WINDOW add|remove STATE [STATE]
//       asks the window manager to add or remove _NET_WM_STATE_<STATE>
//       (MAXIMIZED_VERT, MAXIMIZED_HORZ, FULLSCREEN), as a title bar's
//       buttons do; for the test that runs a window manager.
//
// One small program instead of ImageMagick's import and convert: while the
// game draws frames back to back the X server is busy, and import needs
// many round trips (seconds each under load); a single XGetImage does not.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // rows top to bottom, 3 bytes a pixel
};

int XErrorIgnored(Display*, XErrorEvent*) { return 0; }

bool Grab(const char* windowText, Picture& picture)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "calbra-e2e-shot: no display\n");
        return false;
    }
    XSetErrorHandler(XErrorIgnored);
    Window window = std::strtoul(windowText, nullptr, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "calbra-e2e-shot: no window %s\n", windowText);
        XCloseDisplay(display);
        return false;
    }
    // The window may reach past the screen's edge (GLUT's default place is
    // -1, -1 without a window manager): read what the screen shows of it and
    // leave the rest black.
    Window root = DefaultRootWindow(display), child;
    int left = 0, top = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const int x0 = std::max(0, left), y0 = std::max(0, top);
    const int x1 = std::min(screenWidth, left + attributes.width);
    const int y1 = std::min(screenHeight, top + attributes.height);
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    if (x1 <= x0 || y1 <= y0) {
        XCloseDisplay(display);
        return true;
    }
    XImage* image = XGetImage(display, root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "calbra-e2e-shot: cannot read window %s\n", windowText);
        XCloseDisplay(display);
        return false;
    }
    auto shift = [](unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    const int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
    const unsigned long rm = image->red_mask >> rs, gm = image->green_mask >> gs, bm = image->blue_mask >> bs;
    for (int y = 0; y < image->height; ++y) {
        unsigned char* out = &picture.rgb[(static_cast<size_t>(y + y0 - top) * picture.width + (x0 - left)) * 3];
        for (int x = 0; x < image->width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            *out++ = static_cast<unsigned char>(((p >> rs) & rm) * 255 / (rm ? rm : 1));
            *out++ = static_cast<unsigned char>(((p >> gs) & gm) * 255 / (gm ? gm : 1));
            *out++ = static_cast<unsigned char>(((p >> bs) & bm) * 255 / (bm ? bm : 1));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

bool Save(const std::string& file, const Picture& picture)
{
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return static_cast<bool>(out);
}

bool Load(const std::string& file, Picture& picture)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    if (!in || magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) return false;
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return static_cast<bool>(in);
}

// Mean colour of a region, clipped to the picture; an empty region gives 0 0 0.
void PrintMean(const Picture& picture, const char* region)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(region, "%d %d %d %d", &x, &y, &w, &h) != 4) {
        std::printf("0 0 0\n");
        return;
    }
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(picture.width, x + w), y1 = std::min(picture.height, y + h);
    unsigned long long sum[3] = {0, 0, 0};
    unsigned long long count = 0;
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(j) * picture.width + i) * 3];
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++count;
        }
    if (!count) {
        std::printf("0 0 0\n");
        return;
    }
    std::printf("%llu %llu %llu\n", (sum[0] + count / 2) / count, (sum[1] + count / 2) / count,
                (sum[2] + count / 2) / count);
}

bool AskToClose(const char* windowText)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window window = std::strtoul(windowText, nullptr, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
}

bool AskForState(const char* windowText, bool add, const char* first, const char* second)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    auto state = [&](const char* name) {
        return static_cast<long>(XInternAtom(display, (std::string("_NET_WM_STATE_") + name).c_str(), False));
    };
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(windowText, nullptr, 0);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = state(first);
    event.xclient.data.l[2] = second ? state(second) : 0;
    event.xclient.data.l[3] = 2; // from a pager, as a desktop's own controls
    Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                             SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: calbra-e2e-shot WINDOW|- FILE.ppm [\"X Y W H\" ...]\n"
                             "       calbra-e2e-shot close WINDOW\n"
                             "       calbra-e2e-shot state WINDOW add|remove STATE [STATE]\n");
        return 2;
    }
    if (std::strcmp(argv[1], "close") == 0) return AskToClose(argv[2]) ? 0 : 1;
    if (std::strcmp(argv[1], "state") == 0 && argc >= 5)
        return AskForState(argv[2], std::strcmp(argv[3], "add") == 0, argv[4], argc > 5 ? argv[5] : nullptr) ? 0 : 1;
    Picture picture;
    if (std::strcmp(argv[1], "-") == 0) {
        if (!Load(argv[2], picture)) {
            std::fprintf(stderr, "calbra-e2e-shot: cannot read %s\n", argv[2]);
            return 1;
        }
    } else {
        if (!Grab(argv[1], picture)) return 1;
        if (!Save(argv[2], picture)) {
            std::fprintf(stderr, "calbra-e2e-shot: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    for (int i = 3; i < argc; ++i) PrintMean(picture, argv[i]);
    return 0;
}
