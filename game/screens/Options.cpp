// SPDX-License-Identifier: GPL-3.0-or-later
#include "Options.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Font.h"
#include "Keys.h"
#include "ParticleManager.h"
#include "KeptLevel.h"
#include "Progress.h"
#include "Records.h"
#include "Translate.h"
#include "View.h"

namespace {
constexpr std::uint16_t kTopTenths = 10;
// The entries by number, and the order in which they are shown and the up
// and down arrows go through them: the dead-end warning's choice sits with
// the other settings, above the reset and the way back.
constexpr int kWarningEntry = 4;
constexpr int kEntries = 5;
const char* const kLabels[kEntries] = {N_("Music volume"), N_("Sound volume"), N_("Reset the levels"),
                                       N_("Back to main menu"), N_("Dead-end warning")};
const int kShownOrder[kEntries] = {0, 1, kWarningEntry, 2, 3};
// The height of each entry's label, by entry number.
const float kLabelY[kEntries] = {1.5f, 0.5f, -1.0f, -1.6f, -0.4f};

int ShownPlace(int entry)
{
    for (int place = 0; place < kEntries; ++place)
        if (kShownOrder[place] == entry)
            return place;
    return 0;
}
const char* const kScale = "0 1 2 3 4 5 6 7 8 9 10";

std::uint16_t Tenths(float volume) { return static_cast<std::uint16_t>(std::lround(volume * 10.0f)); }
float Volume(std::uint16_t tenths) { return static_cast<float>(tenths) * 0.1f; }
} // namespace

cOptions::cOptions(RefPtr<AudioDevice> device, cSettings* settingsStore, RefPtr<OutputStream> musicStream,
                   float soundVolume)
    : cStage(std::move(device), soundVolume), settingsStore(settingsStore), musicStream(std::move(musicStream))
{
    musicTenths = Tenths(settingsStore->GetMusicVolume());
    deadEndWarning = settingsStore->deadEndWarning;
    soundTenths = Tenths(settingsStore->GetSoundVolume());
    OpenSoundEffect(this->device, "./Wavs/tut.wav", soundVolume, tutSound);

    // Drawn with blending on: multiplies what lies behind it by 0.3.
    panelList.Generate();
    glNewList(panelList.Name(), GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glColor4f(0.7f, 0.7f, 0.7f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(-1.25f, -1.5f, 0.0f);
    glVertex3f(1.25f, -1.5f, 0.0f);
    glVertex3f(1.25f, 0.5f, 0.0f);
    glVertex3f(-1.25f, 0.5f, 0.0f);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glEndList();

    font->Load("textures/Font.jpg", true);
    particles->Load("Ini/OptionsPS.ini");
    optionEffect = particles->Find("Option");
    entry = 0;
    askingReset = false;
    if (optionEffect)
        optionEffect->Start(-1);
}

void cOptions::Draw()
{
    // The text changes only with the selected entry (the levels show in the
    // marks, not in the text): it is the frame's still part, kept with the
    // picture for the entry it shows.
    const std::uint64_t shown = entry | (deadEndWarning ? 0x100u : 0u);
    const bool kept = background.StartFrame(shown);

    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (!kept) {
        DrawText();
        background.KeepStill();
    }

    // The marks under the two values move every frame. Text and marks both
    // add their light to what lies behind them (the blending adds, and
    // sums do not depend on their order), so the marks drawn over the kept
    // text give the same pixels as marks drawn row by row between the lines.
    // The mark sits under the digit of the value: the digits of "0 1 ... 10"
    // lie 1.25 glyph widths apart, 0.272 units at the scale's size; the
    // selected scale is 1.5 times larger, mark too.
    if (optionEffect) {
        for (int row = 4; row < 6; ++row) {
            const bool selected = row % 4 == entry;
            const float value = static_cast<float>(row == 4 ? musicTenths : soundTenths);
            glPushMatrix();
            glTranslatef(0.0f, 5.2f - static_cast<float>(row), 0.0f);
            if (selected)
                glScalef(1.5f, 1.5f, 1.5f);
            glTranslatef(value * 0.272f - 1.39f, -0.25f, 0.0f);
            optionEffect->UpdateAndDraw(particles->pool, true);
            glPopMatrix();
        }
    }

    if (askingReset) {
        panelList.Call();
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        glPushMatrix();
        glScalef(0.25f, 0.25f, 0.25f);
        font->Print(Tr("Are you sure ?"), 0, true);
        glPopMatrix();
        glPushMatrix();
        glTranslatef(0.0f, -1.0f, 0.0f);
        glScalef(0.25f, 0.25f, 0.25f);
        font->Print(Tr("(Y)es / (N)o"), 0, true);
        glPopMatrix();
    }

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cOptions::DrawText() const
{
    // Rows 0 to 3: the entries (at kLabelY); rows 4 and 5: the scales of the
    // two volumes at y = 1.2 and 0.2; row 6: the dead-end warning's choice.
    // The selected entry (and its scale) is red and larger.
    for (int row = 0; row < 7; ++row) {
        const int rowEntry = row == 6 ? kWarningEntry : row % 4;
        const bool selected = rowEntry == entry;
        glPushMatrix();
        if (row < 4 || row == 6)
            glTranslatef(0.0f, kLabelY[rowEntry], 0.0f);
        else
            glTranslatef(0.0f, 5.2f - static_cast<float>(row), 0.0f);
        if (selected) {
            glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
            glScalef(0.25f, 0.25f, 0.25f);
        } else {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glScalef(0.1667f, 0.1667f, 0.1667f);
        }
        if (row == 6) {
            char label[96];
            // TRANSLATORS: an option and its value, "Dead-end warning: On".
            std::snprintf(label, sizeof label, Tr("%s: %s"), Tr(kLabels[kWarningEntry]),
                          deadEndWarning ? Tr("On") : Tr("Off"));
            font->Print(label, 0, true);
        } else if (row < 4) {
            font->Print(Tr(kLabels[row]), 0, true);
        } else {
            glScalef(1.3f, 1.3f, 1.3f);
            font->Print(kScale, 1, true);
        }
        glPopMatrix();
    }
}

void cOptions::StoreAndLeave()
{
    settingsStore->SetMusicVolume(musicTenths);
    settingsStore->SetSoundVolume(soundTenths);
    settingsStore->deadEndWarning = deadEndWarning;
    settingsStore->Save();
    finished = true;
}

void cOptions::Keyboard(unsigned char key, int, int)
{
    if (askingReset) {
        if (key == 'Y' || key == 'y') {
            askingReset = false;
            ResetProgress();
            ResetRecords();
            ResetKeptLevels();
        } else if (key == 'N' || key == 'n' || key == keys::Escape) {
            askingReset = false;
        }
        return;
    }
    if (key == keys::Enter || key == keys::Space) {
        if (entry == 2)
            askingReset = true;
        else if (entry == 3)
            StoreAndLeave();
        else if (entry == kWarningEntry)
            ToggleWarning();
    } else if (key == keys::Escape) {
        StoreAndLeave();
    }
}

void cOptions::ToggleWarning()
{
    deadEndWarning = !deadEndWarning;
    PlaySound(tutSound, true);
}

void cOptions::MusicDown()
{
    if (musicTenths == 0)
        return;
    --musicTenths;
    PlaySound(tutSound, true);
    if (musicStream) {
        if (musicTenths == 0)
            musicStream->stop();
        musicStream->setVolume(Volume(musicTenths));
    }
}

void cOptions::MusicUp()
{
    // Only the top of the scale stops the right arrow: a level above it (from
    // a hand-edited options file) goes on up, as far as the number can hold.
    if (musicTenths == kTopTenths || musicTenths == UINT16_MAX)
        return;
    ++musicTenths;
    PlaySound(tutSound, true);
    if (musicStream) {
        musicStream->setVolume(Volume(musicTenths));
        if (musicTenths == 1)
            musicStream->play();
    }
}

void cOptions::SoundDown()
{
    if (soundTenths == 0)
        return;
    --soundTenths;
    if (tutSound)
        tutSound->setVolume(Volume(soundTenths));
    PlaySound(tutSound, true);
}

void cOptions::SoundUp()
{
    if (soundTenths == kTopTenths || soundTenths == UINT16_MAX)
        return;
    ++soundTenths;
    if (tutSound)
        tutSound->setVolume(Volume(soundTenths));
    PlaySound(tutSound, true);
}

void cOptions::SpecialKey(int key, int, int)
{
    if (askingReset)
        return;
    switch (key) {
    case GLUT_KEY_UP:
        PlaySound(tutSound, true);
        entry = static_cast<std::uint16_t>(kShownOrder[(ShownPlace(entry) + kEntries - 1) % kEntries]);
        break;
    case GLUT_KEY_DOWN:
        PlaySound(tutSound, true);
        entry = static_cast<std::uint16_t>(kShownOrder[(ShownPlace(entry) + 1) % kEntries]);
        break;
    case GLUT_KEY_LEFT:
        if (entry == 0)
            MusicDown();
        else if (entry == 1)
            SoundDown();
        else if (entry == kWarningEntry)
            ToggleWarning();
        break;
    case GLUT_KEY_RIGHT:
        if (entry == 0)
            MusicUp();
        else if (entry == 1)
            SoundUp();
        else if (entry == kWarningEntry)
            ToggleWarning();
        break;
    default:
        break;
    }
}

cOptions::~cOptions()
{
    musicStream = nullptr;
    tutSound = nullptr;
}

// A click on an entry selects it, and on "Reset the levels", "Back to main
// menu" or the dead-end warning also does what Enter does; a click on a volume's scale sets
// that volume to the number clicked. While the question shows, a click on
// "(Y)es" or "(N)o" answers it. The right button goes back (or answers no).
void cOptions::Mouse(const cClick& click)
{
    if (click.button == cClick::Button::Right) {
        Keyboard(askingReset ? 'n' : keys::Escape, 0, 0);
        return;
    }
    double x = 0, y = 0;
    if (click.button != cClick::Button::Left ||
        !FrontPoint(click.x, click.y, click.width, click.height, kFrontCameraDistance, 0.0, x, y))
        return;
    if (askingReset) {
        // "(Y)es / (N)o", centred on y = -1 at a quarter of the glyph size.
        if (y > -1.15 && y < -0.85 && x > -0.95 && x < 0.95) {
            if (x < -0.1)
                Keyboard('y', 0, 0);
            else if (x > 0.1)
                Keyboard('n', 0, 0);
        }
        return;
    }
    // The scales: "0 1 ... 10" under the two volumes, y = 1.2 and 0.2; the
    // value v stands at v x 0.272 - 1.39, 1.5 times that while selected.
    for (std::uint16_t scale = 0; scale < 2; ++scale) {
        const double s = entry == scale ? 1.5 : 1.0;
        const double rowY = 1.2 - scale;
        if (y < rowY - 0.1 * s || y > rowY + 0.1 * s || x < s * -1.55 || x > s * 1.55)
            continue;
        long value = std::lround((x / s + 1.39) / 0.272);
        value = value < 0 ? 0 : value > 10 ? 10 : value;
        if (entry != scale) {
            entry = scale;
            PlaySound(tutSound, true);
        }
        const std::uint16_t& now = scale == 0 ? musicTenths : soundTenths;
        for (int step = 0; step < 10 && now != value; ++step)
            SpecialKey(now < value ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT, 0, 0);
        return;
    }
    // The entries at kLabelY, centred, each glyph 0.625 of its size wide (a
    // quarter of a unit while selected); the dead-end warning's label ends
    // in ": On" or ": Off".
    for (std::uint16_t row = 0; row < kEntries; ++row) {
        const std::size_t glyphs = std::strlen(Tr(kLabels[row])) + (row == kWarningEntry ? 5 : 0);
        const double halfWidth = glyphs * 0.625 * 0.25 / 2;
        if (std::fabs(y - kLabelY[row]) > 0.13 || std::fabs(x) > halfWidth)
            continue;
        if (entry != row) {
            entry = row;
            PlaySound(tutSound, true);
        }
        if (row >= 2)
            Keyboard(keys::Enter, 0, 0);
        return;
    }
}
