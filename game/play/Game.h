// SPDX-License-Identifier: GPL-3.0-or-later
// The playing screen: plays the levels of a set one after the other from a
// start level, in 3D. The arrow keys push the active piece (the ball or the
// crate), Enter or Space switch pieces at rest, F2 restarts the level,
// BackSpace or "u" take back the last slide, switch or restart, "y" or
// Ctrl+Y redo them, "h" shows a hint, "n" skips to the next level, the
// digits 1 to 7 choose the camera, Escape leaves. A level is solved when no
// flame burns; the next one follows with applause, and after the last one the
// screen finishes with setCompleted. The player's progress in the set is
// recorded when the screen is destroyed.
//
// The rules of play are cLevel's; this screen turns keys into moves, advances
// a move every frame against the clock, plays the sounds, and draws the board
// (display lists built once per level), the pieces, the flames and the smoke.
// Beside the rules its play session (cPlaySession) counts the slides, asks
// the level solver for the fewest and keeps every step for undo; the screen
// marks the active piece with a ring on the floor, shows a large "Level N" as
// a level begins and a burst of sparks where each flame goes out. It draws
// the hint as an arrow on the floor, says in one line when a slide has left
// no way out, and over the next level's banner how the level solved went;
// it keeps the player's records, and the level left unsolved comes back as
// it was when the set is started at that level again.
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Audio.h"
#include "Camera.h"
#include "EffectImpostor.h"
#include "FreshLevels.h"
#include "GlObjects.h"
#include "GlowField.h"
#include "Level.h"
#include "ParticleSystem.h"
#include "PlaySession.h"
#include "Stage.h"

class cGame : public cStage {
public:
    // Pictures: none held when the file is missing (the surface is then drawn plain).
    cTexture floorTexture, wallTexture, ballTexture, crateTexture; // chosen per level
    cTexture backdropTextures[4]; // left, right, down, front
    cTexture smokeTexture, lightmapTexture, envTexture, brickTexture;
    // Display lists; none held while not built.
    cDisplayList floorList, ballList, crateList, wallList;
    cDisplayList backdropFaces[4]; // in the order of backdropTextures
    // The backdrop only where the board's floor leaves the window uncovered
    // (the picture is the same either way; tests compare the two).
    bool backdropAroundBoard = true;

    int levelIndex;      // the level being played, from 0, shown as it is
    std::string setName; // the set's name, at most kMaxSetName characters (see SetFile.h)
    std::int8_t dirX = 0, dirY = 0; // direction of the current move
    cLevel model;
    cCamera camera;
    GLUquadric* quadric = nullptr;
    cVec2 ballPos, cratePos;
    cVec2 speed;           // tiles per millisecond during a move
    float ballMatrix[16];  // the ball's orientation, column-major
    bool moving = false;   // the active piece is sliding
    bool moveSoundPending = false; // the current move has not played its sound yet
    std::uint32_t lastTime = 0;    // clock at the previous frame
    cParticleSystem* flameEffect = nullptr; // "Calbra" of Ini/Game.ini, or nullptr when it is missing
    cParticleSystem* smokeEffect = nullptr; // "Smoke" of Ini/Game.ini, or nullptr when it is missing
    RefPtr<OutputStream> ballSound, crateSound, flameSound, changeSound, applauseSound;
    bool setCompleted = false; // for the switcher: the last level of the set was solved
    // A level of the set has been shown. Until then nothing was played, the
    // set's progress is not touched, and reaching the end of the set (the
    // file is missing, or holds no playable level from the start index on)
    // is not a completed set.
    bool played = false;

    // The history, the move count and the best count of the level played,
    // on model, ballPos and cratePos.
    cPlaySession session{model, ballPos, cratePos};
    // A fresh set (FreshLevels.h) is grown one level ahead of the level
    // played: its band, and the worker that grows it; none for other sets.
    int freshBand = -1;
    std::unique_ptr<cFreshGrower> freshGrower;
    // Clock when the present level's board was first shown: the large
    // "Level N" grows and fades from then on.
    std::uint32_t levelStartTime = 0;

    // The line over the next level's banner ("Solved in 12 moves, best 10",
    // "New record", "Level 3 skipped") and the clock when it came.
    char solvedLine[96] = {};
    std::uint32_t solvedLineTime = 0;
    static constexpr std::uint32_t kSolvedLineMs = 3000;
    // A short answer to a key on the bottom line ("The last level cannot be
    // skipped") and the clock when it came.
    const char* notice = nullptr;
    std::uint32_t noticeTime = 0;
    static constexpr std::uint32_t kNoticeMs = 2500;
    // The level was solved: records it, forgets the level kept in progress
    // and writes the solved line.
    void RecordSolvedLevel();
    // N: the next level without solving this one ("reached", not solved).
    // Refused on the last playable level of the set, which skipping never
    // completes.
    bool SkipLevel();
    // Y and Ctrl+Y: plays again the last step taken back.
    bool Redo();

    // Instances of "Burst" and "BigBurst" of Ini/Game.ini: where a flame
    // goes out, and for the last flame of a level solved in the best count.
    std::vector<cParticleSystem*> bursts, bigBursts;

    // setName: the set's file name without ".niv" (KeptSetName of it is kept);
    // levelIndex: the level to start at. Reads that level and builds its
    // scene; when there is none the screen is finished at once.
    cGame(const std::string& setName, int levelIndex, RefPtr<AudioDevice> device, float soundVolume);
    ~cGame() override;

    // The next level (first: the start level), with its scene. A level
    // without a ball or without a crate cannot be played: it is passed over
    // as if solved, without applause. At the end of the set the screen
    // finishes.
    void LoadLevel(bool first);

    // One frame: advances a move by the elapsed time, follows with the
    // camera, draws, and moves on when the level is solved.
    void Draw() override;
    // Starts a move of the active piece in direction (dx, dy).
    void StartMove(std::int8_t dx, std::int8_t dy);
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
    // See GameMouse.cpp.
    void Mouse(const cClick& click) override;
    // Takes back the last slide, switch or restart; false when there is
    // nothing to take back or a piece moves.
    bool Undo();

    // Scene building.
    void BuildBackdrop();
    void BuildScene();
    // The sides of a board cell: west x = 0, east x = 1, south z = 1, north z = 0.
    enum eSide { kWest, kEast, kSouth, kNorth };
    // One quad, h high, on a side of the unit cell at the origin, facing out.
    static void Face(eSide side, float h);

    // Frame drawing: the board, the pieces, glows, flames and smoke.
    void DrawScene();
    // What walls hide of the ball and the crate, shown through them.
    void DrawHiddenPieces();
    // The backdrop where the board's floor does not cover it.
    void DrawBackdropAroundBoard();
    // The level number and the active piece in the top corners.
    void DrawOverlay();
    // Milliseconds over which the large "Level N" grows and fades at a level's start.
    static constexpr std::uint32_t kLevelBannerMs = 1500;

    // The flame and the smoke are drawn once per frame into pictures of
    // their own, then shown by one square per tile (see cEffectImpostor).
    // False draws every particle at every tile instead: the way taken when
    // the driver has no framebuffer objects (and, in tests, the reference).
    bool fireImpostors = false;
    cEffectImpostor flameImpostor, smokeImpostor;
    // The glows under the burning flames.
    cGlowField glowField;

    // The active piece's position.
    cVec2& ActivePosition() { return session.ActivePosition(); }

private:
    void BuildWallList();
    void WallSurfaces(int column, int row);
    void WallShading(int column, int row);
    void DeleteLevelScene();
    void RollBall(cVec2 before);
    void PlaceEffect(cParticleSystem& effect, int& laidOut, std::vector<cParticleSprite>& shape,
                     std::vector<cParticleVertex>& batch, cEffectImpostor& impostor,
                     std::vector<cParticleVertex>& squares, float pixelsPerUnit, float x, float z);
    void DrawFireBatch();
    void DrawActiveMarker();
    // The ring picture flat at height y, centred on (x, z), e to each side.
    void RingOnFloor(float x, float y, float z, float e) const;
    void DrawBursts();
    void FormatMoveCount();
    void DrawMoveCount(float left, float y, float size);
    void DrawCornerTextBacking(float left, float y, float size);
    void DrawLevelBanner(float w, float h, float S);
    // The play aids (GameAidsDrawing.cpp): the hint's arrow on the floor
    // and the ring round the piece to switch to, the bottom line (the dead
    // end, the hint in words, a notice) and the solved line.
    void DrawHintOnFloor();
    void DrawAidLines(float w, float h, float S);
    // Keeps the level in progress, or forgets it when there is nothing to keep.
    void KeepLevelInProgress();
    bool skipping = false; // LoadLevel runs for a skip: no applause
    void DrawIconBacking(float x, float y, float S);

    // A burst of the named kind where the flame at (col, row) went out.
    void StartBurst(bool big, int col, int row);

    cTexture markerTexture;
    void PrepareFireDrawing();
    float PixelsPerUnitNear(const cFlameNode* tiles) const;

    // The flame's and the smoke's particles laid out at the origin, and what
    // is gathered for the next draw calls; kept from frame to frame so that
    // a frame allocates nothing once they have grown.
    std::vector<cParticleSprite> flameShape, smokeShape;
    std::vector<cParticleVertex> flameBatch, smokeBatch;
    // The squares that show the impostors, gathered like the batches.
    std::vector<cParticleVertex> flameSquares, smokeSquares;

    char caption[32] = {};
    char moveText[96] = {}; // "Moves n best m hints h" of the corner
};
