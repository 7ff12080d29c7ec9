// SPDX-License-Identifier: GPL-3.0-or-later
// The whole road of the front screens by keyboard, through the game's own
// screen switch: intro, menu, each menu entry and back, and the start of a
// game with the set and level the choice hands over.
#include <GL/freeglut.h>

#include "Clock.h"
#include "Congratulations.h"
#include "Game.h"
#include "GameChoice.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Options.h"
#include "ScreenFixture.h"
#include "Shell.h"

namespace {

class ScreenRoadTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        audioDevice = device;
        settings = new cSettings;
        currentStage = new cIntro(audioDevice, settings->GetSoundVolume());
    }

    void TearDown() override
    {
        delete currentStage;
        currentStage = nullptr;
        delete settings;
        settings = nullptr;
        music = nullptr;
        audioDevice = nullptr;
        ScreenTest::TearDown();
    }

    // A frame as the display callback runs it (without the swap).
    static void Frame()
    {
        currentStage->Draw();
        SwitchStage();
    }
    static void Key(unsigned char key)
    {
        currentStage->Keyboard(key, 0, 0);
        SwitchStage();
    }
    static void Special(int key)
    {
        currentStage->SpecialKey(key, 0, 0);
        SwitchStage();
    }
    // Turns the menu by one quarter and waits for the turn to end.
    static void Turn(int key)
    {
        Special(key);
        ClockAdvance(1001);
        Frame();
    }

    template <class Screen>
    static Screen* Current()
    {
        return dynamic_cast<Screen*>(currentStage);
    }
};

} // namespace

TEST_F(ScreenRoadTest, WalksEveryFrontScreenByKeyboard)
{
    // Four levels, each with a ball, a crate and a flame that still burns.
    std::string level(192, 'V');
    level[17] = 'B';
    level[34] = 'C';
    level[100] = 'F';
    folder.Write("Levels/First.niv", level + level + level + level);
    folder.Write("Ini/Niveaux.ini", "[First]\nMax=3\nNb=1\n");

    Frame();
    Key(' ');
    ASSERT_NE(Current<cMenu>(), nullptr);
    Frame();

    Turn(GLUT_KEY_RIGHT);
    Key(13);
    ASSERT_NE(Current<cOptions>(), nullptr);
    Frame();
    Key(27);
    ASSERT_NE(Current<cMenu>(), nullptr);
    EXPECT_EQ(Current<cMenu>()->choice, 0) << "every visit starts on entry 0";

    Turn(GLUT_KEY_RIGHT);
    Turn(GLUT_KEY_RIGHT);
    Key(32);
    ASSERT_NE(Current<cHelp>(), nullptr);
    Frame();
    Key(13);
    ASSERT_NE(Current<cMenu>(), nullptr);

    Key(13);
    ASSERT_NE(Current<cGameChoice>(), nullptr);
    Frame();
    Key(27);
    ASSERT_NE(Current<cMenu>(), nullptr);

    Key(13);
    ASSERT_NE(Current<cGameChoice>(), nullptr);
    Frame();
    Key(13);
    ASSERT_NE(Current<cGameChoice>(), nullptr) << "the level chooser opens";
    Special(GLUT_KEY_RIGHT);
    Key(13);
    cGame* game = Current<cGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->setName, "First");
    EXPECT_EQ(game->levelIndex, 2);
}

TEST_F(ScreenRoadTest, EscapeInTheMenuSelectsQuitWithoutLeaving)
{
    Key(27);
    ASSERT_NE(Current<cMenu>(), nullptr);
    Key(27);
    ASSERT_NE(Current<cMenu>(), nullptr);
    EXPECT_EQ(Current<cMenu>()->choice, 3);
    EXPECT_FALSE(Current<cMenu>()->finished);
}
