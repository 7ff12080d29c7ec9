// SPDX-License-Identifier: GPL-3.0-or-later
// The game's process-wide objects and the GLUT callbacks that drive the
// current screen. main (Main.cpp) opens the display and calls StartUp; from
// then on every frame and every key goes through the callbacks below, and the
// current screen changes only inside SwitchStage.
#pragma once
#include <string>

#include "Audio.h"
#include "Settings.h"
#include "Stage.h"

// The one screen that exists; replaced only by SwitchStage, destroyed by Quit.
extern cStage* currentStage;
// Released at process exit in the order popSound, music, audioDevice.
extern RefPtr<AudioDevice> audioDevice;
extern RefPtr<OutputStream> music;     // the music now playing, or empty
extern RefPtr<OutputStream> popSound;  // "./Wavs/pop.wav", played at every screen switch
// Created by StartUp, never deleted.
extern cSettings* settings;

// The OpenGL state every screen relies on, set once by StartUp (and by tests
// that build screens without it).
void SetScreenGlState();

// Work that needs no window, started before main opens it so that it runs
// while the windowing system and the OpenGL driver load (a tenth of a second
// with the software renderer): the audio device opens and the intro's font
// picture is read, each on a thread of its own. StartUp takes both; without
// this call it does the same work itself.
void PrepareStartUp();

// One-time set-up once the window or game mode exists: the OpenGL state every
// screen relies on, the callbacks, the audio device, the settings, the switch
// sound, the intro screen and its music. Does not enter the main loop.
void StartUp();

// Instead of StartUp, for `calbra-game --play FILE --level N`: the same
// set-up, then straight to the playing screen on level N of the set file FILE
// (any path). The game ends when that screen finishes (the player leaves it
// or plays the set to its end), records no progress and opens no page. False,
// with nothing started, when FILE cannot be read. The set is read from a copy
// in the Levels folder, removed when the game ends.
bool StartPlaying(const std::string& file, int level);

// The picture follows the window: the viewport is the whole window and the
// projection keeps its shape (see FieldOfView in View.h).
void OnReshape(int width, int height);
// Display and idle: takes the gamepads' presses, draws the current screen,
// swaps, switches screens. In full screen it hides a cursor that rests.
void OnDisplay();
// Hand the key to the current screen, then switch screens. Alt+Enter and F11
// switch full screen instead, on every screen; the digit row's keys of an
// AZERTY layout come as the digits (LayoutDigit).
void OnKeyboard(unsigned char key, int x, int y);
void OnSpecial(int key, int x, int y);
// A mouse press goes to the current screen's Mouse, then screens switch.
// Any motion shows the cursor.
void OnMouse(int button, int state, int x, int y);
void OnMotion(int x, int y);
// Hidden (unmapped, minimised), the window gets no frames; shown, they
// start again.
void OnWindowStatus(int state);
// The window is hidden: the idle callback is off and no frame is drawn.
bool WindowHidden();
// Between a window and full screen; the choice is stored as "FullScreen".
void ToggleFullScreen();

// Destroys the current screen (which writes what it keeps), leaves game
// mode, opens the home page when asked to (and the player did not turn that
// off, ReadOpenManualOnQuit) and ends the process with code 0. Does not
// return.
[[noreturn]] void EndGame(bool openHomePage);
// The player quits (the menu's entry, the window's close button): EndGame(true).
[[noreturn]] void Quit();

// When the current screen has finished: plays the switch sound, destroys it
// and creates the next screen by the transition table, changing the music
// where the table says so, or quits (the menu's quit entry).
void SwitchStage();

// The home page opened when the game ends (a build setting).
inline constexpr const char* kHomePage = CALBRA_HOME_PAGE;

// The address Quit opens: the build's web address; or, when the build names
// none, the manual beside the running game ("manual.html" in its folder, as a
// file:// address of the file itself), or kHomePage, the installed copy, when
// that is missing.
std::string HomePage();
