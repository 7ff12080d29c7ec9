// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the effects of one screen as that screen draws them (its camera, its
// places, its blending), on a frozen clock advanced 16 ms per frame, and
// saves the frames at the asked moments as PPM pictures, for tuning the
// effect definitions by eye. Run it from a game folder (build/dist):
//   particle_viewer <intro|menu|partie|options|game|congrats> <out prefix> <ms>...
// The screens' own pictures are drawn when present; otherwise plain quads
// stand in for them.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Clock.h"
#include "ParticleManager.h"
#include "Random.h"
#include "Texture.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Milliseconds of clock time per drawn frame; main adds the same step to its own frame time, so
// the two stay level.
constexpr std::uint32_t kFrame = 16;

// Writes the back buffer as a binary PPM. It has to run before glutSwapBuffers, because the back
// buffer's contents are undefined after a swap. When the file can't be opened, it returns without
// a message and the run goes on.
void SavePpm(const std::string& path)
{
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    // Rows are packed without padding, as the buffer size and the row offsets below assume. At 800
    // pixels a row is 2400 bytes, a multiple of 4 anyway, but another width could break without
    // this.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    // OpenGL returns the bottom row first and PPM wants the top row first, so rows are written
    // from 599 down to 0.
    for (int row = kHeight - 1; row >= 0; --row)
        std::fwrite(&pixels[row * kWidth * 3], 1, kWidth * 3, file);
    std::fclose(file);
}

// Replaces the modelview matrix with an eye on the z axis looking at the origin. With main's 45
// degree projection, the height visible at z = 0 is about 0.83 times z: some 2.5 units for z = 3.
void Camera(float z)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, z, 0, 0, 0, 0, 1, 0);
}

// A picture on a width x height quad, or a plain quad of the given grey.
void Picture(int texture, float width, float height, float grey)
{
    // Without a picture, the grey set here replaces the caller's colour and has alpha 1, so a fade
    // given through glColor4f acts only on a real picture. The picture branch relies on texturing
    // being on already, which is why the function always ends by enabling it.
    if (texture == -1) {
        glDisable(GL_TEXTURE_2D);
        glColor4f(grey, grey, grey * 1.2f, 1.0f);
    } else {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    }
    // Corners run counter-clockwise seen from +z. Culling is on, so the reverse order would make
    // the quad vanish.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-width / 2, -height / 2, 0);
    glTexCoord2f(1, 0);
    glVertex3f(width / 2, -height / 2, 0);
    glTexCoord2f(1, 1);
    glVertex3f(width / 2, height / 2, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-width / 2, height / 2, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// State of the one screen being shown. Build runs once, after the GL context exists and the clock
// is frozen; Draw then runs once per frame. The particle manager is freed by main, not here, and
// explosion is a pointer obtained from that manager, so it must not be deleted separately.
struct cViewer {
    std::string screen;
    cParticleManager* particles = nullptr;
    cParticleSystem* explosion = nullptr;
    int background = -1;
    int picture = -1;
    int lightmap = -1;
    std::uint32_t created = 0;
    // Number of intro starts already made, 0 to 3; it keeps each start from being repeated on
    // later frames.
    int introPhase = 0;
    // One flag per explosion place on the congrats screen. A flag is flipped before it is read, so
    // the first burst at place 1 sees 0 and the first at place 0 or 2 sees 1.
    unsigned short toggles[3] = {0, 1, 0};

    // Loads what the chosen screen needs. Draw tests the same screen names, so a new screen needs
    // a branch in both.
    void Build()
    {
        particles = new cParticleManager(1000);
        created = timeGetTime();
        if (screen == "intro") {
            particles->Load("Ini/Intro.ini");
            picture = LoadTexture("textures/Calbra.jpg", false, false);
        } else if (screen == "menu") {
            particles->Load("Ini/Menu.ini");
            background = LoadTexture("textures/Mousse.jpg", false, false);
            picture = LoadTexture("textures/Partie.jpg", true, false);
            explosion = particles->Find("Explosion");
            particles->StartAll(-1);
        } else if (screen == "partie") {
            particles->Load("Ini/Partie.ini");
            background = LoadTexture("textures/Mousse.jpg", false, false);
            explosion = particles->Find("Explosion");
            particles->StartAll(-1);
        } else if (screen == "options") {
            particles->Load("Ini/OptionsPS.ini");
            background = LoadTexture("textures/Mousse.jpg", false, false);
            // Only this system is started here; Draw reuses it for both scales.
            explosion = particles->Find("Option");
            if (explosion)
                explosion->Start(-1);
        } else if (screen == "game") {
            particles->Load("Ini/Game.ini");
            lightmap = LoadTexture("textures/lightmap.jpg", false, false);
            // The floor picture is drawn anew for each level; CALBRA_VIEW_FLOOR picks one (0 to 5).
            const char* floor = std::getenv("CALBRA_VIEW_FLOOR");
            // With CALBRA_VIEW_FLOOR=4 the name becomes textures/Floor4.jpg; when the variable is
            // unset, Floor2 is used.
            const std::string floorName = std::string("textures/Floor") + (floor ? floor : "2") + ".jpg";
            background = LoadTexture(floorName.c_str(), true, false);
            for (const char* name : {"Calbra", "Smoke"})
                if (cParticleSystem* e = particles->Find(name))
                    e->Start(-1);
        } else if (screen == "congrats") {
            particles->Load("Ini/Congratulations.ini");
            // \xe9 is the single Latin-1 byte for e acute, not its two-byte UTF-8 form. The escape
            // ends there because the following l is no hex digit.
            picture = LoadTexture("textures/F\xe9licitations.jpg", false, false);
            explosion = particles->Find("Explosion");
            particles->StartAll(-1);
        }
    }

    void Draw()
    {
        const std::uint32_t now = timeGetTime();
        if (screen == "intro") {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            Camera(3.0f);
            // Blended layers leave depth alone, so they don't hide one another.
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            const std::uint32_t t = now - created;
            const auto start = [&](const char* name) {
                if (cParticleSystem* e = particles->Find(name))
                    e->Start(-1);
            };
            // At most one step is taken per frame. With 16 ms frames the starts fall at t = 512,
            // 5504 and 10512, the first frames past each limit.
            if (introPhase == 0 && t >= 500) {
                start("Intro");
                introPhase = 1;
            } else if (introPhase == 1 && t >= 5500) {
                start("Intro");
                introPhase = 2;
            } else if (introPhase == 2 && t >= 10500) {
                start("Intro2");
                start("Intro3");
                introPhase = 3;
            }
            float alpha = 0.0f;
            if (t >= 500 && t < 10500) {
                const float inPhase = static_cast<float>((t - 500) % 5000);
                // Each 5000 ms cycle rises for 3500 ms and falls for 1500. At t = 2250 inPhase is
                // 1750, giving 0.5 on the way up; at t = 4750 it is 4250, giving 0.5 on the way
                // down.
                alpha = inPhase < 3500 ? inPhase / 3500.0f : 1.0f - (inPhase - 3500.0f) / 1500.0f;
            } else if (t >= 10500) {
                // The last fade only rises: 0.5 at t = 12300, then held at 1 from t = 14100.
                alpha = std::min(1.0f, static_cast<float>(t - 10500) / 3600.0f);
            }
            glColor4f(1, 1, 1, alpha);
            Picture(picture, 2.0f, 1.0f, 0.15f);
            particles->UpdateAndDrawAll(true);
            glDisable(GL_BLEND);
            // glClear obeys the depth mask, so writing must be on again before the next frame
            // clears depth.
            glDepthMask(GL_TRUE);
        } else if (screen == "menu" || screen == "partie" || screen == "options") {
            // Colour needs no clearing: the 7 x 7 backdrop lies 6.175 from the eye, where the view
            // is about 6.8 x 5.1, so it covers the window.
            glClear(GL_DEPTH_BUFFER_BIT);
            Camera(4.375f);
            glPushMatrix();
            glTranslatef(0, 0, -1.8f);
            glColor4f(1, 1, 1, 1);
            Picture(background, 7.0f, 7.0f, 0.25f);
            glPopMatrix();
            if (screen == "menu") {
                glPushMatrix();
                glTranslatef(0, 0.2f, 0);
                // Transforms apply to the quad in reverse order: it is first moved 1 unit forward,
                // then tilted, then raised, so it swings about a point behind itself.
                glRotatef(15, 1, 0, 0.8f);
                glTranslatef(0, -0.15f, 1.0f);
                glColor4f(1, 1, 1, 1);
                Picture(picture, 2.0f, 1.0f, 0.6f);
                glPopMatrix();
                if (explosion && !explosion->IsActive()) {
                    const float places[3] = {0.9f, 0.0f, -0.9f};
                    // For Rand() values 0 to 32767 the integer division yields 0, 1 or 2: 10922
                    // gives 0, 10923 gives 1. The place changes only between bursts, when the
                    // system is inactive.
                    explosion->pos.x = places[Rand() * 3 / 32768];
                    explosion->Start(-1);
                }
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
                particles->UpdateAndDrawAll(true);
            } else if (screen == "partie") {
                glEnable(GL_BLEND);
                glDisable(GL_TEXTURE_2D);
                // With the additive blending set in main, this panel brightens the backdrop by a
                // quarter of full white.
                glColor4f(1, 1, 1, 0.25f);
                glBegin(GL_QUADS);
                glVertex3f(-1.25f, -1.7f, 0);
                glVertex3f(1.25f, -1.7f, 0);
                glVertex3f(1.25f, 0.3f, 0);
                glVertex3f(-1.25f, 0.3f, 0);
                glEnd();
                glEnable(GL_TEXTURE_2D);
                if (explosion && !explosion->IsActive()) {
                    const int r = Rand() * 4 / 32768;
                    // The parity of r picks the side and its half picks the height: r = 1 gives
                    // (-1.5, 0.7), r = 2 gives (1.5, -1.0).
                    explosion->pos.x = (r % 2 == 0) ? 1.5f : -1.5f;
                    explosion->pos.y = (r < 2) ? 0.7f : -1.0f;
                    explosion->Start(-1);
                }
                // The panel above wrote its depth, so a depth test would cut off particles lying
                // behind it.
                glDisable(GL_DEPTH_TEST);
                particles->UpdateAndDrawAll(true);
                glEnable(GL_DEPTH_TEST);
            } else {
                glDepthMask(GL_FALSE);
                glEnable(GL_BLEND);
                // The two scales: music at 7 tenths (selected), sound at 3.
                for (int row = 4; row < 6; ++row) {
                    glPushMatrix();
                    glTranslatef(0, 5.2f - row, 0);
                    glPushMatrix();
                    const bool selected = row == 4;
                    if (selected)
                        glScalef(1.5f, 1.5f, 1.5f);
                    const float v = row == 4 ? 7.0f : 3.0f;
                    // Moves the effect onto the digit for v: 7 gives x = 0.514, which the selected
                    // row's scale turns into 0.771; 3 gives -0.574.
                    glTranslatef(v * 0.272f - 1.39f, -0.25f, 0);
                    if (explosion)
                        explosion->UpdateAndDraw(particles->pool, true);
                    glPopMatrix();
                    // Stand-in for the digits "0 1 2 ... 10": one mark per digit.
                    glScalef(selected ? 0.25f * 1.3f : 0.1667f * 1.3f, selected ? 0.25f * 1.3f : 0.1667f * 1.3f, 1);
                    glDisable(GL_TEXTURE_2D);
                    glColor4f(1, 1, 1, 1);
                    for (int d = 0; d <= 10; ++d) {
                        // Divides out the glScalef above so that each mark lands where the effect
                        // would for the same value. For d = 7 in the selected row x is about
                        // 2.372, and times 0.325 that is 0.771 again.
                        const float x = (d * 0.272f - 1.39f) / (selected ? 0.25f : 0.1667f) / 1.3f * (selected ? 1.5f : 1.0f);
                        glBegin(GL_QUADS);
                        glVertex3f(x - 0.2f, -0.4f, 0);
                        glVertex3f(x + 0.2f, -0.4f, 0);
                        glVertex3f(x + 0.2f, 0.4f, 0);
                        glVertex3f(x - 0.2f, 0.4f, 0);
                        glEnd();
                    }
                    glEnable(GL_TEXTURE_2D);
                    glPopMatrix();
                }
            }
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        } else if (screen == "game") {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            gluLookAt(8, 12, 18, 8, 0.5, 6, 0, 1, 0);
            // The floor as the playing screen lays it: the picture four times
            // across and three times along the board.
            glColor4f(1, 1, 1, 1);
            if (background != -1)
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(background));
            else
                glDisable(GL_TEXTURE_2D);
            // Wound to face upwards, towards the camera; one repeat of the picture covers 4 x 4
            // tiles.
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0);
            glVertex3f(16, 0, 0);
            glTexCoord2f(4, 0);
            glVertex3f(0, 0, 0);
            glTexCoord2f(4, 3);
            glVertex3f(0, 0, 12);
            glTexCoord2f(0, 3);
            glVertex3f(16, 0, 12);
            glEnd();
            glEnable(GL_TEXTURE_2D);
            // A wall block beside a flame, to judge heights.
            glDisable(GL_TEXTURE_2D);
            glColor4f(0.5f, 0.35f, 0.3f, 1);
            // Just the front and top faces of column 6, row 5, directly left of the flame at {7,
            // 5}.
            glBegin(GL_QUADS);
            glVertex3f(6, 0, 6);
            glVertex3f(7, 0, 6);
            glVertex3f(7, 0.5f, 6);
            glVertex3f(6, 0.5f, 6);
            glVertex3f(6, 0.5f, 6);
            glVertex3f(7, 0.5f, 6);
            glVertex3f(7, 0.5f, 5);
            glVertex3f(6, 0.5f, 5);
            glEnd();
            glEnable(GL_TEXTURE_2D);
            cParticleSystem* flame = particles->Find("Calbra");
            cParticleSystem* smoke = particles->Find("Smoke");
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            const int flames[][2] = {{3, 4}, {7, 5}, {8, 9}, {13, 2}, {12, 10}};
            const int smokes[][2] = {{5, 7}, {10, 4}, {2, 10}};
            // Smoke darkens: the result is the floor times (1 - smoke), so 0.5 under a smoke value
            // of 0.3 becomes 0.35. It is drawn before the flames, so it can't dim their added
            // light.
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
            bool first = true;
            for (const auto& tile : smokes) {
                glPushMatrix();
                glTranslatef(static_cast<float>(tile[0]), 0, static_cast<float>(tile[1]));
                if (smoke)
                    smoke->UpdateAndDraw(particles->pool, first);
                first = false;
                glPopMatrix();
            }
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            first = true;
            for (const auto& tile : flames) {
                glPushMatrix();
                glTranslatef(static_cast<float>(tile[0]), 0, static_cast<float>(tile[1]));
                // A new random green for each tile and frame makes the glow flicker between red
                // and yellow.
                glColor4f(1, RandomRange(0, 1), 0, 0.3f);
                // The glow is a 2 x 2 quad centred on its tile and reaches into neighbours;
                // untested, it also shows where the wall block would cover it.
                glDisable(GL_DEPTH_TEST);
                if (lightmap != -1)
                    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lightmap));
                glBegin(GL_QUADS);
                glTexCoord2f(1, 0);
                glVertex3f(1.5f, 0.1f, -0.5f);
                glTexCoord2f(0, 0);
                glVertex3f(-0.5f, 0.1f, -0.5f);
                glTexCoord2f(0, 1);
                glVertex3f(-0.5f, 0.1f, 1.5f);
                glTexCoord2f(1, 1);
                glVertex3f(1.5f, 0.1f, 1.5f);
                glEnd();
                glEnable(GL_DEPTH_TEST);
                if (flame)
                    flame->UpdateAndDraw(particles->pool, first);
                first = false;
                glPopMatrix();
            }
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        } else if (screen == "congrats") {
            glClear(GL_DEPTH_BUFFER_BIT);
            Camera(3.0f);
            glColor4f(1, 1, 1, 1);
            glPushMatrix();
            // 0.05 degrees per millisecond, clockwise: 0.8 degrees a frame, a full turn in 7.2
            // seconds.
            glRotatef(-0.05f * static_cast<float>(now), 0, 0, 1);
            Picture(picture, 1.0f, 0.5f, 0.7f);
            glPopMatrix();
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            if (explosion && !explosion->IsActive()) {
                const int r = Rand() * 3 / 32768;
                // Bursts at the same place alternate between darkening and adding light. The blend
                // function is chosen only when a burst starts, and this branch leaves it set for
                // the frames that follow.
                toggles[r] ^= 1;
                if (toggles[r] == 0)
                    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                const float places[3] = {0.9f, 0.0f, -0.9f};
                explosion->pos.x = places[r];
                explosion->Start(-1);
            }
            particles->UpdateAndDrawAll(true);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Comes before the argument count is checked because glutInit removes the options it
    // recognises from argv.
    glutInit(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <intro|menu|partie|options|game|congrats> <out prefix> <ms>...\n", argv[0]);
        return 2;
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("Calbra effects");

    glEnable(GL_POINT_SMOOTH);
    glPointSize(4.0f);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(2.0f);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    // Additive blending is the default that the intro, menu, partie and options branches count on;
    // they only switch blending on and off.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<float>(kWidth) / kHeight, 0.95, 1000.0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Must precede Build, which stores the creation time that the intro's schedule is measured
    // from.
    ClockFreeze(100000);
    cViewer viewer;
    viewer.screen = argv[1];
    viewer.Build();
    std::vector<std::uint32_t> shots;
    for (int i = 3; i < argc; ++i)
        shots.push_back(static_cast<std::uint32_t>(std::atoi(argv[i])));
    // The clock only moves forward, so the moments have to be met in rising order.
    std::sort(shots.begin(), shots.end());
    std::uint32_t t = 0;
    for (std::uint32_t shot : shots) {
        while (t <= shot) {
            viewer.Draw();
            // Saves the last frame not later than the asked moment: for 100 that is the frame at
            // 96, since 112 is past it. The file name still carries 100.
            if (t + kFrame > shot) {
                glFinish();
                SavePpm(std::string(argv[2]) + "-" + viewer.screen + "-" + std::to_string(shot) + ".ppm");
            }
            glutSwapBuffers();
            ClockAdvance(kFrame);
            t += kFrame;
        }
    }
    delete viewer.particles;
    return 0;
}
