// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.h"

#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "Clock.h"
#include "Font.h"
#include "FontCells.h"
#include "GamePictures.h"
#include "ParticleManager.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "Translate.h"

// Drawing the playing screen's frames: advancing a move, the camera, the
// scene, the effects on the flames and the overlay.

using namespace game_pictures;

namespace {

// The ball turns this far for every tile it rolls.
constexpr float kRollDegreesPerTile = 163.0f;

// The ring under the active piece: 2 tiles across (its bright circle lies
// 0.68 tile from the middle, just outside the ball and the crate's sides),
// a cool colour that no flame or floor has, added to the floor.
constexpr float kMarkerHalfSize = 1.0f;
constexpr float kMarkerColour[4] = {0.35f, 0.8f, 1.0f, 1.0f};

// A hidden part of a piece: its picture at this brightness, this much over
// what hides it.
constexpr float kHiddenPieceShade = 0.85f;
constexpr float kHiddenPieceAlpha = 0.6f;

// The corner text's backing: dark, a little blue, most of the way opaque.
constexpr float kCornerBackingColour[4] = {0.02f, 0.03f, 0.08f, 0.62f};
// The corner text's size in the top view, in S.
constexpr float kTopViewCaptionScale = 0.55f;

} // namespace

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
        const cVec2 before = ballPos;
        // The whole elapsed time counts, however long the frame was: Move
        // stops the piece in front of the first obstacle on its way. (Only a
        // gap of more than 24 days would not fit Move's milliseconds.)
        const int milliseconds = elapsed > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(elapsed);
        // The session steps the active piece through the model's Move.
        const cSlideStep step = session.Slide(milliseconds);
        const int result = step.result;
        moving = !step.stopped;
        // A burst where each flame went out; the last one of the level, put
        // out within the best count, gets the big one.
        for (int i = 0; i < step.putOutCount; ++i)
            StartBurst(step.solvedWithinBest, step.putOut[i].col, step.putOut[i].row);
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

    session.Update();
    camera.Follow(ActivePosition(), elapsed);
    camera.LookAt();
    DrawScene();
    DrawOverlay();

    if (!finished && !moving && model.IsSolved()) {
        RecordSolvedLevel();
        LoadLevel(false);
    }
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
    // The board, the walls, the pieces and the backdrop are drawn in white
    // (or, where a picture is missing, in a plain colour without texture):
    // their pictures show as they are, so the renderer is told to take them
    // as they are, which spares it a colour per pixel for the same pixels.
    // The ring under the active piece has a colour of its own.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    floorList.Call();
    wallList.Call();

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    DrawActiveMarker();
    DrawHintOnFloor();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    glPushMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(ballPos.x + 0.5f, 0.5f, ballPos.y + 0.5f);
    glMultMatrixf(ballMatrix);
    ballList.Call();
    glPopMatrix();

    glPushMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(cratePos.x, 0.0f, cratePos.y);
    crateList.Call();
    glPopMatrix();
    DrawHiddenPieces();

    // The backdrop comes after everything opaque on the board, so that the
    // depth test hides it wherever the board stands in front of it. Nothing
    // drawn so far is blended with it, so the picture is the same as drawing
    // it first.
    DrawBackdropAroundBoard();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // Smoke over every flame put out, a glow and a flame on every flame that
    // burns, from the far row to the near one so that the nearer effects
    // blend over the farther. One smoke effect and one flame effect serve all
    // tiles: each advances once, at its first tile of the frame, and is drawn
    // again where it was at the others.
    //
    // Each effect's particles are the same at every tile but for the tile's
    // place (the squares face the camera, whose orientation is the same
    // everywhere). The first tile, which alone shows the particles retired
    // by the advance one last time, gets the particles themselves; for the
    // others the effect is drawn once into a picture of its own (an
    // impostor), and each of them gets one square showing it. Without
    // impostors the particles are laid out once and copied to every tile.
    // Either way the copies are drawn together: the renderer pays its fixed
    // cost per call a few times a frame instead of twice per tile. Glows and
    // flames add light, and sums do not depend on their order, so all of
    // them from one smoke row to the next are drawn in a few calls. The smoke
    // darkens what lies behind it, so the light of the rows behind a row of
    // smoke is drawn before that smoke, and the smoke keeps its row order.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const cFlameNode* smoke = model.putOut;
    const cFlameNode* flame = model.flames;
    int smokeLaidOut = 0, flameLaidOut = 0;
    const float flamePixels = fireImpostors && flame ? PixelsPerUnitNear(flame) : 0.0f;
    const float smokePixels = fireImpostors && smoke ? PixelsPerUnitNear(smoke) : 0.0f;
    flameBatch.clear();
    flameSquares.clear();
    for (int r = 0; r < kBoardRows; ++r) {
        const float z = static_cast<float>(r);
        if (smoke && smoke->row == r) {
            DrawFireBatch();
            smokeBatch.clear();
            smokeSquares.clear();
            for (; smoke && smoke->row == r; smoke = smoke->next)
                if (smokeEffect)
                    PlaceEffect(*smokeEffect, smokeLaidOut, smokeShape, smokeBatch, smokeImpostor, smokeSquares,
                                smokePixels, smoke->col, z);
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
            if (smokeEffect)
                smokeEffect->DrawVertices(smokeBatch.data(), static_cast<int>(smokeBatch.size()));
            smokeImpostor.Draw(smokeSquares.data(), static_cast<int>(smokeSquares.size()));
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        }
        for (; flame && flame->row == r; flame = flame->next) {
            const float x = flame->col;
            const cColour glow = {1.0f, RandomRange(0.0f, 1.0f), 0.0f, 0.3f};
            // Without its picture there is no glow (Add leaves it out).
            glowField.Add(flame->col, r, glow);
            if (flameEffect)
                PlaceEffect(*flameEffect, flameLaidOut, flameShape, flameBatch, flameImpostor, flameSquares,
                            flamePixels, x, z);
        }
    }
    DrawFireBatch();
    DrawBursts();
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// The parts of the ball and the crate that a wall (or the other piece) hides
// from the camera, drawn again where the depth test fails: in their own
// pictures, dimmed and mixed over what hides them, so that no camera ever
// loses a piece. Drawn a hair towards the camera, so that the pieces' own
// visible surfaces never count as hidden.
void cGame::DrawHiddenPieces()
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT |
                 GL_CURRENT_BIT);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(kHiddenPieceShade, kHiddenPieceShade, kHiddenPieceShade, kHiddenPieceAlpha);

    glPushMatrix();
    glTranslatef(ballPos.x + 0.5f, 0.5f, ballPos.y + 0.5f);
    glMultMatrixf(ballMatrix);
    ballTexture.Bind();
    gluSphere(quadric, 0.5, 20, 10);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(cratePos.x, 0.0f, cratePos.y);
    crateList.Call();
    glPopMatrix();
    glPopAttrib();
}

// The floor is opaque and always nearer than the backdrop, so no backdrop
// pixel inside the floor's outline on the screen can show. Rasterizing those
// pixels only for the depth test to reject them costs the software renderer
// a tenth of a frame with a full board, so the backdrop is drawn only where
// the outline leaves the window uncovered: band by band of window rows, the
// scissor keeps the parts of the band left and right of what the outline
// covers across the whole band. The outline is taken a little inside the
// floor's edges, so the backdrop and the floor overlap rather than leave a
// seam. When a corner of the floor is not in front of the eye, the backdrop
// is drawn whole.
void cGame::DrawBackdropAroundBoard()
{
    constexpr float kInset = 0.05f;
    constexpr double kNearest = 0.95; // the near plane of the view
    constexpr int kBandRows = 48;
    // The faces in the order the box was always drawn in.
    static constexpr int kFaceOrder[4] = {3, 0, 1, 2}; // front, left, right, down
    const auto drawWhole = [this] {
        for (int face : kFaceOrder)
            backdropFaces[face].Call();
    };
    if (!backdropAroundBoard) {
        drawWhole();
        return;
    }

    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    constexpr int kMostRows = 8192;
    if (viewport[3] > kMostRows || viewport[2] <= 0 || viewport[3] <= 0) {
        drawWhole();
        return;
    }
    const float x0 = kInset, x1 = kBoardColumns - kInset, z0 = kInset, z1 = kBoardRows - kInset;
    const float corners[4][3] = {{x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}};
    double u[4], v[4];
    for (int k = 0; k < 4; ++k) {
        const float* c = corners[k];
        const double depth = -(model[2] * c[0] + model[6] * c[1] + model[10] * c[2] + model[14]);
        GLdouble z = 0.0;
        if (!(depth > kNearest) ||
            gluProject(c[0], c[1], c[2], model, projection, viewport, &u[k], &v[k], &z) != GL_TRUE) {
            drawWhole();
            return;
        }
    }
    // The part of the window row at height y that the outline covers: from
    // the leftmost to the rightmost crossing of its sides; none outside it.
    const auto across = [&](double y, double& left, double& right) {
        left = INFINITY, right = -INFINITY;
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            const double lowV = std::min(v[k], v[n]), highV = std::max(v[k], v[n]);
            if (y < lowV || y > highV || highV == lowV)
                continue;
            const double x = u[k] + (u[n] - u[k]) * (y - v[k]) / (v[n] - v[k]);
            left = std::min(left, x), right = std::max(right, x);
        }
    };

    // The window's parts to draw: runs of whole open bands, and the sides
    // of the bands the outline crosses.
    struct cRect {
        int x, y, width, height;
    };
    constexpr int kMostRects = 3 * (kMostRows / kBandRows + 1) + 1;
    cRect rects[kMostRects];
    int count = 0;
    const int left = viewport[0], right = viewport[0] + viewport[2];
    const int bottom = viewport[1], top = viewport[1] + viewport[3];
    int openFrom = -1; // the lowest row of whole open bands not yet listed
    for (int y = bottom; y < top; y += kBandRows) {
        const int rows = std::min(kBandRows, top - y);
        // The outline is convex: what it covers across the whole band is
        // what it covers at both of the band's outer pixel centres.
        double l0, r0, l1, r1;
        across(y + 0.5, l0, r0);
        across(y + rows - 0.5, l1, r1);
        const double from = std::max(l0, l1), to = std::min(r0, r1);
        const int coveredFrom = from < to ? static_cast<int>(std::ceil(std::clamp<double>(from, left, right))) : 0;
        const int coveredTo = from < to ? static_cast<int>(std::floor(std::clamp<double>(to, left, right))) : 0;
        if (coveredTo <= coveredFrom) {
            if (openFrom < 0)
                openFrom = y;
            continue;
        }
        if (openFrom >= 0)
            rects[count++] = {left, openFrom, right - left, y - openFrom};
        openFrom = -1;
        if (coveredFrom > left)
            rects[count++] = {left, y, coveredFrom - left, rows};
        if (coveredTo < right)
            rects[count++] = {coveredTo, y, right - coveredTo, rows};
    }
    if (openFrom >= 0)
        rects[count++] = {left, openFrom, right - left, top - openFrom};

    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (int face : kFaceOrder)
        for (int i = 0; i < count; ++i) {
            glScissor(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
            backdropFaces[face].Call();
        }
    glPopAttrib();
}

// A soft ring on the floor under the active piece, added to what lies there;
// drawn before the pieces, which cover its middle, and moving with the piece.
void cGame::RingOnFloor(float x, float y, float z, float e) const
{
    markerTexture.Bind();
    glBegin(GL_QUADS);
    Vertex(1.0f, 0.0f, x + e, y, z - e);
    Vertex(0.0f, 0.0f, x - e, y, z - e);
    Vertex(0.0f, 1.0f, x - e, y, z + e);
    Vertex(1.0f, 1.0f, x + e, y, z + e);
    glEnd();
}

void cGame::DrawActiveMarker()
{
    if (!markerTexture.Valid())
        return;
    const cVec2 p = ActivePosition();
    const float x = p.x + 0.5f, z = p.y + 0.5f, y = 0.02f, e = kMarkerHalfSize;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4fv(kMarkerColour);
    RingOnFloor(x, y, z, e);
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cGame::StartBurst(bool big, int col, int row)
{
    std::vector<cParticleSystem*>& kind = big ? bigBursts : bursts;
    if (kind.empty())
        return;
    // A free instance, or else the first one, restarted.
    auto it = std::find_if(kind.begin(), kind.end(), [](cParticleSystem* e) { return !e->IsActive(); });
    cParticleSystem* effect = it != kind.end() ? *it : kind.front();
    effect->pos.x = static_cast<float>(col) + 0.5f;
    effect->pos.z = static_cast<float>(row) + 0.5f;
    effect->stopped = true;
    effect->Start(-1);
}

// The bursts under way, each at its own place, adding light.
void cGame::DrawBursts()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    for (auto* kind : {&bursts, &bigBursts})
        for (cParticleSystem* effect : *kind)
            if (effect->IsActive())
                effect->UpdateAndDraw(particles->pool, true);
}

// Adds effect's particles on the tile whose corner is (x, 0, z) to batch, or
// the square of its impostor to squares. laidOut counts the layouts made this
// frame: the first advances the effect and holds what the advancing draw
// shows (with the particles retired by it, shown one last time), and goes to
// the first tile as particles; the second, what every later tile shows: the
// impostor is drawn from it (pixelsPerUnit: the screen's density at the
// nearest of those tiles), or without impostor the tiles copy it.
void cGame::PlaceEffect(cParticleSystem& effect, int& laidOut, std::vector<cParticleSprite>& shape,
                        std::vector<cParticleVertex>& batch, cEffectImpostor& impostor,
                        std::vector<cParticleVertex>& squares, float pixelsPerUnit, float x, float z)
{
    const bool pictured = fireImpostors && impostor.Ready() && effect.texture != -1;
    if (laidOut < 2) {
        effect.UpdateAndCollect(particles->pool, laidOut == 0, shape);
        ++laidOut;
        if (laidOut == 2 && pictured)
            impostor.Render(effect, shape,
                            &impostor == &smokeImpostor ? cEffectImpostor::Blend::Darkens
                                                        : cEffectImpostor::Blend::Adds,
                            pixelsPerUnit);
    }
    if (laidOut == 2 && pictured)
        impostor.AppendSquare(x, 0.0f, z, squares);
    else
        effect.AppendVertices(shape, x, 0.0f, z, batch);
}

// How many pixels a unit of the scene spans on the screen at the nearest of
// tiles (with half a tile of margin toward the camera), for the camera in
// force.
float cGame::PixelsPerUnitNear(const cFlameNode* tiles) const
{
    GLfloat m[16], p[16];
    GLint viewport[4] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, viewport);
    float nearest = INFINITY;
    for (const cFlameNode* tile = tiles; tile; tile = tile->next) {
        const float x = tile->col + 0.5f, y = 0.5f, z = tile->row + 0.5f;
        const float depth = -(m[2] * x + m[6] * y + m[10] * z + m[14]);
        nearest = std::min(nearest, depth);
    }
    nearest = std::max(nearest - 0.5f, 0.5f);
    const float across = std::fabs(p[0]) * 0.5f * static_cast<float>(viewport[2]);
    const float down = std::fabs(p[5]) * 0.5f * static_cast<float>(viewport[3]);
    return std::max(across, down) / nearest;
}

// Makes ready what the flames and the smoke draw with, so that frames
// allocate nothing: the impostors (when the driver can draw into a
// texture), and room in the batches for every tile of the board.
void cGame::PrepareFireDrawing()
{
    constexpr int kImpostorSize = 512;
    constexpr std::size_t kTiles = kBoardColumns * kBoardRows;
    fireImpostors = false;
    if (flameEffect && flameEffect->texture != -1 && flameImpostor.Create(kImpostorSize))
        fireImpostors = true;
    if (smokeEffect && smokeEffect->texture != -1 && smokeImpostor.Create(kImpostorSize))
        fireImpostors = true;
    const auto particlesOf = [](const cParticleSystem* effect) {
        return effect ? static_cast<std::size_t>(std::clamp(effect->total, 0, 4096)) : 0;
    };
    const std::size_t flameParticles = particlesOf(flameEffect), smokeParticles = particlesOf(smokeEffect);
    flameShape.reserve(flameParticles);
    smokeShape.reserve(smokeParticles);
    flameImpostor.Reserve(static_cast<int>(flameParticles));
    smokeImpostor.Reserve(static_cast<int>(smokeParticles));
    // With impostors only the first tile's particles are batched; without,
    // every tile's.
    const std::size_t copies = flameImpostor.Ready() ? 1 : kTiles;
    flameBatch.reserve(4 * flameParticles * copies);
    smokeBatch.reserve(4 * smokeParticles * (smokeImpostor.Ready() ? 1 : kBoardColumns));
    flameSquares.reserve(4 * kTiles);
    smokeSquares.reserve(4 * kBoardColumns);
}

// Draws the glows, then the flames, gathered since the last call, additively,
// the glows over everything (without the depth test), and empties the batches.
void cGame::DrawFireBatch()
{
    glowField.Draw();
    if (!flameBatch.empty()) {
        if (flameEffect)
            flameEffect->DrawVertices(flameBatch.data(), static_cast<int>(flameBatch.size()));
        flameBatch.clear();
    }
    if (!flameSquares.empty()) {
        flameImpostor.Draw(flameSquares.data(), static_cast<int>(flameSquares.size()));
        flameSquares.clear();
    }
}

void cGame::DrawOverlay()
{
    // Laid out on the window as it is now; the corners' size follows the
    // window's width up to a 4:3 shape, so a wide window does not get huge
    // corners.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float w = static_cast<float>(viewport[2]), h = static_cast<float>(viewport[3]);
    const float S = std::min(w, h * 4.0f / 3.0f) * 0.05f;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -S - 1.0f, S + 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    // "Level N" in the top left corner, additive, on a dark backing. From
    // the top view the board's far edge comes up to a little over S below
    // the window's top: there the text is set smaller, in the band above it.
    std::snprintf(caption, sizeof caption, Tr("Level %d"), levelIndex);
    const float size = camera.mode == 7 ? S * kTopViewCaptionScale : S;
    const float y = camera.mode == 7 ? h - S * 0.1f - size * 0.5f : h - S;
    FormatMoveCount();
    DrawCornerTextBacking(S * 0.5f, y, size);
    glPushMatrix();
    glTranslatef(S * 0.5f, y, 0.0f);
    glScalef(size, size, size);
    glColor4f(1.0f, 1.0f, 1.0f, 0.6f);
    font->Print(caption, 1, false);
    glPopMatrix();
    DrawMoveCount(S * 0.5f, y, size);

    // The active piece, turned to show its volume, in the top right corner.
    DrawIconBacking(w - S, h - S, S);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
    glPushMatrix();
    glTranslatef(w - S, h - S, 0.0f);
    glScalef(S, S, S);
    glRotatef(45.0f, 1.0f, 1.0f, 0.278f);
    if (model.ballActive) {
        ballList.Call();
    } else {
        glTranslatef(-0.5f, -0.5f, -0.5f);
        crateList.Call();
    }
    glPopMatrix();
    DrawLevelBanner(w, h, S);
    DrawAidLines(w, h, S);

    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// "Moves n" and, once the search has found it, "best m", into moveText.
void cGame::FormatMoveCount()
{
    const int best = session.BestCount();
    const int moveCount = session.MoveCount();
    int length = best >= 0 ? std::snprintf(moveText, sizeof moveText, Tr("Moves %d best %d"), moveCount, best)
                           : std::snprintf(moveText, sizeof moveText, Tr("Moves %d"), moveCount);
    if (session.HintsUsed() > 0 && length > 0 && static_cast<std::size_t>(length) < sizeof moveText)
        std::snprintf(moveText + length, sizeof moveText - length, Tr(" hints %d"), session.HintsUsed());
}

// Where the move count starts: "Level N" (its glyphs advance the font's
// advance of its size) and a little more than a blank after it.
static float MoveCountOffset(const char* caption, float size)
{
    return size * static_cast<float>(cFont::kAdvance) * (static_cast<float>(GlyphCount(caption)) + 0.5f);
}

// The move count after the level number (at left, y, in glyphs size high),
// smaller and dimmer, with the same additive blend.
void cGame::DrawMoveCount(float left, float y, float size)
{
    glPushMatrix();
    glTranslatef(left + MoveCountOffset(caption, size), y, 0.0f);
    glScalef(size * 0.5f, size * 0.5f, size * 0.5f);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    font->Print(moveText, 1, false);
    glPopMatrix();
}

// A dark band behind the level number and the move count (both centred on
// y, the number size high from left), so that their light reads on a light
// sky or over the board alike. The additive blend is given back after.
void cGame::DrawCornerTextBacking(float left, float y, float size)
{
    const float right = left + MoveCountOffset(caption, size) +
                        size * 0.5f * 0.625f * static_cast<float>(GlyphCount(moveText));
    const float pad = size * 0.2f;
    const float x0 = left - pad, x1 = right + pad, y0 = y - size * 0.5f - pad * 0.5f, y1 = y + size * 0.5f + pad * 0.5f;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glColor4fv(kCornerBackingColour);
    glBegin(GL_QUADS);
    glVertex3f(x1, y0, 0.0f);
    glVertex3f(x1, y1, 0.0f);
    glVertex3f(x0, y1, 0.0f);
    glVertex3f(x0, y0, 0.0f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

// A dark disc behind the corner icon, so that the piece reads against a
// light or a dark sky alike, then a faint light rim around it.
void cGame::DrawIconBacking(float x, float y, float S)
{
    if (!lightmapTexture.Valid())
        return;
    // Both pictures cover the square of half-side 1.25 S round the icon; the
    // ring's bright circle lies 0.85 S from the middle: outside the turned
    // crate too.
    const float e = S * 1.25f;
    const auto square = [&] {
        glBegin(GL_QUADS);
        Vertex(1.0f, 0.0f, x + e, y - e, 0.0f);
        Vertex(1.0f, 1.0f, x + e, y + e, 0.0f);
        Vertex(0.0f, 1.0f, x - e, y + e, 0.0f);
        Vertex(0.0f, 0.0f, x - e, y - e, 0.0f);
        glEnd();
    };
    lightmapTexture.Bind();
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glColor4f(0.85f, 0.85f, 0.85f, 1.0f);
    square();
    if (markerTexture.Valid()) {
        markerTexture.Bind();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(kMarkerColour[0], kMarkerColour[1], kMarkerColour[2], 0.8f);
        square();
    }
}

// At the start of every level, a large "Level N" in the middle of the
// screen that grows from 2 S to 3.5 S high and fades out within
// kLevelBannerMs, over the new board.
void cGame::DrawLevelBanner(float w, float h, float S)
{
    const std::uint32_t age = timeGetTime() - levelStartTime;
    // Without the font picture the glyphs are plain squares: at this size
    // they would hide the new board, so the banner is left out.
    if (age >= kLevelBannerMs || !font->HasPicture())
        return;
    const float t = static_cast<float>(age) / static_cast<float>(kLevelBannerMs);
    const float size = S * (2.0f + 1.5f * t);
    // Full for the first fifth, then fading out.
    const float alpha = t < 0.2f ? 1.0f : 1.0f - (t - 0.2f) / 0.8f;
    // The icon's lists turn blending off on their way out.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glPushMatrix();
    glTranslatef(w * 0.5f, h * 0.5f, 0.0f);
    glScalef(size, size, size);
    glColor4f(1.0f, 0.85f, 0.5f, alpha);
    font->Print(caption, 1, true);
    glPopMatrix();
}
