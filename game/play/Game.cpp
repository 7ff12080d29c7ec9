#include "Game.h"

#include <GL/freeglut.h>

#include <climits>
#include <cstdio>

#include "Clock.h"
#include "Font.h"
#include "ParticleManager.h"
#include "ParticleSystem.h"
#include "Progress.h"
#include "Random.h"
#include "Texture.h"

namespace {

// Travel of a sliding piece: 20 tiles a second along its direction.
constexpr float kSlideSpeed = 0.02f;
// The ball turns this far for every tile it rolls.
constexpr float kRollDegreesPerTile = 163.0f;

// A backdrop face whose picture is missing is painted in this colour, so
// that the whole screen is still covered every frame (only the depth buffer
// is cleared between frames).
constexpr float kBackdropPlain[3] = {0.06f, 0.07f, 0.12f};
// Wall sides are darkened by the smoke picture; without it, by this grey.
constexpr float kShadePlain = 0.45f;

// Binds a picture made by LoadTexture; a missing one (-1) binds the default
// texture, which holds no image, so the surface shows its plain colour.
void BindPicture(int texture)
{
    glBindTexture(GL_TEXTURE_2D, texture >= 0 ? static_cast<GLuint>(texture) : 0u);
}

void DeletePicture(int& texture)
{
    if (texture >= 0) {
        GLuint name = static_cast<GLuint>(texture);
        glDeleteTextures(1, &name);
    }
    texture = -1;
}

void DeleteList(GLuint& list)
{
    if (list != 0)
        glDeleteLists(list, 1);
    list = 0;
}

// A random whole number below count, from the game's generator.
int RandomBelow(int count) { return Rand() * count / (kRandMax + 1); }

// "textures/<stem><n>.jpg" for a random n below count, loaded with mip-maps.
int LoadRandomPicture(const char* stem, int count)
{
    char name[64];
    std::snprintf(name, sizeof name, "textures/%s%d.jpg", stem, RandomBelow(count));
    return LoadTexture(name, true, false);
}

void Vertex(float s, float t, float x, float y, float z)
{
    glTexCoord2f(s, t);
    glVertex3f(x, y, z);
}

enum Side { kWest, kEast, kSouth, kNorth };

// The four corners of one side of the unit cell whose corner is (x, 0, z),
// h high, facing out of the cell, with the whole picture on it.
void SideVertices(Side side, float x, float z, float h)
{
    switch (side) {
    case kWest:
        Vertex(0.0f, 0.0f, x, h, z + 1.0f);
        Vertex(1.0f, 0.0f, x, h, z);
        Vertex(1.0f, 1.0f, x, 0.0f, z);
        Vertex(0.0f, 1.0f, x, 0.0f, z + 1.0f);
        break;
    case kEast:
        Vertex(0.0f, 0.0f, x + 1.0f, h, z);
        Vertex(1.0f, 0.0f, x + 1.0f, h, z + 1.0f);
        Vertex(1.0f, 1.0f, x + 1.0f, 0.0f, z + 1.0f);
        Vertex(0.0f, 1.0f, x + 1.0f, 0.0f, z);
        break;
    case kSouth:
        Vertex(1.0f, 0.0f, x + 1.0f, h, z + 1.0f);
        Vertex(0.0f, 0.0f, x, h, z + 1.0f);
        Vertex(0.0f, 1.0f, x, 0.0f, z + 1.0f);
        Vertex(1.0f, 1.0f, x + 1.0f, 0.0f, z + 1.0f);
        break;
    case kNorth:
        Vertex(1.0f, 0.0f, x, h, z);
        Vertex(0.0f, 0.0f, x + 1.0f, h, z);
        Vertex(0.0f, 1.0f, x + 1.0f, 0.0f, z);
        Vertex(1.0f, 1.0f, x, 0.0f, z);
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

cGame::cGame(const std::string& setName, int levelIndex, RefPtr<AudioDevice> device, float soundVolume)
    : cStage(std::move(device), soundVolume), levelIndex(levelIndex), setName(setName.substr(0, 32))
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

    smokeTexture = LoadTexture("textures/Smoke.jpg", true, false);
    lightmapTexture = LoadTexture("textures/lightmap.jpg", true, false);
    envTexture = LoadTexture("textures/Envroll.jpg", true, false);
    brickTexture = LoadTexture("textures/Brick.jpg", true, false);
    BuildBackdrop();

    // The glow under a flame: two tiles square around the flame's tile,
    // drawn over whatever is already there. (Frames draw all glows at once
    // in DrawFireBatch, each with these corners moved to its tile.)
    glowList = glGenLists(1);
    glNewList(glowList, GL_COMPILE);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    Vertex(1.0f, 0.0f, 1.5f, 0.1f, -0.5f);
    Vertex(0.0f, 0.0f, -0.5f, 0.1f, -0.5f);
    Vertex(0.0f, 1.0f, -0.5f, 0.1f, 1.5f);
    Vertex(1.0f, 1.0f, 1.5f, 0.1f, 1.5f);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glEndList();

    // The ball's sphere carries texture coordinates; its reflection takes
    // them from sphere mapping, switched on only inside the ball's list.
    quadric = gluNewQuadric();
    gluQuadricTexture(quadric, GL_TRUE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);

    // The overlay is laid out on the configured display mode.
    windowWidth = glutGet(GLUT_INIT_WINDOW_WIDTH);
    windowHeight = glutGet(GLUT_INIT_WINDOW_HEIGHT);

    for (int i = 0; i < 16; ++i)
        ballMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    setCompleted = false;
    moveSoundPending = false;

    LoadLevel(true);
}

void cGame::LoadLevel(bool first)
{
    const std::string fileName = setName + ".niv";
    moving = false;
    bool next = !first;
    for (;;) {
        if (next)
            ++levelIndex;
        next = true;
        if (!model.Read(fileName, levelIndex, ballPos, cratePos)) {
            if (!played) {
                // Nothing of the set could be played (the file is missing,
                // or holds no playable level from the start on): back to the
                // level-set choice, with no progress recorded.
                setCompleted = false;
                finished = true;
                return;
            }
            // The end of the set: the last level read stays the one recorded.
            --levelIndex;
            setCompleted = true;
            Keyboard(27, 0, 0);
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
}

// ---------------------------------------------------------------------------
// Scene building

void cGame::BuildBackdrop()
{
    static const char* const names[4] = {"textures/left.jpg", "textures/right.jpg", "textures/down.jpg",
                                         "textures/front.jpg"};
    for (int i = 0; i < 4; ++i)
        backdropTextures[i] = LoadTexture(names[i], false, true);
    enum { kLeft, kRight, kDown, kFront };

    const auto face = [this](int picture) {
        if (backdropTextures[picture] >= 0)
            glColor3f(1.0f, 1.0f, 1.0f);
        else
            glColor3fv(kBackdropPlain);
        BindPicture(backdropTextures[picture]);
    };

    // A box of edge 400 around the board, open at the top and at the near
    // end, seen from inside.
    backdropList = glGenLists(1);
    glNewList(backdropList, GL_COMPILE);
    glPushMatrix();
    glTranslatef(-194.0f, -280.0f, -192.0f);
    face(kFront);
    glBegin(GL_QUADS);
    Vertex(1.0f, 1.0f, 0.0f, 400.0f, 0.0f);
    Vertex(1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Vertex(0.0f, 0.0f, 400.0f, 0.0f, 0.0f);
    Vertex(0.0f, 1.0f, 400.0f, 400.0f, 0.0f);
    glEnd();
    face(kLeft);
    glBegin(GL_QUADS);
    Vertex(1.0f, 0.0f, 0.0f, 0.0f, 400.0f);
    Vertex(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Vertex(0.0f, 1.0f, 0.0f, 400.0f, 0.0f);
    Vertex(1.0f, 1.0f, 0.0f, 400.0f, 400.0f);
    glEnd();
    face(kRight);
    glBegin(GL_QUADS);
    Vertex(1.0f, 0.0f, 400.0f, 0.0f, 0.0f);
    Vertex(0.0f, 0.0f, 400.0f, 0.0f, 400.0f);
    Vertex(0.0f, 1.0f, 400.0f, 400.0f, 400.0f);
    Vertex(1.0f, 1.0f, 400.0f, 400.0f, 0.0f);
    glEnd();
    face(kDown);
    glBegin(GL_QUADS);
    Vertex(0.0f, 1.0f, 400.0f, 0.0f, 400.0f);
    Vertex(1.0f, 1.0f, 400.0f, 0.0f, 0.0f);
    Vertex(1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Vertex(0.0f, 0.0f, 0.0f, 0.0f, 400.0f);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    glPopMatrix();
    glEndList();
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
    floorTexture = LoadRandomPicture("Floor", 6);
    floorList = glGenLists(1);
    glNewList(floorList, GL_COMPILE);
    glColor3f(1.0f, 1.0f, 1.0f);
    BindPicture(floorTexture);
    glBegin(GL_QUADS);
    Vertex(0.0f, 0.0f, 16.0f, 0.0f, 0.0f);
    Vertex(4.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Vertex(4.0f, 3.0f, 0.0f, 0.0f, 12.0f);
    Vertex(0.0f, 3.0f, 16.0f, 0.0f, 12.0f);
    glEnd();
    BindPicture(brickTexture);
    glBegin(GL_QUADS);
    Vertex(0.0f, 1.0f, 0.0f, -0.5f, 0.0f);
    Vertex(3.0f, 1.0f, 0.0f, -0.5f, 12.0f);
    Vertex(3.0f, 0.0f, 0.0f, 0.01f, 12.0f);
    Vertex(0.0f, 0.0f, 0.0f, 0.01f, 0.0f);
    Vertex(0.0f, 1.0f, 0.0f, -0.5f, 12.0f);
    Vertex(4.0f, 1.0f, 16.0f, -0.5f, 12.0f);
    Vertex(4.0f, 0.0f, 16.0f, 0.01f, 12.0f);
    Vertex(0.0f, 0.0f, 0.0f, 0.01f, 12.0f);
    Vertex(0.0f, 1.0f, 16.0f, -0.5f, 12.0f);
    Vertex(3.0f, 1.0f, 16.0f, -0.5f, 0.0f);
    Vertex(3.0f, 0.0f, 16.0f, 0.01f, 0.0f);
    Vertex(0.0f, 0.0f, 16.0f, 0.01f, 12.0f);
    glEnd();
    glEndList();

    wallTexture = LoadRandomPicture("Wall", 8);

    // The ball, then its reflection: the environment picture mapped on the
    // same sphere and blended over it with the blend function in force
    // (additive in the scene).
    ballTexture = LoadRandomPicture("Ball", 4);
    ballList = glGenLists(1);
    glNewList(ballList, GL_COMPILE);
    BindPicture(ballTexture);
    gluSphere(quadric, 0.5, 20, 10);
    if (envTexture >= 0) {
        BindPicture(envTexture);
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
    crateTexture = LoadRandomPicture("Cube", 4);
    crateList = glGenLists(1);
    glNewList(crateList, GL_COMPILE);
    BindPicture(crateTexture);
    FaceWest(1.0f);
    FaceEast(1.0f);
    FaceNorth(1.0f);
    FaceSouth(1.0f);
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

void cGame::FaceWest(float h)
{
    glBegin(GL_QUADS);
    SideVertices(kWest, 0.0f, 0.0f, h);
    glEnd();
}

void cGame::FaceEast(float h)
{
    glBegin(GL_QUADS);
    SideVertices(kEast, 0.0f, 0.0f, h);
    glEnd();
}

void cGame::FaceSouth(float h)
{
    glBegin(GL_QUADS);
    SideVertices(kSouth, 0.0f, 0.0f, h);
    glEnd();
}

void cGame::FaceNorth(float h)
{
    glBegin(GL_QUADS);
    SideVertices(kNorth, 0.0f, 0.0f, h);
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
    wallList = glGenLists(1);
    glNewList(wallList, GL_COMPILE);
    glColor3f(1.0f, 1.0f, 1.0f);
    BindPicture(wallTexture);
    glBegin(GL_QUADS);
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            if (model.GetTile(c, r) == 'W')
                WallSurfaces(c, r);
    glEnd();

    // Shading: every open side is darkened by the brightness of the smoke
    // picture laid over it.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    BindPicture(smokeTexture);
    if (smokeTexture < 0)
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
    DeletePicture(floorTexture);
    DeletePicture(wallTexture);
    DeletePicture(ballTexture);
    DeletePicture(crateTexture);
    DeleteList(wallList);
    DeleteList(floorList);
    DeleteList(ballList);
    DeleteList(crateList);
}

// ---------------------------------------------------------------------------
// Frames

void cGame::Draw()
{
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const std::uint32_t now = timeGetTime();
    const std::uint32_t elapsed = now - lastTime;
    lastTime = now;

    if (moving) {
        cVec2& position = ActivePosition();
        const cVec2 before = ballPos;
        // The whole elapsed time counts, however long the frame was: Move
        // stops the piece in front of the first obstacle on its way. (Only a
        // gap of more than 24 days would not fit Move's milliseconds.)
        const int milliseconds = elapsed > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(elapsed);
        const int result = model.Move(position, dirX, dirY, speed, milliseconds);
        moving = (result & cLevel::kStopped) == 0;
        if (model.ballActive)
            RollBall(before);
        // The slide is heard from its first travelling frame; a move that
        // ends at once is silent.
        if (moveSoundPending && moving) {
            PlaySound(model.ballActive ? ballSound : crateSound, true);
            moveSoundPending = false;
        }
        if (result & cLevel::kFlamePutOut)
            PlaySound(flameSound, false);
    }

    camera.Follow(ActivePosition(), elapsed);
    camera.LookAt();
    DrawScene();
    DrawOverlay();

    if (!finished && !moving && model.IsSolved())
        LoadLevel(false);
}

// Turns the ball by its travel since `before`, 163 degrees per tile, about
// the world axes, on top of its present orientation.
void cGame::RollBall(cVec2 before)
{
    const float dx = ballPos.x - before.x;
    const float dy = ballPos.y - before.y;
    glPushMatrix();
    glLoadIdentity();
    glRotatef(dx * kRollDegreesPerTile, 0.0f, 0.0f, -1.0f);
    glRotatef(dy * kRollDegreesPerTile, 1.0f, 0.0f, 0.0f);
    glMultMatrixf(ballMatrix);
    glGetFloatv(GL_MODELVIEW_MATRIX, ballMatrix);
    glPopMatrix();
}

void cGame::DrawScene()
{
    glCallList(floorList);
    glCallList(wallList);

    glPushMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(ballPos.x + 0.5f, 0.5f, ballPos.y + 0.5f);
    glMultMatrixf(ballMatrix);
    glCallList(ballList);
    glPopMatrix();

    glPushMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(cratePos.x, 0.0f, cratePos.y);
    glCallList(crateList);
    glPopMatrix();

    // The backdrop comes after everything opaque on the board: where the
    // board covers it, the depth test rejects it before its picture is
    // read, which spares the renderer a good part of a screenful of texture
    // work every frame. Nothing drawn so far is blended with it, so the
    // picture is the same as drawing it first.
    glCallList(backdropList);

    // Smoke over every flame put out, a glow and a flame on every flame that
    // burns, from the far row to the near one so that the nearer effects
    // blend over the farther. One smoke effect and one flame effect serve all
    // tiles: each advances once, at its first tile of the frame, and is drawn
    // again where it was at the others.
    //
    // Each effect's particles are the same at every tile but for the tile's
    // place (the squares face the camera, whose orientation is the same
    // everywhere), so they are laid out once and copied to every tile, and
    // the copies are drawn together: the renderer pays its fixed cost per
    // call a few times a frame instead of twice per tile. Glows and flames
    // add light, and sums do not depend on their order, so all of them from
    // one smoke row to the next are drawn in two calls. The smoke darkens
    // what lies behind it, so the light of the rows behind a row of smoke is
    // drawn before that smoke, and the smoke keeps its tile-by-tile order.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const cFlameNode* smoke = model.putOut;
    const cFlameNode* flame = model.flames;
    int smokeLaidOut = 0, flameLaidOut = 0;
    glowBatch.clear();
    flameBatch.clear();
    for (int r = 0; r < kBoardRows; ++r) {
        const float z = static_cast<float>(r);
        if (smoke && smoke->row == r) {
            DrawFireBatch();
            smokeBatch.clear();
            for (; smoke && smoke->row == r; smoke = smoke->next)
                if (smokeEffect)
                    PlaceEffect(*smokeEffect, smokeLaidOut, smokeShape, smokeBatch, smoke->col, z);
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
            if (smokeEffect)
                smokeEffect->DrawVertices(smokeBatch.data(), static_cast<int>(smokeBatch.size()));
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        }
        for (; flame && flame->row == r; flame = flame->next) {
            const float x = flame->col;
            const cColour glow = {1.0f, RandomRange(0.0f, 1.0f), 0.0f, 0.3f};
            // Without its picture the glow would be a flat square: left out.
            if (lightmapTexture >= 0) {
                glowBatch.push_back({1.0f, 0.0f, glow, {x + 1.5f, 0.1f, z - 0.5f}});
                glowBatch.push_back({0.0f, 0.0f, glow, {x - 0.5f, 0.1f, z - 0.5f}});
                glowBatch.push_back({0.0f, 1.0f, glow, {x - 0.5f, 0.1f, z + 1.5f}});
                glowBatch.push_back({1.0f, 1.0f, glow, {x + 1.5f, 0.1f, z + 1.5f}});
            }
            if (flameEffect)
                PlaceEffect(*flameEffect, flameLaidOut, flameShape, flameBatch, x, z);
        }
    }
    DrawFireBatch();
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Adds effect's particles on the tile whose corner is (x, 0, z) to batch.
// laidOut counts the layouts made this frame: the first advances the effect
// and holds what the advancing draw shows (with the particles retired by it,
// shown one last time); the second, what every later tile shows; later tiles
// reuse it.
void cGame::PlaceEffect(cParticleSystem& effect, int& laidOut, std::vector<cParticleSprite>& shape,
                        std::vector<cParticleVertex>& batch, float x, float z)
{
    if (laidOut < 2) {
        effect.UpdateAndCollect(particles->pool, laidOut == 0, shape);
        ++laidOut;
    }
    effect.AppendVertices(shape, x, 0.0f, z, batch);
}

// Draws the glows, then the flames, gathered since the last call, additively,
// the glows over everything (without the depth test), and empties the batches.
void cGame::DrawFireBatch()
{
    if (!glowBatch.empty()) {
        glDisable(GL_DEPTH_TEST);
        BindPicture(lightmapTexture);
        DrawParticleVertices(GL_QUADS, glowBatch.data(), static_cast<int>(glowBatch.size()));
        glEnable(GL_DEPTH_TEST);
        glowBatch.clear();
    }
    if (!flameBatch.empty()) {
        if (flameEffect)
            flameEffect->DrawVertices(flameBatch.data(), static_cast<int>(flameBatch.size()));
        flameBatch.clear();
    }
}

void cGame::DrawOverlay()
{
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    const float S = w * 0.05f;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -S - 1.0f, S + 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    // "Level N" in the top left corner, additive.
    std::snprintf(caption, sizeof caption, "Level %d", levelIndex);
    glPushMatrix();
    glTranslatef(S * 0.5f, h - S, 0.0f);
    glScalef(S, S, S);
    glColor4f(1.0f, 1.0f, 1.0f, 0.6f);
    font->Print(caption, 1, false);
    glPopMatrix();

    // The active piece, turned to show its volume, in the top right corner.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
    glPushMatrix();
    glTranslatef(w - S, h - S, 0.0f);
    glScalef(S, S, S);
    glRotatef(45.0f, 1.0f, 1.0f, 0.278f);
    if (model.ballActive) {
        glCallList(ballList);
    } else {
        glTranslatef(-0.5f, -0.5f, -0.5f);
        glCallList(crateList);
    }
    glPopMatrix();

    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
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
    model.ClearTileAt(ActivePosition());
}

void cGame::Keyboard(unsigned char key, int, int)
{
    if (key >= '1' && key <= '7') {
        camera.Preset(key - '0');
    } else if (key == 13 || key == 32) {
        if (!moving) {
            model.ballActive = model.ballActive ? 0 : 1;
            PlaySound(changeSound, true);
        }
    } else if (key == 27) {
        finished = true;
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
        // The level as it was read: flames burn again, the ball is active.
        // The scene, the camera and the ball's orientation stay.
        model.Read(setName + ".niv", levelIndex, ballPos, cratePos);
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
    if (quadric)
        gluDeleteQuadric(quadric);
    quadric = nullptr;
    DeleteLevelScene();
    for (int& texture : backdropTextures)
        DeletePicture(texture);
    DeletePicture(smokeTexture);
    DeletePicture(lightmapTexture);
    DeletePicture(envTexture);
    DeletePicture(brickTexture);
    DeleteList(backdropList);
    DeleteList(glowList);

    if (played)
        RecordProgress(setName, levelIndex);

    applauseSound = nullptr;
    changeSound = nullptr;
    flameSound = nullptr;
    crateSound = nullptr;
    ballSound = nullptr;
    model.Clear();
}
