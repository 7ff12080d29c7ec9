// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameChoice.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>

#include "Clock.h"
#include "Font.h"
#include "FontCells.h"
#include "Keys.h"
#include "Level.h"
#include "ParticleManager.h"
#include "Progress.h"
#include "Random.h"
#include "Texture.h"
#include "Translate.h"
#include "View.h"

namespace {
constexpr std::uint32_t kStepLength = 750; // ms of the spin-away of a name
// The still part's key during a step; at rest the keys stay below 2^63.
constexpr std::uint64_t kSteppingStill = std::uint64_t{1} << 63;
struct cBurstPlace {
    float x;
    float y;
};
const cBurstPlace kBurstPlaces[4] = {{1.5f, 0.7f}, {-1.5f, 0.7f}, {1.5f, -1.0f}, {-1.5f, -1.0f}};
constexpr float kPanelColour[4] = {0.07f, 0.1f, 0.22f, 1.0f};
// The set's name is set 0.4 high, unless it is too long: then smaller, so
// that the whole name, turned 30 degrees, stays between the two arrows
// (whose inner edges lie 1.525 from the middle) and inside the window.
constexpr float kNameSize = 0.4f;
constexpr float kNameHalfReach = 1.35f; // across the screen, from the middle
constexpr float kGlyphAdvance = 0.625f; // of the size, per character
} // namespace

float cGameChoice::NameSize(std::size_t characters)
{
    // The name's far left corner, turned 30 degrees about the middle of its
    // foot, lies half its length times cos 30 plus its height times sin 30
    // from the middle: that much, for a size of 1.
    const float length = kGlyphAdvance * static_cast<float>(std::max<std::size_t>(characters, 1));
    const float reach = 0.5f * length * 0.8660254f + 0.5f;
    return std::min(kNameSize, kNameHalfReach / reach);
}

cGameChoice::cGameChoice(RefPtr<AudioDevice> device, float soundVolume) : cStage(std::move(device), soundVolume)
{
    OpenSoundEffect(this->device, "./Wavs/affair.wav", soundVolume, affairSound);
    OpenSoundEffect(this->device, "./Wavs/tut.wav", soundVolume, tutSound);

    titleTexture.Reset(LoadTexture(LocalPicture("textures/ChoixPartie.jpg").c_str(), false, false));
    leftArrowTexture.Reset(LoadTexture("textures/LeftArrow.jpg", false, false));
    rightArrowTexture.Reset(LoadTexture("textures/RightArrow.jpg", false, false));
    levelTexture.Reset(LoadTexture(LocalPicture("textures/Niveau.jpg").c_str(), false, false));

    particles->Load("Ini/Partie.ini");
    font->Load("textures/Font.jpg", true);

    titleList.Reset(MakeQuadList(titleTexture.Gl(), 2.0f, 1.0f));
    leftArrowList.Reset(MakeQuadList(leftArrowTexture.Gl(), 0.75f, 0.375f));
    rightArrowList.Reset(MakeQuadList(rightArrowTexture.Gl(), 0.75f, 0.375f));
    levelList.Reset(MakeQuadList(levelTexture.Gl(), 1.0f, 0.5f));
    smallLeftArrowList.Reset(MakeQuadList(leftArrowTexture.Gl(), 0.5f, 0.25f));
    smallRightArrowList.Reset(MakeQuadList(rightArrowTexture.Gl(), 0.5f, 0.25f));
    // A dark, opaque panel over what lies behind the chooser (the set's name
    // among it), so that the heading, the arrows and the level's number
    // stand on it alone; white and the game's additive blending come back
    // after it.
    panelList.Generate();
    glNewList(panelList.Name(), GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(kPanelColour);
    glBegin(GL_QUADS);
    glVertex3f(-1.25f, -1.7f, 0.0f);
    glVertex3f(1.25f, -1.7f, 0.0f);
    glVertex3f(1.25f, 0.3f, 0.0f);
    glVertex3f(-1.25f, 0.3f, 0.0f);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glEndList();

    stepStart = 0;
    stepDirection = 0;
    highestLevel = 0;
    levelIndex = -1;
    setChosen = false;
    StartSearch();

    // Resume on the set last started; the first set when it is gone.
    const std::string lastSet = ReadLastSetName();
    while (setName != lastSet) {
        if (!search.Next()) {
            search.Close();
            StartSearch();
            break;
        }
        ++position;
        ReadEntry();
    }

    explosion = particles->Find("Explosion");
    particles->StartAll(-1);
}

void cGameChoice::ReadEntry()
{
    ++entryReads;
    if (!search.IsOpen()) {
        setName.clear();
        countLabel.clear();
        return;
    }
    setName = search.SetName();
    const int count = cLevel::CountLevels(search.FileSize());
    char label[32];
    std::snprintf(label, sizeof label, TrN("%d level", "%d levels", static_cast<unsigned long>(count)), count);
    countLabel = label;

    records.clear();
    int solved = 0;
    for (int level = 0; level < count; ++level) {
        records.push_back(ReadLevelRecord(setName, level));
        solved += records.back().solved;
    }
    solvedLabel.clear();
    solvedWhole = solved > 0 && solved == count;
    char line[96];
    if (solvedWhole)
        std::snprintf(line, sizeof line, TrN("Solved", "All %d solved", static_cast<unsigned long>(count)), count);
    else if (solved > 0)
        std::snprintf(line, sizeof line, Tr("%d of %d solved"), solved, count);
    if (solved > 0)
        solvedLabel = line;
}

void cGameChoice::StartSearch()
{
    search.Start();
    position = 0;
    ReadEntry();
}

void cGameChoice::Step()
{
    if (stepDirection > 0) {
        if (search.Next()) {
            ++position;
            ReadEntry();
        } else {
            search.Close();
            StartSearch();
        }
    } else {
        search.Close();
        const std::int32_t previous = position - 1;
        StartSearch();
        if (previous < 0) {
            while (search.Next())
                ++position;
        } else {
            for (std::int32_t i = 0; i < previous && search.Next(); ++i)
                ++position;
        }
        ReadEntry();
    }
    stepDirection = 0;
    stepStart = 0;
}

void cGameChoice::Draw()
{
    // The step in progress: how far the shown name has spun away (0 to 1),
    // or over, and the next set shows at rest.
    float f = 0.0f;
    if (stepDirection != 0) {
        const std::uint32_t t = timeGetTime() - stepStart;
        if (t > kStepLength)
            Step();
        else
            f = static_cast<float>(t) * 0.0013333333f;
    }

    // What stays the same from frame to frame is kept with the picture: at
    // rest everything but the explosions (the set shown, as ReadEntry last
    // read it, and the chooser's level); during a step the title and the
    // arrows, while the name spins away over them.
    const bool stepping = stepDirection != 0;
    const std::uint64_t still = stepping ? kSteppingStill
                                         : (static_cast<std::uint64_t>(entryReads) << 32) |
                                               static_cast<std::uint32_t>(levelIndex + 1);
    if (!background.StartFrame(still)) {
        DrawTitleAndArrows();
        if (!stepping)
            DrawSetAndChooser(0.0f);
        background.KeepStill();
    }
    if (stepping)
        DrawSetAndChooser(f);

    // The explosions go over everything, blended, never hidden: as the name
    // and the chooser leave the state.
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    if (explosion && !explosion->IsActive()) {
        const cBurstPlace& place = kBurstPlaces[RandomBelow(4)];
        explosion->pos.x = place.x;
        explosion->pos.y = place.y;
        explosion->Start(-1);
    }

    particles->UpdateAndDrawAll(true);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void cGameChoice::DrawTitleAndArrows() const
{
    glPushMatrix();
    glTranslatef(0.0f, 1.0f, 0.0f);
    titleList.Call();
    glPopMatrix();
    glPushMatrix();
    glTranslatef(-1.9f, -0.7f, 0.0f);
    leftArrowList.Call();
    glPopMatrix();
    glPushMatrix();
    glTranslatef(1.9f, -0.7f, 0.0f);
    rightArrowList.Call();
    glPopMatrix();
}

void cGameChoice::DrawSetAndChooser(float f) const
{
    // The set's name and size; during a step it spins one turn, flies 50
    // units away and fades out, then the new set shows at rest.
    glPushMatrix();
    glColor4f(1.0f, 0.2f, 0.2f, 1.0f - f);
    glTranslatef(0.0f, -0.7f, -50.0f * f);
    glRotatef(stepDirection < 0 ? 30.0f + 360.0f * f : 30.0f - 360.0f * f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The name stands on the line it always had, the count under it at its
    // own size.
    const float nameSize = NameSize(GlyphCount(setName.c_str()));
    glPushMatrix();
    glScalef(nameSize, nameSize, nameSize);
    glTranslatef(0.0f, 0.5f, 0.0f);
    font->Print(setName.c_str(), 0, true);
    glPopMatrix();
    glScalef(kNameSize, kNameSize, kNameSize);
    glTranslatef(0.0f, -0.5f, 0.0f);
    font->Print(countLabel.c_str(), 0, true);
    if (!solvedLabel.empty()) {
        glTranslatef(0.0f, -0.8f, 0.0f);
        glScalef(0.6f, 0.6f, 0.6f);
        DrawSolvedCount(1.0f - f);
    }
    glPopMatrix();

    if (levelIndex >= 0) {
        glPushMatrix();
        panelList.Call();
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        levelList.Call();
        glTranslatef(-0.9f, -0.9f, 0.0f);
        smallLeftArrowList.Call();
        glTranslatef(1.8f, 0.0f, 0.0f);
        smallRightArrowList.Call();
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glTranslatef(-1.03f, 0.0f, 0.0f);
        glScalef(0.7f, 0.7f, 0.7f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        char number[12];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(levelIndex));
        font->Print(number, 0, true);
        // The level's record, centred under the number.
        glTranslatef(0.13f / 0.7f, -0.5f / 0.7f, 0.0f);
        glScalef(0.32f, 0.32f, 0.32f);
        DrawLevelRecord();
        glPopMatrix();
    }
}

void cGameChoice::DrawSolvedCount(float alpha) const
{
    if (solvedWhole)
        glColor4f(1.0f, 0.85f, 0.2f, alpha);
    font->Print(solvedLabel.c_str(), 0, true);
}

void cGameChoice::DrawLevelRecord() const
{
    if (levelIndex < 0 || levelIndex >= static_cast<std::int32_t>(records.size()))
        return;
    const cLevelRecord& record = records[static_cast<std::size_t>(levelIndex)];
    if (record.solved) {
        glColor4f(1.0f, 0.85f, 0.2f, 1.0f);
        char line[96];
        std::snprintf(line, sizeof line, Tr("Solved, best %d"), record.fewestMoves);
        font->Print(line, 0, true);
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
        font->Print(Tr("Not solved yet"), 0, true);
    }
}

void cGameChoice::ChooseSet()
{
    const std::int32_t last = cLevel::CountLevels(search.FileSize()) - 1;
    // Stored values below 0 (a set that ended at once records -1) count as 0.
    highestLevel = std::min(std::max(ReadMaxLevel(setName), 0), last);
    levelIndex = std::min(std::max(ReadLastLevel(setName), 0), last);
    if (levelIndex == 0 && highestLevel == 0) {
        setChosen = true;
        finished = true;
    }
}

void cGameChoice::Keyboard(unsigned char key, int, int)
{
    if (key == keys::Enter || key == keys::Space) {
        // No set in the folder: nothing to start.
        if (!search.IsOpen())
            return;
        if (levelIndex < 0) {
            ChooseSet();
        } else {
            setChosen = true;
            finished = true;
        }
        if (setChosen)
            WriteLastSetName(setName);
    } else if (key == keys::Escape) {
        if (levelIndex < 0) {
            setChosen = false;
            finished = true;
        } else {
            levelIndex = -1;
        }
    }
}

void cGameChoice::SpecialKey(int key, int, int)
{
    if (stepDirection != 0 || (key != GLUT_KEY_LEFT && key != GLUT_KEY_RIGHT))
        return;
    if (levelIndex < 0) {
        PlaySound(affairSound, true);
        stepStart = timeGetTime();
        stepDirection = key == GLUT_KEY_RIGHT ? 1 : -1;
    } else if (key == GLUT_KEY_LEFT) {
        if (levelIndex - 1 < 0) {
            levelIndex = 0;
        } else {
            --levelIndex;
            PlaySound(tutSound, true);
        }
    } else {
        if (levelIndex + 1 > highestLevel) {
            levelIndex = highestLevel;
        } else {
            ++levelIndex;
            PlaySound(tutSound, true);
        }
    }
}

cGameChoice::~cGameChoice()
{
    search.Close();
    affairSound = nullptr;
    tutSound = nullptr;
}

namespace {

// The click's point lies in the box of width x height centred on (cx, cy).
bool Inside(double x, double y, double cx, double cy, double width, double height)
{
    return x >= cx - width / 2 && x <= cx + width / 2 && y >= cy - height / 2 && y <= cy + height / 2;
}

} // namespace

// The arrows step between sets (between levels once the chooser is open),
// a click on the set's name chooses it; in the chooser its small arrows step
// and a click on the number or its heading starts the level. The right
// button goes back, as Escape does.
void cGameChoice::Mouse(const cClick& click)
{
    if (click.button == cClick::Button::Right) {
        Keyboard(keys::Escape, 0, 0);
        return;
    }
    if (click.button == cClick::Button::WheelUp || click.button == cClick::Button::WheelDown) {
        SpecialKey(click.button == cClick::Button::WheelUp ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT, 0, 0);
        return;
    }
    double x = 0, y = 0;
    if (click.button != cClick::Button::Left ||
        !FrontPoint(click.x, click.y, click.width, click.height, kFrontCameraDistance, 0.0, x, y))
        return;
    if (Inside(x, y, -1.9, -0.7, 0.75, 0.375)) {
        SpecialKey(GLUT_KEY_LEFT, 0, 0);
    } else if (Inside(x, y, 1.9, -0.7, 0.75, 0.375)) {
        SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    } else if (levelIndex < 0) {
        if (Inside(x, y, 0.0, -0.7, 2.8, 0.8))
            Keyboard(keys::Enter, 0, 0);
    } else if (Inside(x, y, -0.9, -0.9, 0.5, 0.25)) {
        SpecialKey(GLUT_KEY_LEFT, 0, 0);
    } else if (Inside(x, y, 0.9, -0.9, 0.5, 0.25)) {
        SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    } else if (Inside(x, y, 0.0, -0.9, 1.2, 0.3) || Inside(x, y, 0.0, 0.0, 1.0, 0.5)) {
        Keyboard(keys::Enter, 0, 0);
    }
}
