// SPDX-License-Identifier: GPL-3.0-or-later
// The front screens in views of several shapes, as the game's reshape sets
// them: the foam background reaches every edge of a wide view, and in a 4:3
// view it lies where it always did. With CALBRA_SHOT_DIR set, each frame is
// also written there as a PPM picture, to compare builds or to look at.
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Clock.h"
#include "GameChoice.h"
#include "GlTestContext.h"
#include "Help.h"
#include "Menu.h"
#include "Options.h"
#include "ScreenFixture.h"
#include "Settings.h"
#include "Stage.h"

namespace {

struct Shape {
    const char* name;
    int width;
    int height;
};

void WritePpm(const std::string& path, const std::vector<unsigned char>& rgb, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int row = height - 1; row >= 0; --row)
        std::fwrite(&rgb[static_cast<std::size_t>(row) * width * 3], 1, static_cast<std::size_t>(width) * 3, file);
    std::fclose(file);
}

class WideViewTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        // A foam of one colour, so a pixel tells whether it is foam; the
        // screens' own pictures are missing and draw nothing.
        WritePicture("Mousse.jpg", 40, 90, 200);
        WriteSound("pop.wav");
    }
    void TearDown() override
    {
        if (!IsSkipped())
            SetView(GlTestContext::Width(), GlTestContext::Height());
        ScreenTest::TearDown();
    }
};

} // namespace

TEST_F(WideViewTest, TheFoamScreensCoverWideViewsToTheirEdges)
{
    cSettings settings;
    RefPtr<OutputStream> music;
    const std::pair<const char*, std::function<cStage*()>> screens[] = {
        {"menu", [&] { return new cMenu(device, 1.0f); }},
        {"choice", [&] { return new cGameChoice(device, 1.0f); }},
        {"options", [&] { return new cOptions(device, &settings, music, 1.0f); }},
        {"help", [&] { return new cHelp(device, 1.0f); }},
    };
    const Shape shapes[] = {{"4x3", 640, 480}, {"16x9", 640, 360}, {"16x10", 640, 400}, {"21x9", 640, 274}};
    const char* shots = std::getenv("CALBRA_SHOT_DIR");
    for (const auto& [name, make] : screens) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(name) + " " + shape.name);
            SetView(shape.width, shape.height);
            ClockFreeze(kStartClock);
            std::unique_ptr<cStage> screen(make());
            for (int frame = 0; frame < 3; ++frame) {
                ClockAdvance(40);
                screen->Draw();
            }
            const std::vector<unsigned char> rgb = GlTestContext::ReadPixels(0, 0, shape.width, shape.height);
            if (shots)
                WritePpm(std::string(shots) + "/" + name + "-" + shape.name + ".ppm", rgb, shape.width, shape.height);
            // The four corners and the middles of the sides are foam.
            const int xs[] = {0, shape.width / 2, shape.width - 1};
            const int ys[] = {0, shape.height / 2, shape.height - 1};
            for (int x : xs) {
                for (int y : ys) {
                    if (x == shape.width / 2 && y == shape.height / 2)
                        continue;
                    if (std::string(name) == "help" && y != shape.height - 1 && x != 0 && x != shape.width - 1)
                        continue; // the sheet lies over the top middle
                    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * shape.width + x) * 3];
                    EXPECT_GT(p[2], 120) << "no foam at " << x << ", " << y;
                }
            }
        }
    }
}
