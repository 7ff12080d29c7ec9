// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of a level set. One set is shown at a time, by name and number
// of levels; the left and right arrows step through the sets of "./Levels"
// (wrapping both ways) while the shown name spins away in 750 ms. Enter or
// space confirms the set: when the player has reached a later level of it, a
// level chooser opens in which the arrows pick a level from 0 to the highest
// reached, and Enter or space starts there; otherwise the game starts at level
// 0 at once. Escape closes the chooser, or goes back to the menu.
//
// The screen opens on the set last started (":LastLevel" of the progress
// file) and writes that name only when a game starts.
#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GlObjects.h"
#include "Backdrop.h"
#include "Records.h"
#include "SetSearch.h"
#include "Stage.h"

class cParticleSystem;

class cGameChoice : public cStage {
public:
    cTexture titleTexture;          // "textures/ChoixPartie.jpg"
    cBackdrop background;           // "textures/Mousse.jpg" on its 7 x 7 quad
    cTexture leftArrowTexture;      // "textures/LeftArrow.jpg"
    cTexture rightArrowTexture;     // "textures/RightArrow.jpg"
    cTexture levelTexture;          // "textures/Niveau.jpg", the chooser's heading
    cDisplayList titleList;         // 2 x 1
    cDisplayList leftArrowList;     // 0.75 x 0.375
    cDisplayList rightArrowList;
    cDisplayList levelList;         // 1 x 0.5
    cDisplayList smallLeftArrowList; // 0.5 x 0.25
    cDisplayList smallRightArrowList;
    cDisplayList panelList;         // the chooser's backing panel
    cParticleSystem* explosion;     // "Explosion" of "Ini/Partie.ini", or none
    cSetSearch search;              // the listing, standing on the current set
    std::int32_t position;          // the current set's place in the listing, from 0
    std::uint32_t stepStart;        // clock value at which the running step began
    std::int8_t stepDirection;      // 0 no step, +1 to the next set, -1 to the previous
    std::int32_t highestLevel;      // the highest level the chooser offers
    std::string countLabel;         // "12 levels", "1 level"; empty without a set
    RefPtr<OutputStream> affairSound; // "./Wavs/affair.wav", a step between sets
    RefPtr<OutputStream> tutSound;    // "./Wavs/tut.wav", a step between levels
    bool setChosen;                 // a game starts (true) or back to the menu; read by SwitchStage
    // The level shown in the chooser and handed to the playing screen; -1
    // while the chooser is closed.
    std::int32_t levelIndex;
    std::string setName;            // the current set's name; handed to the playing screen
    // The current set's records, one per level, read with its name; and the
    // line under its size: "3 of 12 solved", "All 12 solved" (the set solved
    // whole, in gold), empty while none is solved.
    std::vector<cLevelRecord> records;
    std::string solvedLabel;
    bool solvedWhole = false;
    // How many times the shown set was read (its name and size may change at
    // each read); names the text the background keeps with the picture.
    std::uint32_t entryReads = 0;

    cGameChoice(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
    void Mouse(const cClick& click) override;
    ~cGameChoice() override;

    // The height of the set's name of this many characters: 0.4, or less
    // for a name too long to fit between the arrows at that size.
    static float NameSize(std::size_t characters);

private:
    // The title and the two arrows: opaque pictures on the background.
    void DrawTitleAndArrows() const;
    // The set's name and size, spun away by f (0 at rest, 1 gone), and the
    // level chooser when it is open.
    void DrawSetAndChooser(float f) const;
    // The solved count under the set's size, faded as the name is.
    void DrawSolvedCount(float alpha) const;
    // In the chooser: whether the level shown is solved, and its record.
    void DrawLevelRecord() const;
    // Reads the name, the number of levels and the records of the set the search stands on.
    void ReadEntry();
    // A new listing, standing on the first set (position 0).
    void StartSearch();
    // Ends the running step: the next or the previous set, wrapping.
    void Step();
    // Enter or space with the chooser closed: opens it on the levels reached,
    // or starts the game at once when only level 0 has been reached.
    void ChooseSet();
};
