// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gamepad.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kMaxPads = 8;

struct cPad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    cStickAsPad stick;
    int axisX = 0, axisY = 0;
};

cPad pads[kMaxPads];
bool opened = false;

cPad* PadOf(SDL_JoystickID id)
{
    for (cPad& pad : pads)
        if (pad.controller && pad.id == id)
            return &pad;
    return nullptr;
}

void Add(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (PadOf(id))
        return;
    for (cPad& pad : pads) {
        if (!pad.controller) {
            pad.controller = SDL_GameControllerOpen(deviceIndex);
            pad.id = pad.controller ? id : -1;
            pad.stick = cStickAsPad();
            pad.axisX = pad.axisY = 0;
            return;
        }
    }
}

void Remove(SDL_JoystickID id)
{
    if (cPad* pad = PadOf(id)) {
        SDL_GameControllerClose(pad->controller);
        *pad = cPad();
    }
}

PadButton ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::Right;
    default:
        return PadButton::Other;
    }
}

} // namespace

bool OpenGamepads()
{
    if (opened)
        return true;
    // Without the udev daemon (a container, a minimal system) SDL's udev
    // path never hears of a pad plugged in: SDL then watches /dev/input
    // itself. A choice the player made in the environment stands.
    std::error_code error;
    if (!std::filesystem::exists("/run/udev/control", error))
        setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 0);
    // Leave SIGINT and SIGTERM to their default: they end the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The game has a window of its own (GLUT's): the controllers are read
    // whether or not SDL thinks it has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    opened = true;
    // Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED.
    return true;
}

void PollGamepads(void (*deliver)(PadButton button))
{
    if (!opened)
        return;
    SDL_Event event;
    SDL_GameControllerUpdate();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Add(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (PadOf(event.cbutton.which)) {
                const PadButton button = ButtonOf(event.cbutton.button);
                if (button != PadButton::Other)
                    deliver(button);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (cPad* pad = PadOf(event.caxis.which)) {
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    pad->axisX = event.caxis.value;
                else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                    pad->axisY = event.caxis.value;
                else
                    break;
                const PadButton button = pad->stick.Move(pad->axisX, pad->axisY);
                if (button != PadButton::Other)
                    deliver(button);
            }
            break;
        default:
            break;
        }
    }
    // The joystick events under the controller events are not used; they
    // would pile up in the queue.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYDEVICEREMOVED);
}

void CloseGamepads()
{
    if (!opened)
        return;
    for (cPad& pad : pads)
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
    for (cPad& pad : pads)
        pad = cPad();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened = false;
}
