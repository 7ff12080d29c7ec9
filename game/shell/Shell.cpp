#include "Shell.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cstdlib>
#include <future>
#include <string>

#include "Congratulations.h"
#include "Game.h"
#include "GameChoice.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Options.h"
#include "Files.h"
#include "Programs.h"
#include "Random.h"
#include "Texture.h"

// Created in this order so that the exit processing releases them in the
// reverse one: the switch sound, the music, then the device they came from.
RefPtr<AudioDevice> audioDevice;
RefPtr<OutputStream> music;
RefPtr<OutputStream> popSound;

cStage* currentStage = nullptr;
cSettings* settings = nullptr;

void SetScreenGlState()
{
    glEnable(GL_POINT_SMOOTH);
    glPointSize(4.0f);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(2.0f);
    glEnable(GL_POLYGON_SMOOTH);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE); // additive, wherever a screen enables blending
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

namespace {
// The audio device PrepareStartUp is opening, for StartUp to take.
std::future<RefPtr<AudioDevice>> preparedDevice;
} // namespace

void PrepareStartUp()
{
    preparedDevice = std::async(std::launch::async, [] { return OpenDevice(); });
    PrefetchTexture("textures/Font.jpg", true);
}

void StartUp()
{
    SetScreenGlState();

    glutCloseFunc(Quit);
    glutReshapeFunc(OnReshape);
    glutDisplayFunc(OnDisplay);
    glutIdleFunc(OnDisplay);
    glutKeyboardFunc(OnKeyboard);
    glutSpecialFunc(OnSpecial);

    audioDevice = preparedDevice.valid() ? preparedDevice.get() : OpenDevice();
    settings = new cSettings;
    OpenSoundEffect(audioDevice, "./Wavs/pop.wav", settings->GetSoundVolume(), popSound);
    currentStage = new cIntro(audioDevice, settings->GetSoundVolume());
    OpenMusic(audioDevice, "./Music/intro.it", music, settings->GetMusicVolume());
}

void OnReshape(int /*width*/, int /*height*/)
{
    int w = glutGet(GLUT_INIT_WINDOW_WIDTH);
    int h = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    // A full-screen window (the fallback when the display mode cannot be
    // changed) already has the desktop's size; asking GLUT for a size would
    // take it out of full screen.
    if (!glutGet(GLUT_FULL_SCREEN))
        glutReshapeWindow(w, h);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<float>(w) / h, 0.95, 1000.0);
}

void OnDisplay()
{
    currentStage->Draw();
    glutSwapBuffers();
    SwitchStage();
}

void OnKeyboard(unsigned char key, int x, int y)
{
    currentStage->Keyboard(key, x, y);
    SwitchStage();
}

void OnSpecial(int key, int x, int y)
{
    currentStage->SpecialKey(key, x, y);
    SwitchStage();
}

std::string HomePage()
{
#ifdef CALBRA_OWN_MANUAL
    const std::string manual = AbsolutePath("manual.html");
    if (!manual.empty()) {
        // Every byte but the unreserved characters and the slashes is
        // written as %XX, so blanks and accents reach the browser intact.
        std::string address = "file://";
        static const char hex[] = "0123456789ABCDEF";
        for (unsigned char c : manual) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || c == '/') {
                address += static_cast<char>(c);
            } else {
                address += '%';
                address += hex[c >> 4];
                address += hex[c & 15];
            }
        }
        return address;
    }
#endif
    return kHomePage;
}

void Quit()
{
    // GLUT tears its windows down while the process exits and calls this
    // callback again for each: unregister it first, so the screen is
    // destroyed and the home page opened once.
    glutCloseFunc(nullptr);
    delete currentStage;
    currentStage = nullptr;
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE))
        glutLeaveGameMode();
    if (ReadOpenManualOnQuit())
        OpenInBrowser(HomePage());
    std::exit(0);
}

namespace {

float SoundVolume() { return settings->GetSoundVolume(); }

void StartMusic(const std::string& fileName)
{
    OpenMusic(audioDevice, fileName, music, settings->GetMusicVolume());
}

} // namespace

void SwitchStage()
{
    if (!currentStage || !currentStage->finished)
        return;
    PlaySound(popSound, false);

    cStage* old = currentStage;
    if (dynamic_cast<cIntro*>(old)) {
        delete old;
        currentStage = new cMenu(audioDevice, SoundVolume());
        StartMusic("./Music/menu.xm");
    } else if (auto* menu = dynamic_cast<cMenu*>(old)) {
        const MenuChoice choice = menu->Choice();
        delete old;
        currentStage = nullptr;
        switch (choice) {
        case MenuChoice::Play:
            currentStage = new cGameChoice(audioDevice, SoundVolume());
            break;
        case MenuChoice::Options:
            currentStage = new cOptions(audioDevice, settings, music, SoundVolume());
            break;
        case MenuChoice::Help:
            currentStage = new cHelp(audioDevice, SoundVolume());
            break;
        case MenuChoice::Quit:
        default:
            Quit();
        }
    } else if (auto* choice = dynamic_cast<cGameChoice*>(old)) {
        if (!choice->setChosen) {
            delete old;
            currentStage = new cMenu(audioDevice, SoundVolume());
        } else {
            // The menu music stops before the game is built, which reads the
            // set from the old screen; only then does the old screen go.
            music = nullptr;
            currentStage = new cGame(choice->setName, choice->levelIndex, audioDevice, SoundVolume());
            delete old;
            StartMusic("./Music/" + std::to_string(RandomBelow(4)) + ".it");
        }
    } else if (auto* game = dynamic_cast<cGame*>(old)) {
        bool completed = game->setCompleted;
        delete old;
        if (completed) {
            currentStage = new cCongratulations(audioDevice, SoundVolume());
            StartMusic("./Music/victoire" + std::to_string(RandomBelow(2)) + ".xm");
        } else {
            currentStage = new cGameChoice(audioDevice, SoundVolume());
            StartMusic("./Music/menu.xm");
        }
    } else if (dynamic_cast<cCongratulations*>(old)) {
        delete old;
        currentStage = new cGameChoice(audioDevice, SoundVolume());
        StartMusic("./Music/menu.xm");
    } else {
        delete old;
        currentStage = new cMenu(audioDevice, SoundVolume());
    }
}
