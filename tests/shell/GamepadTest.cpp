// SPDX-License-Identifier: GPL-3.0-or-later
// A player on a gamepad: SDL's virtual joystick, plugged in while the game
// runs, is driven through its buttons and stick only; the shell's frames
// take what it did, from the intro through the menu and the level-set
// choice into a level, which the pad solves.
#include <gtest/gtest.h>

#include <SDL.h>

#include <typeinfo>

#include "Clock.h"
#include "Game.h"
#include "GameChoice.h"
#include "Gamepad.h"
#include "Intro.h"
#include "Menu.h"
#include "ShellFixture.h"

namespace {

class GamepadTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (IsSkipped())
            return;
        FreezeClock(1000);
        ASSERT_TRUE(OpenGamepads());
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        device = index;
    }
    void TearDown() override
    {
        if (pad)
            SDL_JoystickClose(pad);
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        CloseGamepads();
        ShellFixture::TearDown();
    }

    // One frame of the game, as GLUT's idle callback runs it, 20 ms after
    // the one before.
    void Frame()
    {
        ClockAdvance(20);
        OnDisplay();
    }

    void Press(SDL_GameControllerButton button)
    {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        Frame();
        SDL_JoystickSetVirtualButton(pad, button, 0);
        Frame();
    }

    // Frames until the current screen is of type T (at most limit frames).
    template <class T>
    bool FramesUntil(int limit = 400)
    {
        for (int i = 0; i < limit && !dynamic_cast<T*>(currentStage); ++i)
            Frame();
        return dynamic_cast<T*>(currentStage) != nullptr;
    }

    SDL_Joystick* pad = nullptr;
    int device = -1;
};

} // namespace

TEST_F(GamepadTest, APadPluggedInWhileTheGameRunsPlaysFromTheIntroIntoALevelAndSolvesIt)
{
    currentStage = new cIntro(audioDevice, settings->GetSoundVolume());
    Frame(); // the pad arrives

    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(FramesUntil<cMenu>(5)) << "A did not leave the intro";
    // The d-pad turns the prism to "Options" and back; A chooses "Play".
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    auto* menu = dynamic_cast<cMenu*>(currentStage);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->turnDirection, 1);
    for (int i = 0; i < 100 && menu->turnDirection != 0; ++i)
        Frame();
    EXPECT_EQ(menu->Choice(), MenuChoice::Options);
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    for (int i = 0; i < 100 && menu->turnDirection != 0; ++i)
        Frame();
    EXPECT_EQ(menu->Choice(), MenuChoice::Play);
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(FramesUntil<cGameChoice>(5));

    // The set "Test" is listed and nothing of it played yet: A starts its
    // first level.
    auto* choice = dynamic_cast<cGameChoice*>(currentStage);
    for (int i = 0; i < 400 && !choice->search.IsOpen(); ++i)
        Frame();
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(FramesUntil<cGame>(5)) << "A did not start the level";
    auto* game = dynamic_cast<cGame*>(currentStage);
    ASSERT_EQ(game->levelIndex, 0);

    // The ball stands at (3, 5), the flame at (3, 8): the stick leant down
    // pushes it over the flame. The first level is solved, the second shown.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Frame();
    EXPECT_TRUE(game->moving) << "the stick did not push";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    for (int i = 0; i < 200 && game->levelIndex == 0; ++i)
        Frame();
    ASSERT_EQ(currentStage, game);
    EXPECT_EQ(game->levelIndex, 1) << "the level was not solved";

    // A switches, X takes the switch back, the shoulders change the camera,
    // B (as Escape) leaves for the level-set choice.
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(game->model.ballActive) << "A switches to the crate";
    Press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(game->model.ballActive) << "X took the switch back";
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(game->camera.mode, 2);
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(game->camera.mode, 7);
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(FramesUntil<cGameChoice>(5)) << "B did not leave the level";
    // Start is Escape too: from the level-set choice back to the menu.
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(FramesUntil<cMenu>(5)) << "Start did not go back";
}

namespace {

// SDL's allocations on this thread (the sound's thread mixes on its own),
// counted while counting is on; each is passed on to the functions SDL had
// before.
SDL_malloc_func realMalloc;
SDL_calloc_func realCalloc;
SDL_realloc_func realRealloc;
SDL_free_func realFree;
thread_local bool counting = false;
int allocations = 0;

void* CountedMalloc(size_t size)
{
    allocations += counting;
    return realMalloc(size);
}
void* CountedCalloc(size_t count, size_t size)
{
    allocations += counting;
    return realCalloc(count, size);
}
void* CountedRealloc(void* memory, size_t size)
{
    allocations += counting;
    return realRealloc(memory, size);
}

void Ignore(PadButton) {}

} // namespace

// Once the pad is open and its events have passed once, polling it (presses,
// releases, the stick) allocates nothing.
TEST_F(GamepadTest, PollingAPadAllocatesNothing)
{
    auto road = [&] {
        for (int round = 0; round < 3; ++round) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
            PollGamepads(Ignore);
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
            PollGamepads(Ignore);
        }
    };
    road(); // the pad arrives, the event queue grows to what the road needs
    EXPECT_EQ(allocations, 0);
    SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
    ASSERT_EQ(SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, realFree), 0);
    counting = true;
    road();
    counting = false;
    SDL_SetMemoryFunctions(realMalloc, realCalloc, realRealloc, realFree);
    EXPECT_EQ(allocations, 0);
}
