// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the playing screen by itself, in the real shell, for looking at it
// and timing it. Run from a game folder (the working folder holds Ini,
// Levels, textures, Wavs, Music):
//
//   play_harness SET [LEVEL] [--size WxH] [--fps SECONDS] [--frames N] [--camera DIGIT]
//
// The shell starts as the game does (OpenGL state, callbacks, audio), then
// the playing screen of SET at LEVEL takes the intro's place; from there the
// keys and screen switches are the game's own. --fps prints the frame rate of
// every SECONDS of play on standard output; --frames N draws N frames, prints
// the wall-clock and processor time they took and ends (the processor time
// counts the renderer's threads too, so it tells the cost of a frame on a
// busy machine); --camera presses that digit key first.
//
// --still N FILE draws N frames on a frozen clock, 16 ms apart, with the
// ball rolling to and fro as in the frame bench, saves the last one as a
// binary PPM picture in FILE and prints the processor time the N frames
// took. The same N gives the same picture on every run, so two builds of the
// screen can be compared pixel for pixel. --particles draws the flames and
// the smoke particle by particle at every tile (the way without impostors),
// so the two ways can be compared too.
#include <GL/freeglut.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Clock.h"
#include "Game.h"
#include "Random.h"
#include "Shell.h"

namespace {

double fpsPeriod = 0.0;
std::uint32_t periodStart = 0;
int frames = 0;
int frameLimit = 0;
std::uint32_t runStart = 0;
std::clock_t cpuStart = 0;

void CountingDisplay()
{
    OnDisplay();
    ++frames;
    const std::uint32_t now = timeGetTime();
    if (frameLimit > 0) {
        if (frames == frameLimit) {
            const double wall = static_cast<double>(now - runStart);
            const double cpu = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            std::printf("%d frames: %.0f ms wall (%.1f fps), %.0f ms processor (%.2f ms a frame)\n", frames, wall,
                        frames * 1000.0 / wall, cpu, cpu / frames);
            std::fflush(stdout);
            delete currentStage;
            currentStage = nullptr;
            std::exit(0);
        }
        return;
    }
    if (now - periodStart >= fpsPeriod * 1000.0) {
        std::printf("%.1f fps\n", frames * 1000.0 / static_cast<double>(now - periodStart));
        std::fflush(stdout);
        frames = 0;
        periodStart = now;
    }
}

// Frames of the still mode; returns the exit status.
int StillFrames(cGame& game, int count, const char* file, int width, int height)
{
    bool right = true;
    const std::clock_t start = std::clock();
    for (int i = 0; i < count; ++i) {
        if (!game.moving) {
            game.SpecialKey(right ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT, 0, 0);
            right = !right;
        }
        ClockAdvance(16);
        game.Draw();
        if (i + 1 < count)
            glutSwapBuffers();
    }
    glFinish();
    const double cpu = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("%d still frames: %.0f ms processor (%.2f ms a frame)\n", count, cpu, cpu / count);
    std::string pixels(static_cast<std::size_t>(width) * height * 3, '\0');
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::FILE* out = std::fopen(file, "wb");
    if (!out)
        return 1;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; --y)
        std::fwrite(pixels.data() + static_cast<std::size_t>(y) * width * 3, 1, static_cast<std::size_t>(width) * 3, out);
    return std::fclose(out) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SET [LEVEL] [--size WxH] [--fps SECONDS] [--frames N] [--camera DIGIT] [--still N FILE] [--particles]\n", argv[0]);
        return 2;
    }
    std::string set = argv[1];
    int level = 0;
    int width = 1024, height = 768;
    int camera = 0;
    int still = 0;
    bool particlesOnly = false;
    const char* stillFile = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--fps") && i + 1 < argc)
            fpsPeriod = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frameLimit = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--still") && i + 2 < argc)
            still = std::atoi(argv[++i]), stillFile = argv[++i];
        else if (!std::strcmp(argv[i], "--particles"))
            particlesOnly = true;
        else if (!std::strcmp(argv[i], "--camera") && i + 1 < argc)
            camera = std::atoi(argv[++i]);
        else
            level = std::atoi(argv[i]);
    }

    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Calbra");
    if (still > 0)
        ClockFreeze(1000000);
    StartUp();

    delete currentStage;
    music = nullptr;
    if (still > 0)
        SRand(1);
    auto* game = new cGame(set, level, audioDevice, settings->GetSoundVolume());
    currentStage = game;
    if (particlesOnly)
        game->fireImpostors = false;
    if (camera)
        currentStage->Keyboard(static_cast<unsigned char>('0' + camera), 0, 0);
    if (still > 0) {
        for (int i = 0; i < 5; ++i)
            glutMainLoopEvent();
        // A level past the end of the set ends the game at once, and the
        // shell has put the next screen in its place.
        if (currentStage != game) {
            std::fprintf(stderr, "%s: no level %d in %s (the first is 0)\n", argv[0], level, set.c_str());
            return 1;
        }
        const int status = StillFrames(*game, still, stillFile, width, height);
        delete game;
        currentStage = nullptr;
        return status;
    }
    if (fpsPeriod > 0.0 || frameLimit > 0) {
        periodStart = runStart = timeGetTime();
        cpuStart = std::clock();
        glutDisplayFunc(CountingDisplay);
        glutIdleFunc(CountingDisplay);
    }
    glutMainLoop();
    return 0;
}
