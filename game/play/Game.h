// The playing screen: plays the levels of a set from a start level. Escape
// leaves (back to the level-set choice); finishing the set sets setCompleted.
#pragma once
#include <string>

#include "Stage.h"

class cGame : public cStage {
public:
    bool setCompleted = false; // the last level of the set has been solved
    std::string setName;       // at most 32 characters
    int levelIndex;

    cGame(const std::string& setName, int levelIndex, RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
};
