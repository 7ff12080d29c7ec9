// SPDX-License-Identifier: GPL-3.0-or-later
// The game's texts per locale: the English of the code in the C and POSIX
// locales and in English ones, French in French ones, from the catalogue the
// build compiled (build/dist/locale) and the pictures painted per language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempGameFolder.h"
#include "Translate.h"

namespace {

namespace fs = std::filesystem;

// The texts the screens and the setup tool show through Tr, and their French.
struct Text {
    const char* english;
    const char* french;
};
const Text kTexts[] = {
    {"Press space key", "Appuyez sur Espace"},
    {"Music volume", "Volume de la musique"},
    {"Sound volume", "Volume des sons"},
    {"Reset the levels", "Remettre les niveaux à zéro"},
    {"Back to main menu", "Retour au menu principal"},
    {"Are you sure ?", "Êtes-vous sûr ?"},
    {"(Y)es / (N)o", "(Y) oui / (N) non"},
    {"Level %d", "Niveau %d"},
    {"Moves %d best %d", "Coups %d meilleur %d"},
    {"Moves %d", "Coups %d"},
    {"Press Enter or Escape to continue", "Appuyez sur Entrée ou Échap pour continuer"},
    // French sets a space before the colon.
    {"%s: %s", "%s : %s"},
    // The setup tool's (calbra-setup).
    {"Full screen", "Plein écran"},
    {"Open the manual in the browser when the game ends", "Ouvrir le manuel dans le navigateur à la fin du jeu"},
};

class TranslateTest : public ::testing::Test {
protected:
    // Locales of its own (localedef into a private folder, LOCPATH), so that
    // the test does not depend on the locales the machine has generated.
    static void SetUpTestSuite()
    {
        locales = fs::temp_directory_path() / ("calbra-locales-" + std::to_string(getpid()));
        fs::create_directories(locales);
        for (const char* name : {"fr_FR", "en_US"}) {
            const std::string command = std::string("localedef -i ") + name + " -f UTF-8 '" +
                                        (locales / (std::string(name) + ".UTF-8")).string() + "' 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        setenv("LOCPATH", locales.c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        unsetenv("LOCPATH");
        fs::remove_all(locales);
    }

    void SetUp() override
    {
        // The game's folder with the catalogue and one translated picture.
        fs::copy(fs::path(CALBRA_DIST_DIR) / "locale", fs::path(folder.Path()) / "locale",
                 fs::copy_options::recursive);
        folder.Write("textures/Aide.jpg", "en");
        folder.Write("textures/fr/Aide.jpg", "fr");
    }
    void TearDown() override
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(name);
        std::setlocale(LC_ALL, "C");
    }

    // Starts the translation with exactly these variables of the environment.
    static void StartIn(const std::vector<std::pair<const char*, const char*>>& environment)
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(name);
        for (const auto& [name, value] : environment)
            setenv(name, value, 1);
        StartTranslation();
    }

    static fs::path locales;
    TempGameFolder folder;
};
fs::path TranslateTest::locales;

// The C and POSIX locales and English ones show the texts as written;
// French ones show every text in French, the pictures with words too.
TEST_F(TranslateTest, EachLocaleShowsTheTextsInItsLanguage)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        bool french;
    };
    const Case cases[] = {
        {{}, false},
        {{{"LANG", "C"}}, false},
        {{{"LC_ALL", "POSIX"}}, false},
        {{{"LANG", "C.UTF-8"}}, false},
        {{{"LANG", "en_US.UTF-8"}}, false},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, false},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "C"}}, false},
        // LANGUAGE does not reach past the C locale, as everywhere in gettext.
        {{{"LANG", "C"}, {"LANGUAGE", "fr"}}, false},
        {{{"LANG", "fr_FR.UTF-8"}}, true},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}}, true},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, true},
        // A French speaker in an English locale who asks for French first.
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:en"}}, true},
    };
    for (const Case& c : cases) {
        StartIn(c.environment);
        SCOPED_TRACE(c.environment.empty() ? "no variable" : c.environment.back().second);
        for (const Text& text : kTexts)
            EXPECT_STREQ(Tr(text.english), c.french ? text.french : text.english);
        // French counts 0 and 1 in the singular, English only 1.
        EXPECT_STREQ(TrN("%d level", "%d levels", 0), c.french ? "%d niveau" : "%d levels");
        EXPECT_STREQ(TrN("%d level", "%d levels", 1), c.french ? "%d niveau" : "%d level");
        EXPECT_STREQ(TrN("%d level", "%d levels", 12), c.french ? "%d niveaux" : "%d levels");
        // A set solved whole: a set of one level has no count.
        EXPECT_STREQ(TrN("Solved", "All %d solved", 1), c.french ? "Résolu" : "Solved");
        EXPECT_STREQ(TrN("Solved", "All %d solved", 15), c.french ? "Les %d résolus" : "All %d solved");
        EXPECT_EQ(TextLanguage(), c.french ? "fr" : "");
        EXPECT_EQ(LocalPicture("textures/Aide.jpg"), c.french ? "textures/fr/Aide.jpg" : "textures/Aide.jpg");
        // A picture without words has no French copy: the one picture serves.
        EXPECT_EQ(LocalPicture("textures/Brick.jpg"), "textures/Brick.jpg");
        // A text the catalogue lacks is shown as written.
        EXPECT_STREQ(Tr("Version 1.1"), "Version 1.1");
    }
}

TEST_F(TranslateTest, NumbersInTheIniFilesKeepTheirDecimalPointInFrench)
{
    StartIn({{"LANG", "fr_FR.UTF-8"}});
    ASSERT_EQ(TextLanguage(), "fr");
    EXPECT_DOUBLE_EQ(std::atof("0.25"), 0.25);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
}

} // namespace
