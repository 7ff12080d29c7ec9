// SPDX-License-Identifier: GPL-3.0-or-later
// bench-frames: how fast the game draws each of its screens, and how soon
// and how big the game starts.
//
// Runs in a temporary copy of the game's folder (the data the screens load),
// opens a 1024 x 768 GLUT window, sets the game up as its start does, then
// builds each screen itself and draws it frame after frame on the real clock,
// with the keys that keep it busy (the menu turning, the ball rolling on a
// level full of flames, and on the slowest shipped level in two cameras).
// Every frame is drawn and swapped as the game does.
// Prints frames per second and milliseconds per frame for each screen next to
// an empty frame (clear and swap), the floor of this machine, and the
// processor time a frame took in all of the process's threads (the software
// renderer draws on several).
//
// Then starts the real calbra-game (windowed at 1024 x 768) in a second copy,
// five times, and times it from its start to its first frame on the screen
// (the intro's "Version 1.1" in the lower right corner): the median counts.
// Reports the game's peak memory and this program's own after every screen
// was built.
//
// Usage: bench-frames [DIST_FOLDER] [SECONDS_PER_SCREEN] [ONLY]
// ONLY (intro, menu, choice, options, help, congratulations, playing, parts
// or startup) measures that one alone, e.g. under a profiler; "fronts"
// measures the six front screens (intro to congratulations). "parts" draws
// pieces of the front screens on their own (the foam background, the menu's
// explosions, the options' six lines of text) to show where their time goes.
// Run it on a display with Mesa's software renderer, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1
//       SDL_AUDIODRIVER=dummy CALBRA_NO_BROWSER=1 build/bench/bench-frames
#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Backdrop.h"
#include "Congratulations.h"
#include "Font.h"
#include "Game.h"
#include "GameChoice.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Options.h"
#include "ParticleManager.h"
#include "Shell.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The shipped level that draws slowest: 10 flames and 103 walls.
constexpr const char* kSlowestShippedSet = "7 Point of No Return";
constexpr int kSlowestShippedLevel = 12;
constexpr const char* kSlowestShippedName = "Point of No Return 12";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Row {
    std::string screen;
    std::vector<double> frames; // milliseconds each
    double cpuMs = 0;           // processor time of all frames, every thread of the process
};

// Processor time of the whole process (the software renderer's threads
// included) in milliseconds: on a shared machine it says more about a
// frame's own cost than the wall clock, which counts the waits for others.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Mean(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / v.size();
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// One frame as OnDisplay draws it, plus the window's events.
double Frame(const std::function<void()>& draw)
{
    auto start = Clock::now();
    draw();
    glutSwapBuffers();
    glutMainLoopEvent();
    return Ms(Clock::now() - start);
}

// Draws frames for the given time; before each frame, drive() may press keys.
Row Measure(const std::string& name, double seconds, cStage* stage, const std::function<void()>& drive = {})
{
    Row row{name, {}};
    // A few frames first: the first draws upload textures and fill caches.
    for (int i = 0; i < 3; ++i) Frame([&] { stage->Draw(); });
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const double cpuStart = ProcessCpuMs();
    while (Clock::now() < end) {
        if (drive) drive();
        row.frames.push_back(Frame([&] { stage->Draw(); }));
    }
    row.cpuMs = ProcessCpuMs() - cpuStart;
    return row;
}

void WriteLevelSet(const fs::path& file, const std::vector<std::string>& rows)
{
    std::ofstream out(file, std::ios::binary);
    for (const std::string& row : rows) out << row;
}

// A level for the playing screen: flames on the first free tiles from row 2
// on (at most every tile below the wall of row 1), the ball rolling to and
// fro along row 0, the crate still in the near right corner.
std::vector<std::string> BusyLevel(int flames)
{
    std::vector<std::string> rows;
    rows.push_back("BVVVVVVVVVVVVVVV");
    rows.push_back("WWWWWWWWWWWWWWWV");
    for (int r = 2; r < 12; ++r) {
        std::string row(16, 'V');
        for (int c = 0; c < 16; ++c)
            if (!(r == 11 && c == 15) && flames > 0) {
                row[c] = 'F';
                --flames;
            }
        if (r == 11) row[15] = 'C';
        rows.push_back(row);
    }
    return rows;
}

std::string CopyGameFolder(const fs::path& dist, const char* tag)
{
    char pattern[] = "/tmp/calbra-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    fs::path folder = fs::path(made) / tag;
    fs::copy(dist, folder, fs::copy_options::recursive);
    fs::remove(folder / "Ini" / "Niveaux.ini");
    std::ofstream(folder / "Ini" / "Options.ini")
        << "[Options]\nResolution=" << kWidth << "x" << kHeight << ":0@0\nSwapInterval=0\n[Music]\nVolume=10\n[Sound]\nVolume=10\n";
    return folder.string();
}

long VmHwmKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The mean brightness of a region of a window, or -1 when it cannot be read.
double RegionBrightness(Display* display, Window window, int x, int y, int w, int h)
{
    Window root = DefaultRootWindow(display), child;
    int left = 0, top = 0;
    if (!XTranslateCoordinates(display, window, root, x, y, &left, &top, &child)) return -1;
    left = std::max(0, left);
    top = std::max(0, top);
    XImage* image = XGetImage(display, root, left, top, w, h, AllPlanes, ZPixmap);
    if (!image) return -1;
    double sum = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            unsigned long p = XGetPixel(image, i, j);
            sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
        }
    XDestroyImage(image);
    return sum / (3.0 * w * h);
}

Window FindWindow(Display* display, Window under, const char* title)
{
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        bool match = std::string(name) == title;
        XFree(name);
        if (match) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, under, &a) && a.map_state == IsViewable) return under;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(display, children[i], title);
    if (children) XFree(children);
    return found;
}

int XErrorIgnored(Display*, XErrorEvent*) { return 0; }

// Starts calbra-game in its own folder and waits for its first frame: the
// version text in the lower right corner of the black intro.
struct StartUpResult {
    double windowMs = -1;     // the window is mapped
    double firstFrameMs = -1; // the first frame shows
    long peakKb = -1;         // after two seconds of the intro
};

StartUpResult TimeStartUp(const fs::path& dist)
{
    StartUpResult result;
    const std::string folder = CopyGameFolder(dist, "startup");
    Display* display = XOpenDisplay(nullptr);
    if (!display) return result;
    XSetErrorHandler(XErrorIgnored);
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        execl("./calbra-game", "./calbra-game", static_cast<char*>(nullptr));
        _exit(127);
    }
    Window window = 0;
    const auto deadline = start + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        if (!window) {
            window = FindWindow(display, DefaultRootWindow(display), "Calbra");
            if (window) result.windowMs = Ms(Clock::now() - start);
        }
        // "Version 1.1" lies at about (944, 755) in a 1024 x 768 window.
        if (window && RegionBrightness(display, window, 900, 735, 120, 30) > 2.0) {
            result.firstFrameMs = Ms(Clock::now() - start);
            break;
        }
        usleep(window ? 1000 : 2000);
    }
    usleep(2000000);
    result.peakKb = VmHwmKb(pid);
    // The game ignores SIGTERM (SDL turns it into a quit event that the game
    // never reads), so it is killed outright.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    fs::remove_all(fs::path(folder).parent_path());
    return result;
}

double LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return one;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path dist = fs::absolute(argc > 1 ? argv[1] : CALBRA_DIST_DIR);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    const std::string only = argc > 3 ? argv[3] : "";
    auto wanted = [&only](const char* screen) {
        static const std::vector<std::string> fronts = {"intro", "menu", "choice", "options", "help", "congratulations"};
        return only.empty() || only == screen ||
               (only == "fronts" && std::find(fronts.begin(), fronts.end(), screen) != fronts.end());
    };
    if (!fs::exists(dist / "calbra-game")) {
        std::fprintf(stderr, "bench-frames: no calbra-game in %s\n", dist.c_str());
        return 1;
    }
    const double loadBefore = LoadAverage();

    // Start-up first, while this process holds no window of its own. One
    // start varies by tens of milliseconds with what else the machine does,
    // so the game is started five times and the median counts; the first
    // start may also pay for filling the driver's shader cache.
    StartUpResult startUp;
    std::vector<StartUpResult> starts;
    if (wanted("startup")) {
        for (int i = 0; i < 5; ++i) starts.push_back(TimeStartUp(dist));
        std::vector<StartUpResult> sorted = starts;
        std::sort(sorted.begin(), sorted.end(),
                  [](const StartUpResult& a, const StartUpResult& b) { return a.firstFrameMs < b.firstFrameMs; });
        startUp = sorted[sorted.size() / 2];
        startUp.peakKb = starts[0].peakKb;
    }
    auto startsText = [&starts] {
        std::string text;
        for (const StartUpResult& r : starts) text += (text.empty() ? "" : ", ") + std::to_string(std::lround(r.firstFrameMs));
        return text;
    };
    if (only == "startup") {
        std::printf("first frame after %.0f ms (median; starts: %s), window after %.0f ms, peak %ld KiB\n",
                    startUp.firstFrameMs, startsText().c_str(), startUp.windowMs, startUp.peakKb);
        return 0;
    }

    const std::string folder = CopyGameFolder(dist, "screens");
    fs::create_directories(fs::path(folder) / "Levels");
    // A busy level made by hand (the shipped ones hold at most a handful of
    // flames), and the worst case: a flame on every tile the pieces leave.
    WriteLevelSet(fs::path(folder) / "Levels" / "Busy.niv", BusyLevel(40));
    WriteLevelSet(fs::path(folder) / "Levels" / "Full.niv", BusyLevel(159));
    // The same board without a flame: what the flames cost is the difference.
    // (A board without flames is solved at once: the bench marks that screen
    // finished, which keeps it on the board, and draws it anyway.)
    WriteLevelSet(fs::path(folder) / "Levels" / "Empty.niv", BusyLevel(0));
    if (chdir(folder.c_str()) != 0) return 1;

    const auto windowStart = Clock::now();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("Calbra bench");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    const auto startUpStart = Clock::now();
    StartUp();
    const double startUpMs = Ms(Clock::now() - startUpStart), windowMs = Ms(startUpStart - windowStart);
    OnReshape(kWidth, kHeight);
    for (int i = 0; i < 5; ++i) glutMainLoopEvent();
    // The bench builds its screens itself; the intro StartUp made goes.
    delete currentStage;
    currentStage = nullptr;

    std::vector<Row> rows;
    {
        Row row{"empty frame (clear, swap)", {}};
        auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        const double cpuStart = ProcessCpuMs();
        while (Clock::now() < end)
            row.frames.push_back(Frame([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }));
        row.cpuMs = ProcessCpuMs() - cpuStart;
        rows.push_back(row);
    }
    if (wanted("intro")) {
        // The intro on the real clock from its start, its frames sorted by phase.
        auto* intro = new cIntro(audioDevice, settings->GetSoundVolume());
        const char* names[5] = {"intro 0: black pause", "intro 1: picture fades in", "intro 2: picture fades out",
                                "intro 3: title fades in, effects", "intro 4: title at rest"};
        std::vector<Row> phases;
        for (const char* n : names) phases.push_back(Row{n, {}});
        auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(14.1 + seconds));
        while (Clock::now() < end) {
            int phase = intro->phase;
            const double cpuStart = ProcessCpuMs();
            double ms = Frame([&] { intro->Draw(); });
            Row& row = phases[std::clamp(phase, 0, 4)];
            row.frames.push_back(ms);
            row.cpuMs += ProcessCpuMs() - cpuStart;
        }
        delete intro;
        rows.insert(rows.end(), phases.begin(), phases.end());
    }
    if (wanted("menu")) {
        auto* menu = new cMenu(audioDevice, settings->GetSoundVolume());
        rows.push_back(Measure("menu, turning", seconds, menu, [menu] {
            if (menu->turnDirection == 0) menu->SpecialKey(GLUT_KEY_RIGHT, 0, 0);
        }));
        delete menu;
    }
    if (wanted("choice")) {
        auto* choice = new cGameChoice(audioDevice, settings->GetSoundVolume());
        rows.push_back(Measure("level-set choice", seconds, choice));
        rows.push_back(Measure("level-set choice, stepping", seconds, choice, [choice] {
            if (choice->stepDirection == 0) choice->SpecialKey(GLUT_KEY_RIGHT, 0, 0);
        }));
        delete choice;
    }
    if (wanted("options")) {
        auto* options = new cOptions(audioDevice, settings, music, settings->GetSoundVolume());
        rows.push_back(Measure("options", seconds, options));
        delete options;
    }
    if (wanted("help")) {
        auto* help = new cHelp(audioDevice, settings->GetSoundVolume());
        rows.push_back(Measure("help", seconds, help));
        delete help;
    }
    if (wanted("congratulations")) {
        auto* congratulations = new cCongratulations(audioDevice, settings->GetSoundVolume());
        rows.push_back(Measure("congratulations, bursts", seconds, congratulations));
        delete congratulations;
    }
    if (wanted("playing")) {
        for (const char* set : {"Empty", "Busy", "Full"}) {
            auto* game = new cGame(set, 0, audioDevice, settings->GetSoundVolume());
            int flames = 0;
            for (char tile : game->model.board) flames += tile == 'F';
            bool right = true;
            const std::string name = flames == 0 ? std::string("playing, no flames")
                                    : std::string(set) == "Full"
                                        ? "playing, a flame on every free tile (" + std::to_string(flames) + ")"
                                        : "playing, " + std::to_string(flames) + " flames";
            rows.push_back(Measure(name + ", ball rolling", seconds, game,
                                   [game, &right] {
                                       if (!game->moving) {
                                           game->SpecialKey(right ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT, 0, 0);
                                           right = !right;
                                       }
                                   }));
            delete game;
        }
        // The slowest shipped level (the most flames and walls of the shipped
        // sets), played as a player does: the ball rolling, the camera
        // following it, in the default camera and the one from straight above.
        for (const int camera : {1, 7}) {
            auto* game = new cGame(kSlowestShippedSet, kSlowestShippedLevel, audioDevice, settings->GetSoundVolume());
            if (game->finished) {
                delete game;
                break;
            }
            game->Keyboard(static_cast<unsigned char>('0' + camera), 0, 0);
            int direction = 0;
            const std::string name = std::string("playing, ") + kSlowestShippedName + ", camera " + std::to_string(camera);
            rows.push_back(Measure(name, seconds, game, [game, &direction] {
                // Round and round: the ball slides until the next wall, then turns.
                static const int keys[4] = {GLUT_KEY_RIGHT, GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_UP};
                if (!game->moving) {
                    game->SpecialKey(keys[direction], 0, 0);
                    direction = (direction + 1) % 4;
                }
            }));
            delete game;
        }
    }
    if (wanted("parts")) {
        // A stage that draws one piece of a screen, set up as the screen sets it.
        struct cPart : cStage {
            std::function<void()> draw;
            cPart(std::function<void()> d) : cStage(audioDevice, 1.0f), draw(std::move(d)) {}
            void Draw() override { draw(); }
            void Keyboard(unsigned char, int, int) override {}
            void SpecialKey(int, int, int) override {}
        };
        {
            cBackdrop background;
            cPart part([&] {
                glClear(GL_DEPTH_BUFFER_BIT);
                LookAtOrigin(kFrontCameraDistance);
                glColor4f(1, 1, 1, 1);
                background.Draw();
            });
            rows.push_back(Measure("part: foam background alone", seconds, &part));
            // The same with the polygon smoothing that start-up turns on
            // switched off: what the smoothing costs the renderer.
            glDisable(GL_POLYGON_SMOOTH);
            rows.push_back(Measure("part: foam background, no smoothing", seconds, &part));
            glEnable(GL_POLYGON_SMOOTH);
        }
        {
            cParticleManager effects(1000);
            effects.Load("Ini/Menu.ini");
            cParticleSystem* explosion = effects.Find("Explosion");
            effects.StartAll(-1);
            cPart part([&] {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                LookAtOrigin(kFrontCameraDistance);
                if (explosion && !explosion->IsActive()) explosion->Start(-1);
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
                effects.UpdateAndDrawAll(true);
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            });
            rows.push_back(Measure("part: menu explosions alone", seconds, &part));
        }
        {
            cFont font;
            font.Load("textures/Font.jpg", true);
            const char* lines[6] = {"Music volume", "Sound volume", "Reset the levels", "Back to main menu",
                                    "0 1 2 3 4 5 6 7 8 9 10", "0 1 2 3 4 5 6 7 8 9 10"};
            cPart part([&] {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                LookAtOrigin(kFrontCameraDistance);
                glDepthMask(GL_FALSE);
                glEnable(GL_BLEND);
                for (int i = 0; i < 6; ++i) {
                    glPushMatrix();
                    glTranslatef(0.0f, 1.5f - i * 0.5f, 0.0f);
                    glScalef(0.25f, 0.25f, 0.25f);
                    glColor4f(1, 1, 1, 1);
                    font.Print(lines[i], i < 4 ? 0 : 1, true);
                    glPopMatrix();
                }
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            });
            rows.push_back(Measure("part: six lines of text alone", seconds, &part));
        }
    }
    const long ownPeakKb = VmHwmKb(getpid());
    const double loadAfter = LoadAverage();

    const double floorMs = Mean(rows[0].frames);
    std::printf("\nFrames at %d x %d, %s, %.1f s a screen (load average %.1f before, %.1f after)\n\n", kWidth,
                kHeight, reinterpret_cast<const char*>(glGetString(GL_RENDERER)), seconds, loadBefore, loadAfter);
    std::printf("%-36s %7s %8s %10s %9s %9s %9s %9s  %s\n", "screen", "frames", "fps", "ms/frame", "p95 ms", "p99 ms",
                "cpu ms", "x empty", "target (60 fps, 4 x empty)");
    for (const Row& row : rows) {
        const double mean = Mean(row.frames);
        const double fps = mean > 0 ? 1000.0 / mean : 0;
        const bool isFloor = &row == &rows[0];
        const bool ok = fps >= 60.0 && (isFloor || mean <= 4.0 * floorMs);
        const double cpuPerFrame = row.frames.empty() ? 0 : row.cpuMs / static_cast<double>(row.frames.size());
        std::printf("%-36s %7zu %8.1f %10.2f %9.2f %9.2f %9.2f %9.2f  %s\n", row.screen.c_str(), row.frames.size(),
                    fps, mean, Percentile(row.frames, 0.95), Percentile(row.frames, 0.99), cpuPerFrame,
                    floorMs > 0 ? mean / floorMs : 0, ok ? "met" : "MISSED");
    }
    if (wanted("startup")) {
        std::printf("\nStart-up of calbra-game (1024 x 768 window), median of five starts: window mapped after %.0f"
                    " ms, first frame after %.0f ms (target 300 ms): %s\n  first frame of each start: %s ms\n",
                    startUp.windowMs, startUp.firstFrameMs,
                    startUp.firstFrameMs >= 0 && startUp.firstFrameMs < 300 ? "met" : "MISSED", startsText().c_str());
        std::printf("Peak memory (VmHWM) of calbra-game after 2 s of its intro (first start): %ld KiB\n", startUp.peakKb);
    }
    if (only.empty()) {
        std::printf("In this process: glutInit and the window %.0f ms; StartUp (audio device, settings, switch sound,"
                    " the intro with its font, the intro music) %.0f ms\n",
                    windowMs, startUpMs);
    }
    std::printf("Peak memory (VmHWM) of this program, the game's screens all built in turn: %ld KiB\n", ownPeakKb);

    if (chdir("/") == 0) fs::remove_all(fs::path(folder).parent_path());
    return 0;
}
