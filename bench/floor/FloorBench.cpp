// SPDX-License-Identifier: GPL-3.0-or-later
// bench-floor: the physical floor the playing screen stands on. Draws, frame
// after frame on a 1024 x 768 window, one of the game's floor pictures (with
// its mip-maps, as the game loads it) on a plane seen in perspective that
// covers the whole window, clears the depth and swaps, as the playing
// screen's frames do; nothing else. Prints frames per second, milliseconds a
// frame and the processor time a frame took in all the process's threads.
// The playing screen cannot draw its board for less than this, so its
// frames are measured against it.
//
// Other layers over the same floor show what the renderer pays for one more
// pass over the window (WHAT, after the seconds):
//   floor        the floor alone (the default)
//   picture      and a second picture added over it (a glow over the board)
//   colours      and a square of interpolated colours added over it
//   grid N       and those colours on a grid of N x N squares
//   flat         a plain colour over the window instead of the floor
//
// Usage: bench-floor [DIST_FOLDER] [SECONDS] [WHAT [N]]
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Texture.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
using Clock = std::chrono::steady_clock;

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A plane at y = 0 from x -12 to 12 and z -30 to 6, seen from (0, 5, 6)
// toward (0, 0, -4): its near edge lies below the window and its far edge
// above it, so the plane covers every pixel, the near pixels magnifying the
// picture and the far ones minifying it, as the board is seen.
void Floor(float repeat)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(-12, 0, 6);
    glTexCoord2f(repeat, 0), glVertex3f(12, 0, 6);
    glTexCoord2f(repeat, repeat * 1.5f), glVertex3f(12, 0, -30);
    glTexCoord2f(0, repeat * 1.5f), glVertex3f(-12, 0, -30);
    glEnd();
}

// count x count squares over the floor's window part, each corner coloured
// by its place: colours interpolated across the window, added.
void Colours(int count)
{
    glBegin(GL_QUADS);
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < count; ++i) {
            const auto at = [count](int a, int b) {
                const float u = static_cast<float>(a) / count, v = static_cast<float>(b) / count;
                glColor3f(0.3f * u, 0.2f * v, 0.0f);
                glVertex3f(-12 + 24 * u, 0.1f, 6 - 36 * v);
            };
            at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1);
        }
    glEnd();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dist = argc > 1 ? argv[1] : CALBRA_DIST_DIR;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    const std::string what = argc > 3 ? argv[3] : "floor";
    const int gridCount = argc > 4 ? std::atoi(argv[4]) : 64;
    if (chdir(dist.c_str()) != 0) {
        std::fprintf(stderr, "bench-floor: no folder %s\n", dist.c_str());
        return 1;
    }
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("Calbra floor bench");
    glutDisplayFunc([] {});
    const int floor = LoadTexture("textures/Floor0.jpg", true, false);
    const int glow = LoadTexture("textures/lightmap.jpg", true, true);
    if (floor < 0 || glow < 0) {
        std::fprintf(stderr, "bench-floor: the floor or glow picture is missing in %s/textures\n", dist.c_str());
        return 1;
    }
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(kWidth) / kHeight, 0.95, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 5, 6, 0, 0, -4, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    const auto frame = [&] {
        glClear(GL_DEPTH_BUFFER_BIT);
        if (what == "flat") {
            glDisable(GL_TEXTURE_2D);
            glColor3f(0.3f, 0.3f, 0.3f);
            Floor(1.0f);
            glEnable(GL_TEXTURE_2D);
        } else {
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(floor));
            Floor(6.0f);
        }
        if (what == "picture" || what == "colours" || what == "grid") {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDepthMask(GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            if (what == "picture") {
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(glow));
                Floor(1.0f);
            } else {
                glDisable(GL_TEXTURE_2D);
                Colours(what == "grid" ? gridCount : 1);
                glEnable(GL_TEXTURE_2D);
            }
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glutSwapBuffers();
        glutMainLoopEvent();
    };
    for (int i = 0; i < 5; ++i)
        frame();
    int frames = 0;
    const double cpuStart = ProcessCpuMs();
    const auto start = Clock::now(), end = start + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        frame();
        ++frames;
    }
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double cpu = ProcessCpuMs() - cpuStart;
    std::printf("%-36s %7d frames %8.1f fps %8.2f ms/frame %8.2f cpu ms\n",
                ("floor: " + what + (what == "grid" ? " " + std::to_string(gridCount) : "")).c_str(), frames,
                frames * 1000.0 / ms, ms / frames, cpu / frames);
    return 0;
}
