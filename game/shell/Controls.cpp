// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include <GL/freeglut.h>

#include "Keys.h"

// Translates pad buttons, stick movement and the characters of some number rows into input that a
// keyboard or wheel could have given. The stick yields the same PadButton values that PadInput
// takes, so both can share one mapping. A button without a mapping gives a default cScreenInput.
cScreenInput PadInput(PadButton button)
{
    using Kind = cScreenInput::Kind;
    auto key = [](int code) { return cScreenInput{Kind::Key, code, cClick::Button::WheelUp}; };
    auto special = [](int code) { return cScreenInput{Kind::Special, code, cClick::Button::WheelUp}; };
    switch (button) {
    case PadButton::A:
        return key(keys::Enter);
    case PadButton::B:
    case PadButton::Start:
        return key(keys::Escape);
    case PadButton::X:
        return key('u');
    case PadButton::Y:
        return key('h');
    case PadButton::Back:
        return special(GLUT_KEY_F2);
    case PadButton::Up:
        return special(GLUT_KEY_UP);
    case PadButton::Down:
        return special(GLUT_KEY_DOWN);
    case PadButton::Left:
        return special(GLUT_KEY_LEFT);
    case PadButton::Right:
        return special(GLUT_KEY_RIGHT);
    case PadButton::LeftShoulder:
        return cScreenInput{Kind::Wheel, 0, cClick::Button::WheelDown};
    case PadButton::RightShoulder:
        return cScreenInput{Kind::Wheel, 0, cClick::Button::WheelUp};
    case PadButton::Other:
        break;
    }
    return {};
}

// Reports a push once, then Other until the stick comes back. The gap between the thresholds stops
// jitter: 20000 to the right gives Right, 10000 still counts as held, and 8000 frees it. A swing
// straight to -20000 releases Right and returns Left in the same call.
PadButton cStickAsPad::Move(int axisX, int axisY)
{
    constexpr int kPress = 16384, kRelease = 8192;
    if (held != PadButton::Other) {
        const int along = held == PadButton::Left ? -axisX : held == PadButton::Right ? axisX
                        : held == PadButton::Up   ? -axisY : axisY;
        if (along > kRelease)
            return PadButton::Other;
        held = PadButton::Other;
    }
    const int ax = axisX < 0 ? -axisX : axisX, ay = axisY < 0 ? -axisY : axisY;
    if (ax < kPress && ay < kPress)
        return PadButton::Other;
    // On a tie the horizontal axis wins, so a diagonal gives one direction only.
    if (ax >= ay)
        held = axisX < 0 ? PadButton::Left : PadButton::Right;
    else
        held = axisY < 0 ? PadButton::Up : PadButton::Down;
    return held;
}

// Works on single-byte Latin-1 codes. Characters not listed, digits included, come back unchanged.
unsigned char LayoutDigit(unsigned char key)
{
    switch (key) {
    case '&':
        return '1';
    case 0xE9: // é
        return '2';
    case '"':
        return '3';
    case '\'':
        return '4';
    case '(':
        return '5';
    case '-':
    case 0xA7: // §, the Belgian layout's 6
        return '6';
    case 0xE8: // è
        return '7';
    default:
        return key;
    }
}
