// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.h"

#include <cstdio>

#include "Clock.h"
#include "GamePictures.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "Texture.h"

// Building the playing screen's scene: the backdrop, the board, the walls,
// the pieces, and the lists and pictures chosen for each level.

using namespace game_pictures;

namespace {

// A backdrop face whose picture is missing is painted in this colour, so
// that the whole screen is still covered every frame (only the depth buffer
// is cleared between frames).
constexpr float kBackdropPlain[3] = {0.06f, 0.07f, 0.12f};
// Wall sides are darkened by the smoke picture; without it, by this grey.
constexpr float kShadePlain = 0.45f;

// "textures/<stem><n>.jpg" for a random n below count, loaded with mip-maps.
int LoadRandomPicture(const char* stem, int count)
{
    char name[64];
    std::snprintf(name, sizeof name, "textures/%s%d.jpg", stem, RandomBelow(count));
    return LoadTexture(name, true, false);
}

using eSide = cGame::eSide;

// The four corners of one side of the unit cell whose corner is (x, 0, z),
// h high, facing out of the cell, with the whole picture on it.
void SideVertices(eSide side, float x, float z, float h)
{
    switch (side) {
    case cGame::kWest:
        Vertex(0.0f, 0.0f, x, h, z + 1.0f);
        Vertex(1.0f, 0.0f, x, h, z);
        Vertex(1.0f, 1.0f, x, 0.0f, z);
        Vertex(0.0f, 1.0f, x, 0.0f, z + 1.0f);
        break;
    case cGame::kEast:
        Vertex(0.0f, 0.0f, x + 1.0f, h, z);
        Vertex(1.0f, 0.0f, x + 1.0f, h, z + 1.0f);
        Vertex(1.0f, 1.0f, x + 1.0f, 0.0f, z + 1.0f);
        Vertex(0.0f, 1.0f, x + 1.0f, 0.0f, z);
        break;
    case cGame::kSouth:
        Vertex(1.0f, 0.0f, x + 1.0f, h, z + 1.0f);
        Vertex(0.0f, 0.0f, x, h, z + 1.0f);
        Vertex(0.0f, 1.0f, x, 0.0f, z + 1.0f);
        Vertex(1.0f, 1.0f, x + 1.0f, 0.0f, z + 1.0f);
        break;
    case cGame::kNorth:
        Vertex(1.0f, 0.0f, x, h, z);
        Vertex(0.0f, 0.0f, x + 1.0f, h, z);
        Vertex(0.0f, 1.0f, x + 1.0f, 0.0f, z);
        Vertex(1.0f, 1.0f, x, 0.0f, z);
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Scene building

void cGame::BuildBackdrop()
{
    static const char* const names[4] = {"textures/left.jpg", "textures/right.jpg", "textures/down.jpg",
                                         "textures/front.jpg"};
    for (int i = 0; i < 4; ++i)
        backdropTextures[i].Reset(LoadTexture(names[i], false, true));
    enum { kLeft, kRight, kDown, kFront };

    // A box of edge 400 around the board, open at the top and at the near
    // end, seen from inside: one list per face, each with its own picture
    // (or plain colour), so that a frame can draw a face in several parts
    // with one change of picture.
    const auto face = [this](int picture, const float (&corners)[4][5]) {
        cDisplayList& list = backdropFaces[picture];
        list.Generate();
        glNewList(list.Name(), GL_COMPILE);
        if (backdropTextures[picture].Valid())
            glColor3f(1.0f, 1.0f, 1.0f);
        else
            glColor3fv(kBackdropPlain);
        backdropTextures[picture].Bind();
        glPushMatrix();
        glTranslatef(-194.0f, -280.0f, -192.0f);
        glBegin(GL_QUADS);
        for (const auto& c : corners)
            Vertex(c[0], c[1], c[2], c[3], c[4]);
        glEnd();
        glPopMatrix();
        glColor3f(1.0f, 1.0f, 1.0f);
        glEndList();
    };
    face(kFront, {{1.0f, 1.0f, 0.0f, 400.0f, 0.0f},
                  {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                  {0.0f, 0.0f, 400.0f, 0.0f, 0.0f},
                  {0.0f, 1.0f, 400.0f, 400.0f, 0.0f}});
    face(kLeft, {{1.0f, 0.0f, 0.0f, 0.0f, 400.0f},
                 {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                 {0.0f, 1.0f, 0.0f, 400.0f, 0.0f},
                 {1.0f, 1.0f, 0.0f, 400.0f, 400.0f}});
    face(kRight, {{1.0f, 0.0f, 400.0f, 0.0f, 0.0f},
                  {0.0f, 0.0f, 400.0f, 0.0f, 400.0f},
                  {0.0f, 1.0f, 400.0f, 400.0f, 400.0f},
                  {1.0f, 1.0f, 400.0f, 400.0f, 0.0f}});
    face(kDown, {{0.0f, 1.0f, 400.0f, 0.0f, 400.0f},
                 {1.0f, 1.0f, 400.0f, 0.0f, 0.0f},
                 {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                 {0.0f, 0.0f, 0.0f, 0.0f, 400.0f}});
}

void cGame::BuildScene()
{
    // The ball starts the level in a random orientation. The draws come in
    // this order: the axis's z, y and x, then the angle.
    const float axisZ = RandomRange(-1.0f, 1.0f);
    const float axisY = RandomRange(-1.0f, 1.0f);
    const float axisX = RandomRange(-1.0f, 1.0f);
    const float angle = RandomRange(0.0f, 180.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(angle, axisX, axisY, axisZ);
    glGetFloatv(GL_MODELVIEW_MATRIX, ballMatrix);
    glPopMatrix();

    // The floor: one picture repeated 4 x 3 times over the board, and the
    // slab's three outer sides in brick (the far side is never seen).
    constexpr float kWidth = static_cast<float>(kBoardColumns), kDepth = static_cast<float>(kBoardRows);
    floorTexture.Reset(LoadRandomPicture("Floor", 6));
    floorList.Generate();
    glNewList(floorList.Name(), GL_COMPILE);
    glColor3f(1.0f, 1.0f, 1.0f);
    floorTexture.Bind();
    glBegin(GL_QUADS);
    Vertex(0.0f, 0.0f, kWidth, 0.0f, 0.0f);
    Vertex(4.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Vertex(4.0f, 3.0f, 0.0f, 0.0f, kDepth);
    Vertex(0.0f, 3.0f, kWidth, 0.0f, kDepth);
    glEnd();
    brickTexture.Bind();
    glBegin(GL_QUADS);
    Vertex(0.0f, 1.0f, 0.0f, -0.5f, 0.0f);
    Vertex(3.0f, 1.0f, 0.0f, -0.5f, kDepth);
    Vertex(3.0f, 0.0f, 0.0f, 0.01f, kDepth);
    Vertex(0.0f, 0.0f, 0.0f, 0.01f, 0.0f);
    Vertex(0.0f, 1.0f, 0.0f, -0.5f, kDepth);
    Vertex(4.0f, 1.0f, kWidth, -0.5f, kDepth);
    Vertex(4.0f, 0.0f, kWidth, 0.01f, kDepth);
    Vertex(0.0f, 0.0f, 0.0f, 0.01f, kDepth);
    Vertex(0.0f, 1.0f, kWidth, -0.5f, kDepth);
    Vertex(3.0f, 1.0f, kWidth, -0.5f, 0.0f);
    Vertex(3.0f, 0.0f, kWidth, 0.01f, 0.0f);
    Vertex(0.0f, 0.0f, kWidth, 0.01f, kDepth);
    glEnd();
    glEndList();

    wallTexture.Reset(LoadRandomPicture("Wall", 8));

    // The ball, then its reflection: the environment picture mapped on the
    // same sphere and blended over it with the blend function in force
    // (additive in the scene).
    ballTexture.Reset(LoadRandomPicture("Ball", 4));
    ballList.Generate();
    glNewList(ballList.Name(), GL_COMPILE);
    ballTexture.Bind();
    gluSphere(quadric, 0.5, 20, 10);
    if (envTexture.Valid()) {
        envTexture.Bind();
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        gluSphere(quadric, 0.5, 20, 10);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glEndList();

    // The crate: a unit cube on the floor, without a bottom.
    crateTexture.Reset(LoadRandomPicture("Cube", 4));
    crateList.Generate();
    glNewList(crateList.Name(), GL_COMPILE);
    crateTexture.Bind();
    for (eSide side : {kWest, kEast, kNorth, kSouth})
        Face(side, 1.0f);
    glBegin(GL_QUADS);
    Vertex(1.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    Vertex(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    Vertex(0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    Vertex(1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    glEnd();
    glEndList();

    BuildWallList();

    if (flameEffect)
        flameEffect->Start(-1);
    if (smokeEffect)
        smokeEffect->Start(-1);
    lastTime = timeGetTime();
}

void cGame::Face(eSide side, float h)
{
    glBegin(GL_QUADS);
    SideVertices(side, 0.0f, 0.0f, h);
    glEnd();
}

// Every wall block of the level, 0.5 high. The list is laid out in two
// passes over the board, so that a frame binds the wall picture and the
// smoke picture once each instead of once per block: first the pictured
// sides and tops, then the shading of the sides. Both passes are drawn with
// the depth test, so the result is the same as shading each block right
// after its own sides.
void cGame::BuildWallList()
{
    wallList.Generate();
    glNewList(wallList.Name(), GL_COMPILE);
    glColor3f(1.0f, 1.0f, 1.0f);
    wallTexture.Bind();
    glBegin(GL_QUADS);
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            if (model.GetTile(c, r) == 'W')
                WallSurfaces(c, r);
    glEnd();

    // Shading: every open side is darkened by the brightness of the smoke
    // picture laid over it.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    smokeTexture.Bind();
    if (!smokeTexture.Valid())
        glColor3f(kShadePlain, kShadePlain, kShadePlain);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBegin(GL_QUADS);
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            if (model.GetTile(c, r) == 'W')
                WallShading(c, r);
    glEnd();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEndList();
}

// The pictured sides and the top of the wall block on tile (c, r). The wall
// picture lies over the board as one pattern of 4 x 4 tiles: the top shows
// this tile's cell of it, each side a strip half a cell wide that continues
// the pattern over the edge. Sides are drawn only towards tiles that are not
// walls (outside the board counts as open); the far side only from row 6 on,
// since only the top view (eye at z = 6) sees it there.
void cGame::WallSurfaces(int c, int r)
{
    const auto open = [this](int column, int row) { return model.GetTile(column, row) != 'W'; };
    const float x = static_cast<float>(c), z = static_cast<float>(r);
    const auto at = [x, z](float s, float t, float dx, float y, float dz) { Vertex(s, t, x + dx, y, z + dz); };
    const float s0 = static_cast<float>(c % 4) * 0.25f, s1 = s0 + 0.25f;
    const float t0 = static_cast<float>(r % 4) * 0.25f, t1 = t0 + 0.25f;

    if (r > 5 && open(c, r - 1)) {
        const float w0 = static_cast<float>((r + 3) % 4) * 0.25f + 0.125f;
        at(s0, w0, 0.0f, 0.0f, 0.0f);
        at(s0, w0 + 0.125f, 0.0f, 0.5f, 0.0f);
        at(s1, w0 + 0.125f, 1.0f, 0.5f, 0.0f);
        at(s1, w0, 1.0f, 0.0f, 0.0f);
    }
    if (open(c, r + 1)) {
        at(s1, t1, 1.0f, 0.5f, 1.0f);
        at(s0, t1, 0.0f, 0.5f, 1.0f);
        at(s0, t1 + 0.125f, 0.0f, 0.0f, 1.0f);
        at(s1, t1 + 0.125f, 1.0f, 0.0f, 1.0f);
    }
    if (open(c - 1, r)) {
        const float a0 = static_cast<float>((c + 3) % 4) * 0.25f + 0.875f;
        at(a0 + 0.125f, t1, 0.0f, 0.5f, 1.0f);
        at(a0 + 0.125f, t0, 0.0f, 0.5f, 0.0f);
        at(a0, t0, 0.0f, 0.0f, 0.0f);
        at(a0, t1, 0.0f, 0.0f, 1.0f);
    }
    if (open(c + 1, r)) {
        const float b0 = static_cast<float>((c + 1) % 4) * 0.25f;
        at(b0, t0, 1.0f, 0.5f, 0.0f);
        at(b0, t1, 1.0f, 0.5f, 1.0f);
        at(b0 + 0.125f, t1, 1.0f, 0.0f, 1.0f);
        at(b0 + 0.125f, t0, 1.0f, 0.0f, 0.0f);
    }
    at(s1, t0, 1.0f, 0.5f, 0.0f);
    at(s0, t0, 0.0f, 0.5f, 0.0f);
    at(s0, t1, 0.0f, 0.5f, 1.0f);
    at(s1, t1, 1.0f, 0.5f, 1.0f);
}

// The shading quads of the wall block on tile (c, r), one on each open side.
void cGame::WallShading(int c, int r)
{
    const auto open = [this](int column, int row) { return model.GetTile(column, row) != 'W'; };
    const float x = static_cast<float>(c), z = static_cast<float>(r);
    if (open(c, r + 1))
        SideVertices(kSouth, x, z, 0.5f);
    if (open(c, r - 1))
        SideVertices(kNorth, x, z, 0.5f);
    if (open(c - 1, r))
        SideVertices(kWest, x, z, 0.5f);
    if (open(c + 1, r))
        SideVertices(kEast, x, z, 0.5f);
}

void cGame::DeleteLevelScene()
{
    floorTexture.Reset();
    wallTexture.Reset();
    ballTexture.Reset();
    crateTexture.Reset();
    wallList.Reset();
    floorList.Reset();
    ballList.Reset();
    crateList.Reset();
}
