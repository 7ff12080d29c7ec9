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
#include <GL/freeglut.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Clock.h"
#include "Game.h"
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

} // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SET [LEVEL] [--size WxH] [--fps SECONDS] [--frames N] [--camera DIGIT]\n", argv[0]);
        return 2;
    }
    std::string set = argv[1];
    int level = 0;
    int width = 1024, height = 768;
    int camera = 0;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--fps") && i + 1 < argc)
            fpsPeriod = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frameLimit = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--camera") && i + 1 < argc)
            camera = std::atoi(argv[++i]);
        else
            level = std::atoi(argv[i]);
    }

    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Calbra");
    StartUp();

    delete currentStage;
    music = nullptr;
    currentStage = new cGame(set, level, audioDevice, settings->GetSoundVolume());
    if (camera)
        currentStage->Keyboard(static_cast<unsigned char>('0' + camera), 0, 0);
    if (fpsPeriod > 0.0 || frameLimit > 0) {
        periodStart = runStart = timeGetTime();
        cpuStart = std::clock();
        glutDisplayFunc(CountingDisplay);
        glutIdleFunc(CountingDisplay);
    }
    glutMainLoop();
    return 0;
}
