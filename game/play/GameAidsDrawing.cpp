// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.h"

#include <cstdio>
#include <cstring>

#include "Clock.h"
#include "Font.h"
#include "FontCells.h"
#include "Translate.h"

// Drawing the play aids: the hint's arrow on the floor, the bottom line
// (no way out, the hint in words, a short notice) and the line over the
// next level's banner that says how the level solved went.

namespace {

// The hint's colour: a fresh green that neither the flames, the floors nor
// the active piece's ring have.
constexpr float kHintColour[4] = {0.3f, 1.0f, 0.45f, 0.85f};

// The arrow, in tiles from the middle of the piece's tile: the shaft from
// kShaftStart to kHeadStart, kShaftHalfWidth wide on each side, then the
// head to kTip, kHeadHalfWidth wide at its base.
constexpr float kShaftStart = 0.55f, kHeadStart = 1.25f, kTip = 1.85f;
constexpr float kShaftHalfWidth = 0.14f, kHeadHalfWidth = 0.38f;
// Just above the floor (and the ring), below everything standing on it.
constexpr float kArrowHeight = 0.03f;

// The hint in words: "%s" is the direction.
const char* HintFormat(bool ball, bool switchFirst)
{
    if (switchFirst)
        return ball ? Tr("Hint: switch to the ball, then push it %s") : Tr("Hint: switch to the crate, then push it %s");
    return ball ? Tr("Hint: push the ball %s") : Tr("Hint: push the crate %s");
}

const char* DirectionName(eAction direction)
{
    switch (direction) {
    case eAction::Left: return Tr("left");
    case eAction::Up: return Tr("away");
    case eAction::Right: return Tr("right");
    case eAction::Down: return Tr("towards you");
    case eAction::Switch: break;
    }
    return "";
}

// A dark band behind a centred line of text, which keeps it legible on a
// light floor: it darkens what lies behind it to 1 - 0.6 strength. y is the
// line's middle, size its glyphs' height.
void DrawLineBacking(const char* line, float x, float y, float size, float strength)
{
    const float halfWidth =
        0.5f * static_cast<float>(cFont::kAdvance) * size * static_cast<float>(GlyphCount(line)) + size * 0.6f;
    const float halfHeight = size * 0.85f;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    const float darkening = 0.6f * strength;
    glColor4f(darkening, darkening, darkening, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(x - halfWidth, y - halfHeight, 0.0f);
    glVertex3f(x + halfWidth, y - halfHeight, 0.0f);
    glVertex3f(x + halfWidth, y + halfHeight, 0.0f);
    glVertex3f(x - halfWidth, y + halfHeight, 0.0f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

} // namespace

void cGame::DrawHintOnFloor()
{
    if (session.Hint() != cPlaySession::eHint::Step || moving)
        return;
    const cVerdict& step = session.HintStep();
    const cVec2 piece = step.pushBall ? ballPos : cratePos;
    const float cx = piece.x + 0.5f, cz = piece.y + 0.5f;
    // Along the push (ax, az) and across it (bx, bz), on the floor.
    const int d = static_cast<int>(step.direction);
    const float ax = d == 0 ? -1.0f : d == 2 ? 1.0f : 0.0f;
    const float az = d == 1 ? -1.0f : d == 3 ? 1.0f : 0.0f;
    const float bx = -az, bz = ax;
    const auto at = [&](float along, float across) {
        glVertex3f(cx + ax * along + bx * across, kArrowHeight, cz + az * along + bz * across);
    };

    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(kHintColour);
    glBegin(GL_QUADS);
    at(kShaftStart, -kShaftHalfWidth);
    at(kHeadStart, -kShaftHalfWidth);
    at(kHeadStart, kShaftHalfWidth);
    at(kShaftStart, kShaftHalfWidth);
    glEnd();
    glBegin(GL_TRIANGLES);
    at(kHeadStart, -kHeadHalfWidth);
    at(kTip, 0.0f);
    at(kHeadStart, kHeadHalfWidth);
    glEnd();
    glEnable(GL_TEXTURE_2D);

    // The other piece must move first: a ring of the hint's colour marks it.
    if (step.pushBall != (model.ballActive != 0) && markerTexture.Valid()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(kHintColour[0], kHintColour[1], kHintColour[2], 1.0f);
        RingOnFloor(cx, kArrowHeight, cz, 0.8f);
    }
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cGame::DrawAidLines(float w, float h, float S)
{
    // Without the font picture the glyphs are plain squares that would only
    // hide the board: the lines are left out, as the banner is.
    if (!font->HasPicture())
        return;
    const std::uint32_t now = timeGetTime();

    // The bottom line: a dead end says so until it is left; otherwise the
    // hint asked for, in words, or a short notice.
    char line[160] = {};
    const bool ballActive = model.ballActive != 0;
    const cPlaySession::eHint hint = session.Hint();
    if ((session.DeadEnd() && session.judgeEveryPosition) || hint == cPlaySession::eHint::DeadEnd) {
        std::snprintf(line, sizeof line, "%s", Tr("No way out from here: BackSpace takes back"));
    } else if (hint == cPlaySession::eHint::Thinking) {
        std::snprintf(line, sizeof line, "%s", Tr("Hint: thinking..."));
    } else if (hint == cPlaySession::eHint::Unknown) {
        std::snprintf(line, sizeof line, "%s", Tr("No hint: the level is too large for the solver"));
    } else if (hint == cPlaySession::eHint::Step) {
        const cVerdict& step = session.HintStep();
        std::snprintf(line, sizeof line, HintFormat(step.pushBall, step.pushBall != ballActive),
                      DirectionName(step.direction));
    } else if (notice && now - noticeTime < kNoticeMs) {
        std::snprintf(line, sizeof line, "%s", Tr(notice));
    }
    if (line[0]) {
        const float size = S * 0.5f;
        const float y = S * 0.9f;
        DrawLineBacking(line, w * 0.5f, y, size, 1.0f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        if (session.DeadEnd() || hint == cPlaySession::eHint::DeadEnd)
            glColor4f(1.0f, 0.75f, 0.4f, 1.0f);
        else
            glColor4f(kHintColour[0], kHintColour[1], kHintColour[2], 1.0f);
        glPushMatrix();
        glTranslatef(w * 0.5f, y, 0.0f);
        glScalef(size, size, size);
        font->Print(line, 1, true);
        glPopMatrix();
    }

    // How the level went, over the next level's banner, fading out in the
    // last half of its time. Its band, as dark as the bottom line's and
    // fading with it, ends 2 S above the middle: clear of the banner's
    // letters even at their largest.
    const std::uint32_t age = now - solvedLineTime;
    if (solvedLine[0] && solvedLineTime != 0 && age < kSolvedLineMs) {
        const float t = static_cast<float>(age) / static_cast<float>(kSolvedLineMs);
        const float alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
        const float size = S * 0.7f;
        const float y = h * 0.5f + S * 2.0f + size * 0.85f;
        DrawLineBacking(solvedLine, w * 0.5f, y, size, alpha);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(1.0f, 0.85f, 0.5f, alpha);
        glPushMatrix();
        glTranslatef(w * 0.5f, y, 0.0f);
        glScalef(size, size, size);
        font->Print(solvedLine, 1, true);
        glPopMatrix();
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
