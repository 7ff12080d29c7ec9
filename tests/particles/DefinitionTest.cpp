// SPDX-License-Identifier: GPL-3.0-or-later
// Effect definitions: the keys of a section, their defaults, the effect's
// name and the texture table through which effects get their pictures.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "FeedbackCapture.h"
#include "ParticleManager.h"
#include "ParticleSystem.h"
#include "TempGameFolder.h"
#include "TestPictures.h"
#include "TextureCache.h"

namespace {

// Every key of a section: the field it fills, the field's value in a new
// effect (and for a key missing from its section), and a value for the key,
// distinct from every other row's so that a key read into the wrong field
// shows.
struct KeyRow {
    const char* key;
    // A plain function pointer is enough because the lambdas capture nothing. Returning float lets
    // whole-number fields such as total share the table with the others.
    float (*field)(const cParticleSystem&);
    float byDefault;
    // Kept as text because it is written into the file as it stands; the test converts it with
    // std::stof for the comparison.
    const char* value;
};

#define FIELD(expression) [](const cParticleSystem& e) { return static_cast<float>(e.expression); }
// The keys spell "Color" where the fields spell "Colour". A new numeric key needs a row here to be
// covered by both the default and the filling tests. runEjector and texture have no row, since a
// switch and a picture name do not convert like numbers; they have tests of their own. Each value
// also differs from its row's default, so a key that is not read at all shows too.
const KeyRow kKeys[] = {
    {"pos.x", FIELD(pos.x), 0, "1.5"},
    {"pos.y", FIELD(pos.y), 0, "-2.25"},
    {"pos.z", FIELD(pos.z), 0, "3"},
    {"totalParticles", FIELD(total), 300, "77"},
    {"emitsPerMsMin", FIELD(emitsPerMsMin), 300, "0.125"},
    {"emitsPerMsMax", FIELD(emitsPerMsMax), 300, "0.5"},
    {"duration", FIELD(duration), 0, "1234"},
    {"rMin", FIELD(rMin), 0, "0.01"},
    {"rMax", FIELD(rMax), 0, "0.02"},
    {"tMin", FIELD(tMin), 0, "0.03"},
    {"tMax", FIELD(tMax), 0, "0.04"},
    {"pMin", FIELD(pMin), 0, "0.05"},
    {"pMax", FIELD(pMax), 0, "0.06"},
    {"yawMin", FIELD(yawMin), 0, "0.07"},
    {"yawMax", FIELD(yawMax), 6.2831855f, "0.08"},
    {"pitchMin", FIELD(pitchMin), 0, "0.09"},
    {"pitchMax", FIELD(pitchMax), 6.2831855f, "0.10"},
    {"speedMin", FIELD(speedMin), 0.002f, "0.11"},
    {"speedMax", FIELD(speedMax), 0.002f, "0.12"},
    {"lifeMin", FIELD(lifeMin), 2800, "130"},
    {"lifeMax", FIELD(lifeMax), 2800, "140"},
    {"startSizeMin", FIELD(startSizeMin), 0.05f, "0.15"},
    {"startSizeMax", FIELD(startSizeMax), 0.05f, "0.16"},
    {"endSizeMin", FIELD(endSizeMin), 0.05f, "0.17"},
    {"endSizeMax", FIELD(endSizeMax), 0.05f, "0.18"},
    {"startColorMin.r", FIELD(startColourMin.r), 1, "0.21"},
    {"startColorMin.g", FIELD(startColourMin.g), 0.3f, "0.22"},
    {"startColorMin.b", FIELD(startColourMin.b), 0.3f, "0.23"},
    {"startColorMin.a", FIELD(startColourMin.a), 1, "0.24"},
    {"startColorMax.r", FIELD(startColourMax.r), 1, "0.31"},
    {"startColorMax.g", FIELD(startColourMax.g), 0.4f, "0.32"},
    {"startColorMax.b", FIELD(startColourMax.b), 0.4f, "0.33"},
    {"startColorMax.a", FIELD(startColourMax.a), 1, "0.34"},
    {"endColorMin.r", FIELD(endColourMin.r), 0, "0.41"},
    {"endColorMin.g", FIELD(endColourMin.g), 0.3f, "0.42"},
    {"endColorMin.b", FIELD(endColourMin.b), 1, "0.43"},
    {"endColorMin.a", FIELD(endColourMin.a), 0, "0.44"},
    {"endColorMax.r", FIELD(endColourMax.r), 0, "0.51"},
    {"endColorMax.g", FIELD(endColourMax.g), 0.4f, "0.52"},
    {"endColorMax.b", FIELD(endColourMax.b), 1, "0.53"},
    {"endColorMax.a", FIELD(endColourMax.a), 0.5f, "0.54"},
    {"force.x", FIELD(force.x), 0, "0.61"},
    {"force.y", FIELD(force.y), -0.000001f, "0.62"},
    {"force.z", FIELD(force.z), 0, "0.63"},
    {"ejectorPos.x", FIELD(ejectorPos.x), 0, "0.71"},
    {"ejectorPos.y", FIELD(ejectorPos.y), 0, "0.72"},
    {"ejectorPos.z", FIELD(ejectorPos.z), 0, "0.73"},
    {"ejectorPower.x", FIELD(ejectorPower.x), 0.00035f, "0.81"},
    {"ejectorPower.y", FIELD(ejectorPower.y), 0.00035f, "0.82"},
    {"ejectorPower.z", FIELD(ejectorPower.z), 0.00035f, "0.83"},
};
#undef FIELD

// Checks the table's fields and then the state no row covers. The name is left to the callers,
// because it depends on how the effect was made: empty for a new one, the requested section's name
// after a load from an existing file.
void ExpectDefaults(const cParticleSystem& e)
{
    for (const KeyRow& row : kKeys)
        EXPECT_FLOAT_EQ(row.field(e), row.byDefault) << row.key;
    EXPECT_FALSE(e.ejectorOn);
    // -1 stands for no texture; such an effect is drawn as points.
    EXPECT_EQ(e.texture, -1);
    EXPECT_TRUE(e.stopped);
    EXPECT_EQ(e.live, nullptr);
    EXPECT_EQ(e.liveCount, 0);
}

} // namespace

TEST(EffectDefinition, NewEffectAndEmptySectionHoldTheDefaults)
{
    TempGameFolder folder;
    cParticleSystem fresh;
    {
        // The braces end the trace with the block, so a later failure is not reported under this
        // label.
        SCOPED_TRACE("new effect");
        ExpectDefaults(fresh);
        EXPECT_STREQ(fresh.name, "");
    }
    // The section after the empty one sets a total of 5. Reading past the end of [Empty] would
    // show as 5 instead of the default 300.
    folder.Write("Ini/Fx.ini", "[Empty]\n[Other]\ntotalParticles=5\n");
    cParticleSystem empty;
    // Passing no texture table keeps pictures out of the load, so this test runs without a
    // display.
    empty.Load("Ini/Fx.ini", "Empty", nullptr);
    {
        SCOPED_TRACE("section without keys");
        ExpectDefaults(empty);
        EXPECT_STREQ(empty.name, "Empty");
    }
    cParticleSystem absent;
    absent.Load("Ini/Fx.ini", "NotThere", nullptr);
    {
        SCOPED_TRACE("section missing from the file");
        ExpectDefaults(absent);
        // The effect takes the requested name even though the file has no such section. Only a
        // missing file leaves the name empty, as the next test shows.
        EXPECT_STREQ(absent.name, "NotThere");
    }
}

TEST(EffectDefinition, MissingFileLeavesDefaultsAndNoName)
{
    TempGameFolder folder;
    cParticleSystem effect;
    effect.Load("Ini/Missing.ini", "Explosion", nullptr);
    ExpectDefaults(effect);
    EXPECT_STREQ(effect.name, "");
}

TEST(EffectDefinition, EveryKeyFillsItsOwnField)
{
    TempGameFolder folder;
    std::string text = "[Full]\n";
    for (const KeyRow& row : kKeys)
        text += std::string(row.key) + "=" + row.value + "\n";
    // runEjector is added by hand because it is not in the table.
    folder.Write("Ini/Fx.ini", text + "runEjector=1\n");
    cParticleSystem e;
    e.Load("Ini/Fx.ini", "FULL", nullptr); // section names ignore case
    for (const KeyRow& row : kKeys)
        EXPECT_FLOAT_EQ(row.field(e), std::stof(row.value)) << row.key;
    EXPECT_TRUE(e.ejectorOn);
    // The name is the one asked for, not the file's spelling "Full".
    EXPECT_STREQ(e.name, "FULL");
}

// Each text is read once as a real number and once as an integer, and the two stop at different
// places. "1.5E2" gives 150 as a real, but the integer ends at the point and gives 1; "0.000001e6"
// gives 1 and 0.
TEST(EffectDefinition, ValuesFollowTheDecimalConversionRules)
{
    struct Case {
        const char* text;
        float real;   // as "rMin"
        int integer;  // as "totalParticles"
    };
    const Case cases[] = {
        {"2.5", 2.5f, 2},
        {"  -1.5e1xyz", -15.0f, -1},  // the ini layer reads a sign
        {"+.25", 0.25f, 0},
        {"abc", 0.0f, 0},
        {"7,5", 7.0f, 7},
        // Decimal forms only: no hexadecimal, infinity or not-a-number.
        {"0x10", 0.0f, 0},
        {"0X1p4", 0.0f, 0},
        {"-0x8", -0.0f, 0},
        {"inf", 0.0f, 0},
        {"-Infinity", 0.0f, 0},
        {"nan", 0.0f, 0},
        {"NAN(1)", 0.0f, 0},
        // The number ends where it cannot go on.
        {"1e", 1.0f, 1},
        {"2E+", 2.0f, 2},
        {"3e-x", 3.0f, 3},
        {"1.5E2", 150.0f, 1},
        {"5.", 5.0f, 5},
        {".", 0.0f, 0},
        {"-.e3", 0.0f, 0},
        {"1.2.3", 1.2f, 1},
        {"--1", 0.0f, 0},
        {"0.000001e6", 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempGameFolder folder;
        // Text without a number gives 0 and not the key's default. totalParticles shows this,
        // since its default is 300, while rMin starts at 0 anyway.
        folder.Write("Ini/Fx.ini", std::string("[S]\nrMin=") + c.text + "\ntotalParticles=" + c.text + "\n");
        cParticleSystem e;
        e.Load("Ini/Fx.ini", "S", nullptr);
        // This comparison takes -0 and 0 as equal, so the sign in the "-0x8" row is not checked.
        EXPECT_FLOAT_EQ(e.rMin, c.real);
        EXPECT_EQ(e.total, c.integer);
    }
}

TEST(EffectDefinition, EjectorSwitchOnlyForOne)
{
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"2", false}, {"0", false}, {"yes", false}};
    for (const auto& [text, on] : cases) {
        SCOPED_TRACE(text);
        TempGameFolder folder;
        folder.Write("Ini/Fx.ini", std::string("[S]\nrunEjector=") + text + "\n");
        cParticleSystem e;
        e.StartEjector(); // Load sets the switch either way
        e.Load("Ini/Fx.ini", "S", nullptr);
        // The ejector was switched on before the load, so the false cases prove that Load turns it
        // off. On a new effect, where it is already off, they would pass even if Load left it
        // alone.
        EXPECT_EQ(e.ejectorOn, on);
    }
}

TEST(EffectDefinition, NameKeepsTenCharacters)
{
    TempGameFolder folder;
    folder.Write("Ini/Fx.ini", "[TwelveLetter]\n");
    cParticleSystem e;
    // The section is looked up by its full twelve letters; the cut to ten applies to the stored
    // name.
    e.Load("Ini/Fx.ini", "TwelveLetter", nullptr);
    EXPECT_STREQ(e.name, "TwelveLett");
    e.SetName("Short");
    // The shorter name must end where it ends: without a terminator after it, the old letters
    // would show through as "ShorteLett".
    EXPECT_STREQ(e.name, "Short");
}

TEST(EffectDefinition, TextureKeyReadOnlyWithATable)
{
    TempGameFolder folder;
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    WriteTestJpeg("textures/Glow.jpg", 255, 255, 255);
    folder.Write("Ini/Fx.ini", "[S]\ntexture=textures/Glow.jpg\n");
    cParticleSystem without;
    without.Load("Ini/Fx.ini", "S", nullptr);
    // The key and the picture both exist, so -1 here comes from the missing table alone.
    EXPECT_EQ(without.texture, -1);

    cTextureCache table;
    cParticleSystem with;
    with.Load("Ini/Fx.ini", "S", &table);
    ASSERT_NE(with.texture, -1);
    // glIsTexture is true for a name that has been bound as a texture, so this checks for a real
    // texture object and not just a number other than -1.
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(with.texture)));
    table.DeleteTextures();
}

TEST(TextureTable, SharesOneTexturePerNameAndCaseCounts)
{
    TempGameFolder folder;
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    WriteTestJpeg("textures/Spark.jpg", 255, 200, 100);
    // A and B name the picture alike, C in another case, D leaves the value empty and E has no key
    // at all.
    folder.Write("Ini/Fx.ini",
                 "[A]\ntexture=textures/Spark.jpg\n"
                 "[B]\ntexture=textures/Spark.jpg\n"
                 "[C]\ntexture=TEXTURES/SPARK.JPG\n"
                 "[D]\ntexture=\n"
                 "[E]\n");
    cParticleManager collection(10);
    collection.Load("Ini/Fx.ini");
    const int a = collection.Find("A")->texture;
    const int b = collection.Find("B")->texture;
    const int c = collection.Find("C")->texture;
    ASSERT_NE(a, -1);
    EXPECT_EQ(a, b);
    // The same file named with another case is another entry and another texture.
    ASSERT_NE(c, -1);
    // Both spellings open the same picture, so the file is found regardless of case, while the
    // table compares the names exactly.
    EXPECT_NE(c, a);
    // No picture named: points.
    EXPECT_EQ(collection.Find("D")->texture, -1);
    EXPECT_EQ(collection.Find("E")->texture, -1);
}

// A failed lookup leaves nothing behind that would block a later one: the first call returns -1,
// and once the picture exists the same name yields a texture. A successful lookup is kept, so
// repeating it returns the same number.
TEST(TextureTable, FailedPictureIsTriedAgain)
{
    TempGameFolder folder;
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    cTextureCache table;
    EXPECT_EQ(table.Lookup("textures/Late.jpg"), -1);
    WriteTestJpeg("textures/Late.jpg", 10, 20, 30);
    const int made = table.Lookup("textures/Late.jpg");
    ASSERT_NE(made, -1);
    EXPECT_EQ(table.Lookup("textures/Late.jpg"), made);
    // The textures go first and the entries second, because the table holds the numbers needed to
    // delete them.
    table.DeleteTextures();
    table.Release();
    // After Release the table is empty: the next lookup makes a new texture.
    const int again = table.Lookup("textures/Late.jpg");
    // The new number is not compared with the old one, since OpenGL may hand out a deleted texture
    // name again.
    ASSERT_NE(again, -1);
    table.DeleteTextures();
}

TEST(TextureTable, CollectionDeletesItsTexturesWhenItGoes)
{
    TempGameFolder folder;
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    WriteTestJpeg("textures/Ring.jpg", 255, 255, 255);
    folder.Write("Ini/Fx.ini", "[Ring]\ntexture=textures/Ring.jpg\n");
    // Declared outside the block so that the number outlives the collection and can be checked
    // after it.
    GLuint texture = 0;
    {
        cParticleManager collection(10);
        collection.Load("Ini/Fx.ini");
        texture = static_cast<GLuint>(collection.Find("Ring")->texture);
        // Without this check the last expectation would also hold for a texture that had never
        // been made.
        ASSERT_TRUE(glIsTexture(texture));
    }
    EXPECT_FALSE(glIsTexture(texture));
}
