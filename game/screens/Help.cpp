// SPDX-License-Identifier: GPL-3.0-or-later
#include "Help.h"

#include <cmath>

#include "Clock.h"
#include "Keys.h"
#include "Texture.h"
#include "Translate.h"

namespace {
constexpr float kTwoPi = 6.283185307f;
constexpr float kStepRatio = 1.0f / 90.0f;
// Steps of the wave per millisecond: 90 x 0.0001, nine steps per second.
constexpr double kStepsPerMs = 90.0 * 0.0001;
constexpr float kCell = 1.0f / 89.0f;
} // namespace

cHelp::cHelp(RefPtr<AudioDevice> device, float soundVolume) : cStage(std::move(device), soundVolume)
{
    pageTexture.Reset(LoadTexture(LocalPicture("textures/Texte.jpg").c_str(), false, false));
    phase = 0.0f;
    for (int k = 0; k < kWaveSteps; ++k)
        waveTable[k] = 0.1f * std::sin(kTwoPi * static_cast<float>(k + 1) * kStepRatio);
    lastTime = timeGetTime();
}

void cHelp::AdvanceWave(std::uint32_t now)
{
    const std::uint32_t dt = now - lastTime;
    // fmod is the repeated subtraction of 90 done at once, so a pause of any
    // length costs nothing and leaves the phase below 90.
    double next = std::fmod(static_cast<double>(phase) + static_cast<double>(dt) * kStepsPerMs, 90.0);
    phase = static_cast<float>(next);
    if (phase >= 90.0f) // a value just under 90 rounded up to the float 90
        phase = 0.0f;
    lastTime = now;
}

void cHelp::Draw()
{
    AdvanceWave(timeGetTime());

    // The sheet changes only when the wave reaches its next step, nine times
    // a second: in between, the frames are the picture with the same sheet,
    // which the background keeps and puts back whole.
    const int i0 = static_cast<int>(phase);
    if (background.StartFrame(static_cast<std::uint64_t>(i0)))
        return;
    DrawSheet(i0);
    background.KeepStill();
}

void cHelp::DrawSheet(int i0) const
{
    // The unit sheet from (0, 0) to (1, 1), 1.2 units in front of the
    // camera, its top edge leaning away.
    glTranslatef(0.0f, 0.0f, 3.175f);
    glRotatef(-20.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(-0.5f, -0.5f, 0.0f);

    // Column c has the height waveTable[(i0 + c) mod 90] on its left edge and
    // the next step's on its right: the sheet bends across x only. So each
    // column of the 89 x 89 grid is flat, and its 89 cells make one quad with
    // the same corners, texture and shape: the column is sent as that quad,
    // which spares the renderer 88 triangle pairs per column for one picture.
    // The sheet is the last thing drawn and lies wholly in front of the
    // background, and its gentle wave never folds over itself as the camera
    // sees it, so the depth test would pass everywhere: it is left off, which
    // saves the renderer a depth read and write per pixel (and leaves the
    // picture's depth, which the background keeps with its copy).
    const float top = static_cast<float>(kGridCells) * kCell;
    glDisable(GL_DEPTH_TEST);
    pageTexture.Bind();
    glBegin(GL_QUADS);
    for (int c = 0; c < kGridCells; ++c) {
        const float x0 = static_cast<float>(c) * kCell;
        const float x1 = static_cast<float>(c + 1) * kCell;
        const float zl = waveTable[(i0 + c) % kWaveSteps];
        const float zr = waveTable[(i0 + c + 1) % kWaveSteps];
        glTexCoord2f(x0, 0.0f);
        glVertex3f(x0, 0.0f, zl);
        glTexCoord2f(x1, 0.0f);
        glVertex3f(x1, 0.0f, zr);
        glTexCoord2f(x1, top);
        glVertex3f(x1, top, zr);
        glTexCoord2f(x0, top);
        glVertex3f(x0, top, zl);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

void cHelp::Keyboard(unsigned char key, int, int)
{
    if (key == keys::Enter || key == keys::Escape || key == keys::Space)
        finished = true;
}

void cHelp::SpecialKey(int, int, int) {}

cHelp::~cHelp() = default;

// A click goes back, as Escape does.
void cHelp::Mouse(const cClick& click)
{
    if (click.button == cClick::Button::Left || click.button == cClick::Button::Right)
        Keyboard(keys::Escape, 0, 0);
}
