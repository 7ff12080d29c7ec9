// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Clock.h"
#include "Font.h"
#include "KeptLevel.h"
#include "Keys.h"
#include "ParticleManager.h"
#include "ParticleSystem.h"
#include "Progress.h"
#include "Records.h"
#include "SetFile.h"
#include "Settings.h"
#include "Texture.h"
#include "Translate.h"

// Keys, rules and level loading. The scene's lists and pictures are built in
// GameScene.cpp, and every frame is drawn in GameDrawing.cpp.


namespace {

// Instances of each burst, so that flames going out in quick succession each
// get their own.
constexpr int kBurstInstances = 6;

// A level can be played when it holds a ball and a crate.
bool HasBothPieces(const char* board)
{
    return std::memchr(board, 'B', kBoardSize) && std::memchr(board, 'C', kBoardSize);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

cGame::cGame(const std::string& setName, int levelIndex, RefPtr<AudioDevice> device, float soundVolume)
    : cStage(std::move(device), soundVolume), levelIndex(levelIndex), setName(KeptSetName(setName))
{
    // The dead-end warning needs every position judged; without it the
    // solver is asked only for hints.
    session.judgeEveryPosition = ReadDeadEndWarning();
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
    glowField.Load("textures/lightmap.jpg");
    envTexture.Reset(LoadTexture("textures/Envroll.jpg", true, false));
    brickTexture.Reset(LoadTexture("textures/Brick.jpg", true, false));
    // The soft ring of the shock-wave picture marks the active piece.
    markerTexture.Reset(LoadTexture("textures/Ring.jpg", true, false));
    BuildBackdrop();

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

    // The level left unsolved in this set comes back as it was, when it is
    // the one started and its board is still the one it was played on.
    cKeptLevel kept;
    if (played && !finished && ReadKeptLevel(this->setName, kept) && kept.levelIndex == this->levelIndex &&
        std::memcmp(kept.board.data(), session.StartBoard(), kBoardSize) == 0)
        session.Resume(kept.steps, kept.hints);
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
            // and the screen finishes as Escape would finish it. A skip never
            // gets here (it checks first), nor completes a set.
            --levelIndex;
            setCompleted = !skipping;
            finished = true;
            return;
        }
        if (HasBothPieces(model.board))
            break;
        // Without both pieces the level cannot be played: it is passed over
        // as solved, and the pieces' positions (left as they were by the
        // read) are never used.
    }

    if (played)
        DeleteLevelScene();
    if (!first && !skipping)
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

bool cGame::Redo()
{
    if (moving || !session.Redo())
        return false;
    dirX = 0;
    dirY = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Records, the level kept, skipping

void cGame::RecordSolvedLevel()
{
    const int moves = session.MoveCount();
    const int hints = session.HintsUsed();
    const cLevelRecord before = RecordSolve(setName, levelIndex, moves, hints > 0);
    ForgetKeptLevel(setName);
    // A level without a flame is passed over unplayed: nothing to say.
    solvedLine[0] = '\0';
    if (moves == 0)
        return;
    const int best = session.BestCount();
    // The parts one after the other, each cut to the room left.
    std::size_t length = 0;
    const auto add = [&](const char* format, int n) {
        if (length + 1 < sizeof solvedLine) {
            const int written = std::snprintf(solvedLine + length, sizeof solvedLine - length, format, n);
            length = written < 0 ? length : std::min(sizeof solvedLine - 1, length + static_cast<std::size_t>(written));
        }
    };
    add(TrN("Solved in %d move", "Solved in %d moves", static_cast<unsigned long>(moves)), moves);
    if (best >= 0)
        add(Tr(", best %d"), best);
    if (hints > 0)
        add(TrN(", %d hint", ", %d hints", static_cast<unsigned long>(hints)), hints);
    if (before.solved && moves < before.fewestMoves)
        add(Tr(" - New record"), 0);
    solvedLineTime = timeGetTime();
}

void cGame::KeepLevelInProgress()
{
    const std::string steps = session.Steps();
    // Left at the level's start (restarted, or every step taken back), the
    // level starts fresh next time.
    const bool atStart = !moving && model.ballActive && std::memcmp(model.board, session.StartBoard(), kBoardSize) == 0;
    if (!played || steps.empty() || model.IsSolved() || atStart) {
        ForgetKeptLevel(setName);
        return;
    }
    cKeptLevel kept;
    kept.levelIndex = levelIndex;
    kept.hints = session.HintsUsed();
    kept.board.assign(session.StartBoard(), kBoardSize);
    kept.steps = steps;
    // A play longer than the file keeps is not kept: the level starts
    // fresh rather than at an older position kept before.
    if (!WriteKeptLevel(setName, kept))
        ForgetKeptLevel(setName);
}

bool cGame::SkipLevel()
{
    if (moving)
        return false;
    // Only to a level that can be played: skipping never ends the set.
    cLevel next;
    cVec2 ball, crate;
    bool found = false;
    for (int index = levelIndex + 1; !found && next.Read(SetFileName(setName), index, ball, crate); ++index)
        found = HasBothPieces(next.board);
    if (!found) {
        notice = N_("The last level cannot be skipped");
        noticeTime = timeGetTime();
        return false;
    }
    std::snprintf(solvedLine, sizeof solvedLine, Tr("Level %d skipped"), levelIndex);
    solvedLineTime = timeGetTime();
    skipping = true;
    LoadLevel(false);
    skipping = false;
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
    } else if (key == 'y' || key == 'Y' || key == keys::CtrlY) {
        if (Redo())
            PlaySound(changeSound, true);
    } else if (key == 'h' || key == 'H') {
        if (!moving)
            session.AskHint();
    } else if (key == 'n' || key == 'N') {
        SkipLevel();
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

    if (played) {
        RecordProgress(setName, levelIndex);
        KeepLevelInProgress();
    }

    applauseSound = nullptr;
    changeSound = nullptr;
    flameSound = nullptr;
    crateSound = nullptr;
    ballSound = nullptr;
    model.Clear();
}
