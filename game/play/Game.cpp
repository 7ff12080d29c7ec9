#include "Game.h"

#include <GL/freeglut.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "Clock.h"
#include "Font.h"
#include "Keys.h"
#include "ParticleManager.h"
#include "ParticleSystem.h"
#include "Progress.h"
#include "SetFile.h"
#include "Solver.h"
#include "Texture.h"

// Keys, rules and level loading. The scene's lists and pictures are built in
// GameScene.cpp, and every frame is drawn in GameDrawing.cpp.


namespace {

// Travel of a sliding piece: 20 tiles a second along its direction.
constexpr float kSlideSpeed = 0.02f;

// Positions the best-count search may visit before it gives up: about two
// seconds on one core at worst; the shipped levels need a few thousand.
constexpr std::size_t kBestSearchStates = 200'000;

// Instances of each burst, so that flames going out in quick succession each
// get their own.
constexpr int kBurstInstances = 6;

} // namespace

// The best-count search, shared by the screen and its worker thread. The
// screen lets go of it when the level ends; whichever of the two lets go
// last frees it, so the screen never waits for the search.
struct cGame::cBestSearch {
    std::atomic<int> best{-1};
    std::atomic<bool> done{false};
    std::thread worker;
};

// ---------------------------------------------------------------------------
// Construction

cGame::cGame(const std::string& setName, int levelIndex, RefPtr<AudioDevice> device, float soundVolume)
    : cStage(std::move(device), soundVolume), levelIndex(levelIndex), setName(KeptSetName(setName)),
      bestSearchStates(kBestSearchStates)
{
    OpenSoundEffect(this->device, "./Wavs/ball.wav", soundVolume, ballSound);
    OpenSoundEffect(this->device, "./Wavs/cube.wav", soundVolume, crateSound);
    OpenSoundEffect(this->device, "./Wavs/Calbra.wav", soundVolume, flameSound);
    OpenSoundEffect(this->device, "./Wavs/change.wav", soundVolume, changeSound);
    OpenSoundEffect(this->device, "./Wavs/applaus.wav", soundVolume, applauseSound);

    font->Load("textures/Font.jpg", true);

    // A definition missing from the file leaves its effect out of the scene.
    particles->Load("Ini/Game.ini");
    flameEffect = particles->Find("Calbra");
    smokeEffect = particles->Find("Smoke");
    undoStack.reserve(kUndoRoom);
    // Bursts where flames go out: several instances of each, the one the
    // file gave and copies loaded again from it. A burst missing from the
    // file is left out, like every other effect.
    for (auto [name, instances] : {std::pair{"Burst", &bursts}, std::pair{"BigBurst", &bigBursts}}) {
        cParticleSystem* loaded = particles->Find(name);
        if (!loaded)
            continue;
        instances->push_back(loaded);
        for (int i = 1; i < kBurstInstances; ++i) {
            particles->Load("Ini/Game.ini", name);
            instances->push_back(particles->effects);
        }
    }
    PrepareFireDrawing();

    smokeTexture.Reset(LoadTexture("textures/Smoke.jpg", true, false));
    lightmapTexture.Reset(LoadTexture("textures/lightmap.jpg", true, false));
    glowField.Load("textures/lightmap.jpg");
    envTexture.Reset(LoadTexture("textures/Envroll.jpg", true, false));
    brickTexture.Reset(LoadTexture("textures/Brick.jpg", true, false));
    // The soft ring of the shock-wave picture marks the active piece.
    markerTexture.Reset(LoadTexture("textures/Ring.jpg", true, false));
    BuildBackdrop();

    // The ball's sphere carries texture coordinates; its reflection takes
    // them from sphere mapping, switched on only inside the ball's list.
    quadric = gluNewQuadric();
    gluQuadricTexture(quadric, GL_TRUE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);

    for (int i = 0; i < 16; ++i)
        ballMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    setCompleted = false;
    moveSoundPending = false;

    LoadLevel(true);
}

void cGame::LoadLevel(bool first)
{
    const std::string fileName = SetFileName(setName);
    moving = false;
    bool next = !first;
    for (;;) {
        if (next)
            ++levelIndex;
        next = true;
        if (!model.Read(fileName, levelIndex, ballPos, cratePos)) {
            if (!played) {
                // Nothing of the set could be played (the file is missing,
                // or holds no playable level from the start on): back to the
                // level-set choice, with no progress recorded.
                setCompleted = false;
                finished = true;
                return;
            }
            // The end of the set: the last level read stays the one recorded.
            --levelIndex;
            setCompleted = true;
            Keyboard(keys::Escape, 0, 0);
            return;
        }
        bool ball = false, crate = false;
        for (char tile : model.board) {
            ball = ball || tile == 'B';
            crate = crate || tile == 'C';
        }
        if (ball && crate)
            break;
        // Without both pieces the level cannot be played: it is passed over
        // as solved, and the pieces' positions (left as they were by the
        // read) are never used.
    }

    if (played)
        DeleteLevelScene();
    if (!first)
        PlaySound(applauseSound, false);
    BuildScene();
    played = true;
    levelStartTime = lastTime;
    moveCount = 0;
    undoStack.clear();
    StartBestSearch();
}

// ---------------------------------------------------------------------------
// The best count

void cGame::StartBestSearch()
{
    StopBestSearch();
    bestSearch = std::make_shared<cBestSearch>();
    std::array<char, kBoardSize> record;
    std::memcpy(record.data(), model.board, kBoardSize);
    std::shared_ptr<cBestSearch> search = bestSearch;
    const std::size_t budget = bestSearchStates;
    search->worker = std::thread([search, record, budget] {
        cSolveOptions options;
        options.freeSwitches = true;
        options.maxStates = budget;
        const cSolution solution = SolveLevel(record.data(), options);
        if (solution.status == eSolveStatus::Solved)
            search->best = solution.Pushes();
        search->done = true;
    });
}

// Lets go of the search: a finished one is joined, a running one is left to
// end by itself within its budget (it holds its own share of the result).
void cGame::StopBestSearch()
{
    if (!bestSearch)
        return;
    if (bestSearch->done)
        bestSearch->worker.join();
    else
        bestSearch->worker.detach();
    bestSearch.reset();
}

bool cGame::BestSearchDone() const
{
    return bestSearch && bestSearch->done;
}

int cGame::BestCount() const
{
    return bestSearch && bestSearch->done ? bestSearch->best.load() : -1;
}

// ---------------------------------------------------------------------------
// Undo

cGame::cPlayState cGame::SaveState() const
{
    cPlayState state;
    std::memcpy(state.board.data(), model.board, kBoardSize);
    state.ball = ballPos;
    state.crate = cratePos;
    state.ballActive = model.ballActive;
    state.burningCount = 0;
    for (const cFlameNode* node = model.flames; node && state.burningCount < kBoardSize; node = node->next)
        state.burning[state.burningCount++] = {node->col, node->row};
    state.putOutCount = 0;
    for (const cFlameNode* node = model.putOut; node && state.putOutCount < kBoardSize; node = node->next)
        state.putOut[state.putOutCount++] = {node->col, node->row};
    state.moveCount = moveCount;
    return state;
}

void cGame::RestoreState(const cPlayState& state)
{
    // Loading the saved board rebuilds the burning list in reading order,
    // which is the order the list keeps; the flames put out are added back
    // in their saved order.
    cVec2 ball = ballPos, crate = cratePos;
    model.Load(state.board.data(), ball, crate);
    cFlameNode** tail = &model.putOut;
    for (int i = 0; i < state.putOutCount; ++i) {
        const auto& place = state.putOut[i];
        auto* node = new cFlameNode;
        node->col = place[0];
        node->row = place[1];
        *tail = node;
        tail = &node->next;
    }
    model.ballActive = state.ballActive;
    ballPos = state.ball;
    cratePos = state.crate;
    moveCount = state.moveCount;
}

bool cGame::Undo()
{
    if (moving || undoStack.empty())
        return false;
    RestoreState(undoStack.back());
    undoStack.pop_back();
    dirX = 0;
    dirY = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Keys

void cGame::StartMove(std::int8_t dx, std::int8_t dy)
{
    dirX = dx;
    dirY = dy;
    moving = true;
    speed = {kSlideSpeed, kSlideSpeed};
    moveSoundPending = true;
    undoStack.push_back(SaveState());
    moveStart = ActivePosition();
    model.ClearTileAt(ActivePosition());
}

void cGame::Keyboard(unsigned char key, int, int)
{
    if (key >= '1' && key <= '7') {
        camera.Preset(key - '0');
    } else if (key == keys::Enter || key == keys::Space) {
        if (!moving) {
            undoStack.push_back(SaveState());
            model.ballActive = model.ballActive ? 0 : 1;
            PlaySound(changeSound, true);
        }
    } else if (key == keys::Escape) {
        finished = true;
    } else if (key == keys::BackSpace || key == 'u' || key == 'U') {
        if (Undo())
            PlaySound(changeSound, true);
    }
}

void cGame::SpecialKey(int key, int, int)
{
    if (moving)
        return;
    dirX = 0;
    dirY = 0;
    switch (key) {
    case GLUT_KEY_F2:
        // The level as it was read: flames burn again, the ball is active.
        // The scene, the camera and the ball's orientation stay. The restart
        // itself can be taken back, unless nothing had been played.
        if (!undoStack.empty())
            undoStack.push_back(SaveState());
        model.Read(SetFileName(setName), levelIndex, ballPos, cratePos);
        moving = false;
        moveCount = 0;
        break;
    case GLUT_KEY_LEFT:
        StartMove(-1, 0);
        break;
    case GLUT_KEY_UP:
        StartMove(0, -1);
        break;
    case GLUT_KEY_RIGHT:
        StartMove(1, 0);
        break;
    case GLUT_KEY_DOWN:
        StartMove(0, 1);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Destruction

cGame::~cGame()
{
    StopBestSearch();
    if (quadric)
        gluDeleteQuadric(quadric);
    quadric = nullptr;
    // The pictures and lists go with their members, while the window's
    // OpenGL context is still current.

    if (played)
        RecordProgress(setName, levelIndex);

    applauseSound = nullptr;
    changeSound = nullptr;
    flameSound = nullptr;
    crateSound = nullptr;
    ballSound = nullptr;
    model.Clear();
}
