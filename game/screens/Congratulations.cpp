// SPDX-License-Identifier: GPL-3.0-or-later
#include "Congratulations.h"

#include <cmath>

#include "Backdrop.h"
#include "Clock.h"
#include "Font.h"
#include "Keys.h"
#include "ParticleManager.h"
#include "Random.h"
#include "Texture.h"
#include "Translate.h"

namespace {
constexpr double kCameraDistance = 3.0;
// The picture turns by 0.05 degree per millisecond: one turn in 7200 ms.
constexpr std::uint32_t kPictureTurn = 7200;
const float kBurstX[3] = {0.9f, 0.0f, -0.9f};
// The one line telling how to go on, centred under the spinning picture.
constexpr const char* kContinueLine = N_("Press Enter or Escape to continue");
constexpr float kContinueY = -0.95f;   // below the picture's reach (0.56)
constexpr float kContinueSize = 0.07f; // glyph height, in the picture's units
// The é of "Félicitations" is the Latin-1 byte 0xE9; the file layer also
// finds the picture when the file system stores the name in UTF-8.
constexpr const char* kPictureFile = "textures/F\xE9licitations.jpg";
} // namespace

cCongratulations::cCongratulations(RefPtr<AudioDevice> device, float soundVolume)
    : cStage(std::move(device), soundVolume)
{
    OpenSoundEffect(this->device, "./Wavs/cannon.wav", soundVolume, cannonSound);
    pictureTexture.Reset(LoadTexture(LocalPicture(kPictureFile).c_str(), false, false));
    pictureList.Reset(MakeQuadList(pictureTexture.Gl(), 1.0f, 0.5f));
    particles->Load("Ini/Congratulations.ini");
    font->Load("textures/Font.jpg", true);
    blendToggles[0] = 0;
    blendToggles[1] = 1;
    blendToggles[2] = 0;
    explosion = particles->Find("Explosion");
    PlaySound(cannonSound, false);
    particles->StartAll(-1);
}

void cCongratulations::Draw()
{
    glClear(GL_DEPTH_BUFFER_BIT);
    RecoverOpeningView();
    LookAtOrigin(kCameraDistance);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // Clockwise as the player sees it, by 50 degrees per second; the angle
    // is taken within one turn so that it stays exact at any clock value.
    glPushMatrix();
    glRotatef(-0.05f * static_cast<float>(timeGetTime() % kPictureTurn), 0.0f, 0.0f, 1.0f);
    pictureList.Call();
    glPopMatrix();

    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    if (explosion && !explosion->IsActive()) {
        const int r = RandomBelow(3);
        blendToggles[r] ^= 1;
        if (blendToggles[r] == 0)
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR); // the burst darkens
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE); // the burst adds light
        explosion->pos.x = kBurstX[r];
        PlaySound(cannonSound, false);
        explosion->Start(-1);
    }

    particles->UpdateAndDrawAll(true);

    // The line is drawn over the bursts every frame, in its own blend, and
    // the bursts' blend function is given back for the next frame's bursts.
    GLint source = GL_SRC_ALPHA, destination = GL_ONE;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
    glPushMatrix();
    glTranslatef(0.0f, kContinueY, 0.0f);
    glScalef(kContinueSize, kContinueSize, kContinueSize);
    font->Print(Tr(kContinueLine), 1, true);
    glPopMatrix();
    glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cCongratulations::Keyboard(unsigned char key, int, int)
{
    if (key == keys::Escape || key == keys::Enter || key == keys::Space)
        finished = true;
}

void cCongratulations::RecoverOpeningView()
{
    const std::uint32_t now = timeGetTime();
    const std::uint32_t elapsed = now - lastTime;
    lastTime = now;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A window resized since: what it shows now is the view to come back to.
    const bool sameViewport = viewport[2] == openingSize[0] && viewport[3] == openingSize[1];
    if (!openingTaken || !sameViewport) {
        openingTaken = true;
        openingSize[0] = viewport[2];
        openingSize[1] = viewport[3];
        while (glGetError() != GL_NO_ERROR) {
        }
        if (viewport[2] > 0 && viewport[3] > 0) {
            openingView.GenerateClamped(GL_NEAREST);
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, viewport[0], viewport[1], viewport[2], viewport[3], 0);
            if (glGetError() != GL_NO_ERROR)
                openingView.Reset();
        }
        return;
    }
    if (!openingView.Valid() || elapsed == 0)
        return;
    // The share of the way back for this frame's time: frames of any length
    // recover at the same pace.
    const float share = 1.0f - std::exp2(-static_cast<float>(elapsed) / kRecoveryHalfLifeMs);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 1.0f, 1.0f, share);
    openingView.Bind();
    // Texel i on pixel i: the identity projection maps -1..1 onto the viewport.
    DrawOverViewport();
    glPopAttrib();
}

void cCongratulations::SpecialKey(int, int, int) {}

cCongratulations::~cCongratulations()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    cannonSound = nullptr;
}

// A click continues, as Escape does.
void cCongratulations::Mouse(const cClick& click)
{
    if (click.button == cClick::Button::Left)
        Keyboard(keys::Escape, 0, 0);
}
