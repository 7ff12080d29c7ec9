// SPDX-License-Identifier: GPL-3.0-or-later
#include "Intro.h"

#include <GL/glu.h>

#include "Backdrop.h"
#include "Clock.h"
#include "Font.h"
#include "Keys.h"
#include "ParticleManager.h"
#include "Texture.h"
#include "Translate.h"

namespace {
constexpr std::uint32_t kPauseLength = 500;   // phase 0
constexpr std::uint32_t kFadeInLength = 3500; // phase 1
constexpr std::uint32_t kFadeOutLength = 1500; // phase 2
constexpr std::uint32_t kTitleLength = 3600;  // phase 3
constexpr double kCameraDistance = 3.0;
// The prompt turns by 0.05 degree per millisecond: one turn in 7200 ms.
constexpr std::uint32_t kPromptTurn = 7200;
const char* const kPictureFiles[3] = {"textures/Quorin.jpg", "textures/Presente.jpg", "textures/Calbra.jpg"};
} // namespace

cIntro::cIntro(RefPtr<AudioDevice> device, float soundVolume) : cStage(std::move(device), soundVolume)
{
    OpenSoundEffect(this->device, "./Wavs/44mag.wav", soundVolume, magSound);
    // The first frame shows only "Version 1.1" on black: the three pictures,
    // which the pause leaves unseen for half a second and whose loading takes
    // tens of milliseconds, are loaded by the next frame (LoadPictures), so
    // that the game's window shows something sooner after its start. The
    // effect definitions cost a few milliseconds and are read here.
    font->Load("textures/Font.jpg", true);
    particles->Load("Ini/Intro.ini");
    message = Tr("Press space key");
    showMessage = false;
    alpha = 0.0f;
    pictureIndex = 0;
    phase = 0;
    phaseStart = timeGetTime();
}

void cIntro::LoadPictures()
{
    for (int i = 0; i < 3; ++i)
        pictures[i].Reset(LoadTexture(LocalPicture(kPictureFiles[i]).c_str(), false, false));
    for (int i = 0; i < 3; ++i)
        pictureLists[i].Reset(MakeQuadList(pictures[i].Gl(), 2.0f, 1.0f));
    picturesLoaded = true;
}

void cIntro::StartEffect(const char* name)
{
    if (cParticleSystem* effect = particles->Find(name))
        effect->Start(-1);
}

std::uint32_t cIntro::Advance(std::uint32_t now)
{
    std::uint32_t elapsed = now - phaseStart;
    switch (phase) {
    case 0:
        if (elapsed > kPauseLength) {
            PlaySound(magSound, false);
            StartEffect("Intro");
            pictureIndex = 0;
            phase = 1;
            phaseStart += kPauseLength;
            elapsed -= kPauseLength;
        }
        break;
    case 1:
        if (elapsed > kFadeInLength) {
            phase = 2;
            phaseStart += kFadeInLength;
            elapsed -= kFadeInLength;
        } else {
            alpha = static_cast<float>(elapsed) / static_cast<float>(kFadeInLength);
        }
        break;
    case 2:
        if (elapsed > kFadeOutLength) {
            if (pictureIndex == 0) {
                phase = 1;
                PlaySound(magSound, false);
                StartEffect("Intro");
            } else {
                phase = 3;
                StartEffect("Intro2");
                StartEffect("Intro3");
                showMessage = true;
            }
            ++pictureIndex;
            phaseStart += kFadeOutLength;
            elapsed -= kFadeOutLength;
        } else {
            alpha = 1.0f - static_cast<float>(elapsed) / static_cast<float>(kFadeOutLength);
        }
        break;
    case 3:
        // phaseStart stays: in phase 4 the time counts from the start of phase 3.
        if (elapsed > kTitleLength) {
            alpha = 1.0f;
            phase = 4;
        } else {
            alpha = static_cast<float>(elapsed) / static_cast<float>(kTitleLength);
        }
        break;
    default:
        break;
    }
    return elapsed;
}

void cIntro::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LookAtOrigin(kCameraDistance);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    // The pictures come in at the second frame, or at the first
    // when the pause is already over (a late first frame needs them now).
    const std::uint32_t now = timeGetTime();
    if (!picturesLoaded && (drawnBefore || now - phaseStart > kPauseLength))
        LoadPictures();
    drawnBefore = true;

    const std::uint32_t elapsed = Advance(now);

    // Before the pictures come in the pause is on, with the picture at
    // opacity 0, which adds nothing to the black.
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    if (picturesLoaded) {
        // The picture is the first thing on the cleared window, in front of
        // the cleared depth: the depth test would pass everywhere, and at
        // full opacity the added picture on black is the picture itself.
        // Drawn without the test (and then without the blending), it gives
        // the same pixels for less of the renderer's work.
        glDisable(GL_DEPTH_TEST);
        if (alpha >= 1.0f)
            glDisable(GL_BLEND);
        pictureLists[pictureIndex].Call();
        glEnable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }

    if (showMessage) {
        glPushMatrix();
        glTranslatef(0.0f, -0.8f, 0.0f);
        // The same angle as 0.05 x elapsed, taken within one turn so that it
        // stays exact however long the intro waits.
        glRotatef(0.05f * static_cast<float>(elapsed % kPromptTurn), 0.0f, 1.0f, 0.0f);
        glScalef(0.15f, 0.15f, 0.15f);
        glColor4f(1.0f, 0.4f, 0.6f, 1.0f);
        glDisable(GL_CULL_FACE);
        font->Print(message, 1, true);
        glEnable(GL_CULL_FACE);
        glPopMatrix();
    }

    glPushMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(1.4f, -1.2f, 0.0f);
    glScalef(0.07f, 0.07f, 0.07f);
    font->Print("Version 1.1", 0, true);
    glPopMatrix();

    particles->UpdateAndDrawAll(true);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cIntro::Keyboard(unsigned char key, int, int)
{
    if (key == keys::Enter || key == keys::Escape || key == keys::Space)
        finished = true;
}

void cIntro::SpecialKey(int, int, int) {}

cIntro::~cIntro()
{
    magSound = nullptr;
}

// A left click continues, as Enter does.
void cIntro::Mouse(const cClick& click)
{
    if (click.button == cClick::Button::Left)
        Keyboard(keys::Enter, 0, 0);
}
