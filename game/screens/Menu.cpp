// SPDX-License-Identifier: GPL-3.0-or-later
#include "Menu.h"

#include <GL/freeglut.h>

#include "Clock.h"
#include "Keys.h"
#include "ParticleManager.h"
#include "Random.h"
#include "Texture.h"
#include "Translate.h"
#include "View.h"

namespace {
constexpr std::uint32_t kTurnLength = 1000; // ms per quarter turn
const char* const kFaceFiles[4] = {"textures/Partie.jpg", "textures/Options.jpg", "textures/Aide.jpg",
                                   "textures/Quitter.jpg"};
const float kBurstX[3] = {0.9f, 0.0f, -0.9f};
// The still part's key during a turn (the bare picture); at rest the key is
// the entry in front.
constexpr std::uint64_t kTurningStill = 4;
} // namespace

cMenu::cMenu(RefPtr<AudioDevice> device, float soundVolume) : cStage(std::move(device), soundVolume)
{
    OpenSoundEffect(this->device, "./Wavs/cloak.wav", soundVolume, cloakSound);
    OpenSoundEffect(this->device, "./Wavs/pop.wav", soundVolume, escapeSound);
    for (int k = 0; k < 4; ++k)
        faceTextures[k].Reset(LoadTexture(LocalPicture(kFaceFiles[k]).c_str(), true, false));
    particles->Load("Ini/Menu.ini");
    turnStart = 0;
    turnDirection = 0;
    choice = static_cast<std::uint8_t>(MenuChoice::Play);

    // Face k lies where +z goes when turned by k quarter turns about +y:
    // entry 0 in front, 1 on the right, 2 at the back, 3 on the left. Each
    // face is 2 x 1, its centre 0.15 below the prism's; the whole prism
    // leans by 15 degrees so that its top shows.
    prismList.Generate();
    glNewList(prismList.Name(), GL_COMPILE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glRotatef(15.0f, 1.0f, 0.0f, 0.8f);
    for (int k = 0; k < 4; ++k) {
        faceTextures[k].Bind();
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(-1.0f, -0.65f, 1.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(1.0f, -0.65f, 1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(1.0f, 0.35f, 1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(-1.0f, 0.35f, 1.0f);
        glEnd();
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    }
    glEndList();

    explosion = particles->Find("Explosion");
    particles->StartAll(-1);
}

float cMenu::TurnAngle(std::uint32_t now)
{
    float t = 0.0f;
    if (turnDirection != 0) {
        // Unsigned difference: right across the clock's wrap too.
        const std::uint32_t elapsed = now - turnStart;
        if (elapsed > kTurnLength) {
            choice = static_cast<std::uint8_t>((choice + (turnDirection > 0 ? 1 : 3)) % 4);
            turnDirection = 0;
            turnStart = 0;
        } else {
            t = static_cast<float>(elapsed) / static_cast<float>(kTurnLength);
        }
    }
    return -90.0f * (static_cast<float>(choice) + (turnDirection < 0 ? -t : t));
}

void cMenu::Draw()
{
    // At rest the prism stands still: it is kept with the picture, one copy
    // per entry in front; during a turn it is drawn over the bare picture.
    const float angle = TurnAngle(timeGetTime());
    const std::uint64_t still = turnDirection != 0 ? kTurningStill : choice;
    const bool resting = turnDirection == 0;
    if (resting) {
        if (background.StartFrame(still)) {
            // The copy holds the prism's colours but the picture's depth:
            // the prism's own depth goes back in, so that the explosions
            // behind it stay hidden as before. Depth alone costs the
            // renderer little.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_TEXTURE_2D);
            DrawPrism(angle);
            glEnable(GL_TEXTURE_2D);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else {
            DrawPrism(angle);
            background.KeepStill();
        }
    } else if (background.StartFrameInFront(still)) {
        // The turning prism, opaque and well in front of the picture, goes
        // first; the picture then fills only what it leaves bare.
        DrawPrism(angle);
        background.DrawBehind();
    } else {
        background.KeepStill();
        DrawPrism(angle);
    }

    if (explosion && !explosion->IsActive()) {
        explosion->pos.x = kBurstX[RandomBelow(3)];
        explosion->Start(-1);
    }

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    particles->UpdateAndDrawAll(true);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cMenu::DrawPrism(float angle) const
{
    glPushMatrix();
    glTranslatef(0.0f, 0.2f, 0.0f);
    glRotatef(angle, 0.0f, 1.0f, 0.0f);
    glDisable(GL_CULL_FACE);
    prismList.Call();
    glEnable(GL_CULL_FACE);
    glPopMatrix();
}

void cMenu::Keyboard(unsigned char key, int, int)
{
    if (key == keys::Enter || key == keys::Space) {
        if (turnDirection == 0)
            finished = true;
    } else if (key == keys::Escape) {
        if (turnDirection != 0 || Choice() != MenuChoice::Quit) {
            PlaySound(escapeSound, false);
            turnDirection = 0;
            turnStart = 0;
            choice = static_cast<std::uint8_t>(MenuChoice::Quit);
        }
    }
}

void cMenu::SpecialKey(int key, int, int)
{
    if (turnDirection != 0 || (key != GLUT_KEY_RIGHT && key != GLUT_KEY_LEFT))
        return;
    turnStart = timeGetTime();
    turnDirection = key == GLUT_KEY_RIGHT ? 1 : -1;
    PlaySound(cloakSound, false);
}

cMenu::~cMenu()
{
    escapeSound = nullptr;
    cloakSound = nullptr;
}

// A click on the prism's front face chooses it; on either side of it, the
// prism turns that way (the face on that side comes to the front). The face
// stands 1 unit in front of the prism's axis, 2 wide.
void cMenu::Mouse(const cClick& click)
{
    if (click.button == cClick::Button::WheelUp || click.button == cClick::Button::WheelDown) {
        SpecialKey(click.button == cClick::Button::WheelUp ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT, 0, 0);
        return;
    }
    double x = 0, y = 0;
    if (click.button != cClick::Button::Left ||
        !FrontPoint(click.x, click.y, click.width, click.height, kFrontCameraDistance, 1.0, x, y))
        return;
    if (y < -0.9 || y > 1.0 || x < -2.2 || x > 2.2)
        return;
    if (x < -0.6)
        SpecialKey(GLUT_KEY_LEFT, 0, 0);
    else if (x > 0.6)
        SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    else
        Keyboard(keys::Enter, 0, 0);
}
