// SPDX-License-Identifier: GPL-3.0-or-later
// The gamepad's and the keyboard layout's mapping to the screens' keys, and
// the way from a pixel back to the scene. No window, no device.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <cmath>

#include "Controls.h"
#include "View.h"

TEST(Controls, EveryPadButtonGivesTheKeyTheScreensAlreadyAnswer)
{
    using Kind = cScreenInput::Kind;
    struct Case {
        PadButton button;
        Kind kind;
        int code;
    };
    const Case cases[] = {
        {PadButton::A, Kind::Key, 13},          {PadButton::B, Kind::Key, 27},
        {PadButton::Start, Kind::Key, 27},      {PadButton::X, Kind::Key, 'u'},
        {PadButton::Y, Kind::Key, 'h'},         {PadButton::Back, Kind::Special, GLUT_KEY_F2},
        {PadButton::Up, Kind::Special, GLUT_KEY_UP},
        {PadButton::Down, Kind::Special, GLUT_KEY_DOWN},
        {PadButton::Left, Kind::Special, GLUT_KEY_LEFT},
        {PadButton::Right, Kind::Special, GLUT_KEY_RIGHT},
        {PadButton::Other, Kind::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        const cScreenInput input = PadInput(c.button);
        EXPECT_EQ(input.kind, c.kind);
        EXPECT_EQ(input.code, c.code);
    }
    EXPECT_EQ(PadInput(PadButton::LeftShoulder).kind, Kind::Wheel);
    EXPECT_EQ(PadInput(PadButton::LeftShoulder).wheel, cClick::Button::WheelDown);
    EXPECT_EQ(PadInput(PadButton::RightShoulder).wheel, cClick::Button::WheelUp);
}

// A road of stick positions: each lean past half way presses once, a stick
// held there presses nothing more, and only a return within a quarter lets
// the same direction press again.
TEST(Controls, TheStickPressesOnceALeanAndNeedsToComeBackBeforeItPressesAgain)
{
    struct Step {
        int x, y;
        PadButton pressed;
    };
    const Step road[] = {
        {0, 0, PadButton::Other},          {10000, 0, PadButton::Other},     // not yet half way
        {20000, 0, PadButton::Right},      {32767, 0, PadButton::Other},     // held
        {12000, 0, PadButton::Other},      {20000, 0, PadButton::Other},     // not back within a quarter
        {5000, 0, PadButton::Other},       {20000, 3000, PadButton::Right},  // back, then again
        {0, 0, PadButton::Other},          {-3000, -30000, PadButton::Up},
        {0, 0, PadButton::Other},          {-32768, 20000, PadButton::Left}, // the larger lean wins
        {0, 0, PadButton::Other},          {1000, 32767, PadButton::Down},
    };
    cStickAsPad stick;
    for (const Step& step : road) {
        SCOPED_TRACE(std::to_string(step.x) + ", " + std::to_string(step.y));
        EXPECT_EQ(stick.Move(step.x, step.y), step.pressed);
    }
}

TEST(Controls, TheDigitRowGivesTheCameraDigitsOnAzertyLayoutsWithoutShift)
{
    const unsigned char azerty[] = {'&', 0xE9, '"', '\'', '(', '-', 0xE8};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(LayoutDigit(azerty[i]), '1' + i) << i;
        EXPECT_EQ(LayoutDigit('1' + i), '1' + i) << i;
    }
    EXPECT_EQ(LayoutDigit(0xA7), '6') << "the Belgian layout's 6";
    const unsigned char others[] = {'a', 'u', 'h', '8', '0', 13, 27};
    for (unsigned char other : others)
        EXPECT_EQ(LayoutDigit(other), other);
}

// The pixel under a point of the scene, projected as OpenGL would, leads
// back to that point.
TEST(View, APixelLeadsBackToThePointOfTheSceneDrawnThere)
{
    struct Case {
        int width, height;
        double px, py; // a point on the plane z = 0 seen from the front camera
    };
    const Case cases[] = {{640, 480, 0.0, 0.0}, {640, 480, 1.9, -0.7}, {1920, 1080, -1.9, -0.7}, {400, 800, 1.5, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const double distance = 4.375;
        const double half = std::tan(FieldOfView(c.width, c.height) * 3.14159265358979 / 360.0) * distance;
        const double aspect = static_cast<double>(c.width) / c.height;
        const int x = static_cast<int>((c.px / (half * aspect) + 1.0) / 2.0 * c.width);
        const int y = static_cast<int>((1.0 - c.py / half) / 2.0 * c.height);
        double wx = 0, wy = 0;
        ASSERT_TRUE(FrontPoint(x, y, c.width, c.height, distance, 0.0, wx, wy));
        const double pixel = 2.0 * half / c.height; // one pixel's size at that plane
        EXPECT_NEAR(wx, c.px, 1.5 * pixel);
        EXPECT_NEAR(wy, c.py, 1.5 * pixel);
    }
    double wx, wy;
    EXPECT_FALSE(FrontPoint(1, 1, 0, 0, 4.375, 0.0, wx, wy)) << "no window";
    EXPECT_FALSE(FrontPoint(1, 1, 640, 480, 4.375, 5.0, wx, wy)) << "a plane behind the eye";
}
