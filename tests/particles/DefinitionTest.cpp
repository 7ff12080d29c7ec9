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

void ExpectColour(const cColour& c, float r, float g, float b, float a, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

void ExpectVector(const cVector3& v, float x, float y, float z, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

void ExpectDefaults(const cParticleSystem& e)
{
    ExpectVector(e.pos, 0, 0, 0, "pos");
    EXPECT_EQ(e.total, 300);
    EXPECT_FLOAT_EQ(e.emitsPerMsMin, 300);
    EXPECT_FLOAT_EQ(e.emitsPerMsMax, 300);
    EXPECT_EQ(e.duration, 0);
    EXPECT_FLOAT_EQ(e.rMin, 0);
    EXPECT_FLOAT_EQ(e.rMax, 0);
    EXPECT_FLOAT_EQ(e.tMin, 0);
    EXPECT_FLOAT_EQ(e.tMax, 0);
    EXPECT_FLOAT_EQ(e.pMin, 0);
    EXPECT_FLOAT_EQ(e.pMax, 0);
    EXPECT_FLOAT_EQ(e.yawMin, 0);
    EXPECT_FLOAT_EQ(e.yawMax, 6.2831855f);
    EXPECT_FLOAT_EQ(e.pitchMin, 0);
    EXPECT_FLOAT_EQ(e.pitchMax, 6.2831855f);
    EXPECT_FLOAT_EQ(e.speedMin, 0.002f);
    EXPECT_FLOAT_EQ(e.speedMax, 0.002f);
    EXPECT_FLOAT_EQ(e.lifeMin, 2800);
    EXPECT_FLOAT_EQ(e.lifeMax, 2800);
    EXPECT_FLOAT_EQ(e.startSizeMin, 0.05f);
    EXPECT_FLOAT_EQ(e.startSizeMax, 0.05f);
    EXPECT_FLOAT_EQ(e.endSizeMin, 0.05f);
    EXPECT_FLOAT_EQ(e.endSizeMax, 0.05f);
    ExpectColour(e.startColourMin, 1, 0.3f, 0.3f, 1, "startColorMin");
    ExpectColour(e.startColourMax, 1, 0.4f, 0.4f, 1, "startColorMax");
    ExpectColour(e.endColourMin, 0, 0.3f, 1, 0, "endColorMin");
    ExpectColour(e.endColourMax, 0, 0.4f, 1, 0.5f, "endColorMax");
    ExpectVector(e.force, 0, -0.000001f, 0, "force");
    ExpectVector(e.ejectorPos, 0, 0, 0, "ejectorPos");
    ExpectVector(e.ejectorPower, 0.00035f, 0.00035f, 0.00035f, "ejectorPower");
    EXPECT_FALSE(e.ejectorOn);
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
        SCOPED_TRACE("new effect");
        ExpectDefaults(fresh);
        EXPECT_STREQ(fresh.name, "");
    }
    folder.Write("Ini/Fx.ini", "[Empty]\n[Other]\ntotalParticles=5\n");
    cParticleSystem empty;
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
    // Each key a distinct value, so a key read into the wrong field shows.
    folder.Write("Ini/Fx.ini",
                 "[Full]\n"
                 "pos.x=1.5\npos.y=-2.25\npos.z=3\n"
                 "totalParticles=77\n"
                 "emitsPerMsMin=0.125\nemitsPerMsMax=0.5\n"
                 "duration=1234\n"
                 "rMin=0.01\nrMax=0.02\n"
                 "tMin=0.03\ntMax=0.04\n"
                 "pMin=0.05\npMax=0.06\n"
                 "yawMin=0.07\nyawMax=0.08\n"
                 "pitchMin=0.09\npitchMax=0.10\n"
                 "speedMin=0.11\nspeedMax=0.12\n"
                 "lifeMin=130\nlifeMax=140\n"
                 "startSizeMin=0.15\nstartSizeMax=0.16\n"
                 "endSizeMin=0.17\nendSizeMax=0.18\n"
                 "startColorMin.r=0.21\nstartColorMin.g=0.22\nstartColorMin.b=0.23\nstartColorMin.a=0.24\n"
                 "startColorMax.r=0.31\nstartColorMax.g=0.32\nstartColorMax.b=0.33\nstartColorMax.a=0.34\n"
                 "endColorMin.r=0.41\nendColorMin.g=0.42\nendColorMin.b=0.43\nendColorMin.a=0.44\n"
                 "endColorMax.r=0.51\nendColorMax.g=0.52\nendColorMax.b=0.53\nendColorMax.a=0.54\n"
                 "force.x=0.61\nforce.y=0.62\nforce.z=0.63\n"
                 "ejectorPos.x=0.71\nejectorPos.y=0.72\nejectorPos.z=0.73\n"
                 "ejectorPower.x=0.81\nejectorPower.y=0.82\nejectorPower.z=0.83\n"
                 "runEjector=1\n");
    cParticleSystem e;
    e.Load("Ini/Fx.ini", "FULL", nullptr); // section names ignore case
    ExpectVector(e.pos, 1.5f, -2.25f, 3, "pos");
    EXPECT_EQ(e.total, 77);
    EXPECT_FLOAT_EQ(e.emitsPerMsMin, 0.125f);
    EXPECT_FLOAT_EQ(e.emitsPerMsMax, 0.5f);
    EXPECT_EQ(e.duration, 1234);
    EXPECT_FLOAT_EQ(e.rMin, 0.01f);
    EXPECT_FLOAT_EQ(e.rMax, 0.02f);
    EXPECT_FLOAT_EQ(e.tMin, 0.03f);
    EXPECT_FLOAT_EQ(e.tMax, 0.04f);
    EXPECT_FLOAT_EQ(e.pMin, 0.05f);
    EXPECT_FLOAT_EQ(e.pMax, 0.06f);
    EXPECT_FLOAT_EQ(e.yawMin, 0.07f);
    EXPECT_FLOAT_EQ(e.yawMax, 0.08f);
    EXPECT_FLOAT_EQ(e.pitchMin, 0.09f);
    EXPECT_FLOAT_EQ(e.pitchMax, 0.10f);
    EXPECT_FLOAT_EQ(e.speedMin, 0.11f);
    EXPECT_FLOAT_EQ(e.speedMax, 0.12f);
    EXPECT_FLOAT_EQ(e.lifeMin, 130);
    EXPECT_FLOAT_EQ(e.lifeMax, 140);
    EXPECT_FLOAT_EQ(e.startSizeMin, 0.15f);
    EXPECT_FLOAT_EQ(e.startSizeMax, 0.16f);
    EXPECT_FLOAT_EQ(e.endSizeMin, 0.17f);
    EXPECT_FLOAT_EQ(e.endSizeMax, 0.18f);
    ExpectColour(e.startColourMin, 0.21f, 0.22f, 0.23f, 0.24f, "startColorMin");
    ExpectColour(e.startColourMax, 0.31f, 0.32f, 0.33f, 0.34f, "startColorMax");
    ExpectColour(e.endColourMin, 0.41f, 0.42f, 0.43f, 0.44f, "endColorMin");
    ExpectColour(e.endColourMax, 0.51f, 0.52f, 0.53f, 0.54f, "endColorMax");
    ExpectVector(e.force, 0.61f, 0.62f, 0.63f, "force");
    ExpectVector(e.ejectorPos, 0.71f, 0.72f, 0.73f, "ejectorPos");
    ExpectVector(e.ejectorPower, 0.81f, 0.82f, 0.83f, "ejectorPower");
    EXPECT_TRUE(e.ejectorOn);
    EXPECT_STREQ(e.name, "FULL");
}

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
        folder.Write("Ini/Fx.ini", std::string("[S]\nrMin=") + c.text + "\ntotalParticles=" + c.text + "\n");
        cParticleSystem e;
        e.Load("Ini/Fx.ini", "S", nullptr);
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
        EXPECT_EQ(e.ejectorOn, on);
    }
}

TEST(EffectDefinition, NameKeepsTenCharacters)
{
    TempGameFolder folder;
    folder.Write("Ini/Fx.ini", "[TwelveLetter]\n");
    cParticleSystem e;
    e.Load("Ini/Fx.ini", "TwelveLetter", nullptr);
    EXPECT_STREQ(e.name, "TwelveLett");
    e.SetName("Short");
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
    EXPECT_EQ(without.texture, -1);

    cTextureCache table;
    cParticleSystem with;
    with.Load("Ini/Fx.ini", "S", &table);
    ASSERT_NE(with.texture, -1);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(with.texture)));
    table.DeleteTextures();
}

TEST(TextureTable, SharesOneTexturePerNameAndCaseCounts)
{
    TempGameFolder folder;
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    WriteTestJpeg("textures/Spark.jpg", 255, 200, 100);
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
    EXPECT_NE(c, a);
    // No picture named: points.
    EXPECT_EQ(collection.Find("D")->texture, -1);
    EXPECT_EQ(collection.Find("E")->texture, -1);
}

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
    table.DeleteTextures();
    table.Release();
    // After Release the table is empty: the next lookup makes a new texture.
    const int again = table.Lookup("textures/Late.jpg");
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
    GLuint texture = 0;
    {
        cParticleManager collection(10);
        collection.Load("Ini/Fx.ini");
        texture = static_cast<GLuint>(collection.Find("Ring")->texture);
        ASSERT_TRUE(glIsTexture(texture));
    }
    EXPECT_FALSE(glIsTexture(texture));
}
