#include "Game.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "Clock.h"
#include "Font.h"
#include "Keys.h"
#include "ParticleManager.h"
#include "ParticleSystem.h"
#include "Progress.h"
#include "SetFile.h"
#include "Settings.h"
#include "Texture.h"

// Keys, rules and level loading. The scene's lists and pictures are built in
// GameScene.cpp, and every frame is drawn in GameDrawing.cpp.


namespace {

// Instances of each burst, so that flames going out in quick succession each
// get their own.
constexpr int kBurstInstances = 6;

} // namespace

// ---------------------------------------------------------------------------
// Construction

cGame::cGame(const std::string& setName, int levelIndex, RefPtr<AudioDevice> device, float soundVolume)
    : cStage(std::move(device), soundVolume), levelIndex(levelIndex), setName(KeptSetName(setName))
{
    OpenSoundEffect(this->device, "./Wavs/ball.wav", soundVolume, ballSound);
    OpenSoundEffect(this->device, "./Wavs/cube.wav", soundVolume, crateSound);
    OpenSoundEffect(this->device, "./Wavs/Calbra.wav", soundVolume, flameSound);
    OpenSoundEffect(this->device, "./Wavs/change.wav", soundVolume, changeSound);
    OpenSoundEffect(this->device, "./Wavs/applaus.wav", soundVolume, applauseSound);

    font->Load("textures/Font.jpg", true);

    // A definition missing from the file leaves its effect out of the scene.
    particles->Load("Ini/Game.ini");
    flameEffect = particles->Find("Calbra");
    smokeEffect = particles->Find("Smoke");
    // Bursts where flames go out: several instances of each, the one the
    // file gave and copies loaded again from it. A burst missing from the
    // file is left out, like every other effect.
    for (auto [name, instances] : {std::pair{"Burst", &bursts}, std::pair{"BigBurst", &bigBursts}}) {
        cParticleSystem* loaded = particles->Find(name);
        if (!loaded)
            continue;
        instances->push_back(loaded);
        for (int i = 1; i < kBurstInstances; ++i) {
            particles->Load("Ini/Game.ini", name);
            instances->push_back(particles->effects);
        }
    }
    PrepareFireDrawing();

    smokeTexture.Reset(LoadTexture("textures/Smoke.jpg", true, false));
    lightmapTexture.Reset(LoadTexture("textures/lightmap.jpg", true, false));
    envTexture.Reset(LoadTexture("textures/Envroll.jpg", true, false));
    brickTexture.Reset(LoadTexture("textures/Brick.jpg", true, false));
    // The soft ring of the shock-wave picture marks the active piece.
    markerTexture.Reset(LoadTexture("textures/Ring.jpg", true, false));
    BuildBackdrop();
    BuildGlowList();

    // The ball's sphere carries texture coordinates; its reflection takes
    // them from sphere mapping, switched on only inside the ball's list.
    quadric = gluNewQuadric();
    gluQuadricTexture(quadric, GL_TRUE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);

    for (int i = 0; i < 16; ++i)
        ballMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    setCompleted = false;
    moveSoundPending = false;
    // The camera the player chose last, in this run or an earlier one.
    camera.Preset(LoadCameraMode());

    freshBand = FreshBand(this->setName);
    if (freshBand >= 0)
        freshGrower = std::make_unique<cFreshGrower>();
    LoadLevel(true);
}

void cGame::LoadLevel(bool first)
{
    const std::string fileName = SetFileName(setName);
    moving = false;
    bool next = !first;
    for (;;) {
        if (next)
            ++levelIndex;
        next = true;
        bool read = model.Read(fileName, levelIndex, ballPos, cratePos);
        if (!read && freshGrower && played) {
            // The next fresh level is still being made: wait for it.
            freshGrower->Want(freshBand, levelIndex + 1);
            freshGrower->Wait();
            read = model.Read(fileName, levelIndex, ballPos, cratePos);
        }
        if (!read) {
            if (!played) {
                // Nothing of the set could be played (the file is missing,
                // or holds no playable level from the start on): back to the
                // level-set choice, with no progress recorded.
                setCompleted = false;
                finished = true;
                return;
            }
            // The end of the set: the last level read stays the one recorded,
            // and the screen finishes as Escape would finish it.
            --levelIndex;
            setCompleted = true;
            finished = true;
            return;
        }
        bool ball = false, crate = false;
        for (char tile : model.board) {
            ball = ball || tile == 'B';
            crate = crate || tile == 'C';
        }
        if (ball && crate)
            break;
        // Without both pieces the level cannot be played: it is passed over
        // as solved, and the pieces' positions (left as they were by the
        // read) are never used.
    }

    if (played)
        DeleteLevelScene();
    if (!first)
        PlaySound(applauseSound, false);
    BuildScene();
    played = true;
    levelStartTime = lastTime;
    session.Begin();
    // The level after this one is made while this one is played.
    if (freshGrower)
        freshGrower->Want(freshBand, levelIndex + 2);
}

// ---------------------------------------------------------------------------
// Undo

bool cGame::Undo()
{
    if (moving || !session.Undo())
        return false;
    dirX = 0;
    dirY = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Keys

void cGame::StartMove(std::int8_t dx, std::int8_t dy)
{
    dirX = dx;
    dirY = dy;
    moving = true;
    speed = {kSlideSpeed, kSlideSpeed};
    moveSoundPending = true;
    // Clears the piece's starting tile.
    session.Push(dx, dy);
}

void cGame::Keyboard(unsigned char key, int, int)
{
    if (key >= '1' && key <= '7') {
        camera.Preset(key - '0');
        SaveCameraMode(key - '0');
    } else if (key == keys::Enter || key == keys::Space) {
        if (!moving && session.Switch())
            PlaySound(changeSound, true);
    } else if (key == keys::Escape) {
        finished = true;
    } else if (key == keys::BackSpace || key == 'u' || key == 'U') {
        if (Undo())
            PlaySound(changeSound, true);
    }
}

void cGame::SpecialKey(int key, int, int)
{
    if (moving)
        return;
    dirX = 0;
    dirY = 0;
    switch (key) {
    case GLUT_KEY_F2:
        // The level as it was read when it began (the set file is not read
        // again: it may have gone or changed since): flames burn again, the
        // ball is active. The scene, the camera and the ball's orientation
        // stay. The restart itself can be taken back, unless nothing had
        // been played.
        session.Restart();
        moving = false;
        break;
    case GLUT_KEY_LEFT:
        StartMove(-1, 0);
        break;
    case GLUT_KEY_UP:
        StartMove(0, -1);
        break;
    case GLUT_KEY_RIGHT:
        StartMove(1, 0);
        break;
    case GLUT_KEY_DOWN:
        StartMove(0, 1);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Destruction

cGame::~cGame()
{
    session.StopBestSearch();
    if (quadric)
        gluDeleteQuadric(quadric);
    quadric = nullptr;
    // The pictures and lists go with their members, while the window's
    // OpenGL context is still current.

    if (played)
        RecordProgress(setName, levelIndex);

    applauseSound = nullptr;
    changeSound = nullptr;
    flameSound = nullptr;
    crateSound = nullptr;
    ballSound = nullptr;
    model.Clear();
}
