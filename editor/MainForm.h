// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's only window: a level set shown one level at a time on a board
// of 16 x 12 tile pictures, painted with the mouse from a palette of the five
// tiles, with commands to add, delete and clear levels, to test the shown
// level with the keyboard, and to start, open and save .niv files.
//
// The controls carry the names of the window's design (Bkg, ScrollBar,
// WallRB ...) and the event handlers the name of their control and event
// (OpenClick, BkgMouseDown, FormCloseQuery ...). They are public so that
// tests drive the window as a user does.
#pragma once
#include "Controls.h"
#include "LevelSet.h"
#include "Prompts.h"
#include "SolveProcess.h"

#include <QHash>
#include <QKeySequence>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QRadioButton;
class QScrollBar;
class QToolButton;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // prompts answers the window's questions and file dialogs; without one
    // the real message boxes and dialogs are shown.
    explicit TMainForm(TPrompts* prompts = nullptr, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls.
    TPicture* Bkg;
    TLabel* Filename;
    TLabel* Level;
    TLabel* Copyright;
    QToolButton* Play;
    QToolButton* Stop;
    TToolBar* ToolBar1;
    QToolButton* New;
    QToolButton* Open;
    QToolButton* Save;
    QToolButton* SaveAs;
    TPanel* Panel;
    TPicture* Wall;
    TPicture* Calbra;
    TPicture* Ball;
    TPicture* Cube;
    TPicture* Void;
    QRadioButton* WallRB;
    QRadioButton* CalbraRB;
    QRadioButton* BallRB;
    QRadioButton* CubeRB;
    QRadioButton* VoidRB;
    TBevel* Separator;
    QToolButton* Erase;
    QScrollBar* ScrollBar;
    TToolBar* ToolBar2;
    QToolButton* Add;
    QToolButton* Suppr;
    TPanel* GamePanel;
    TPicture* Control;
    // Beyond the original window: undo and redo, level management, the check
    // of the whole set and the solver, with the line that gives its answer.
    TToolBar* ToolBar3;
    QToolButton* Undo;
    QToolButton* Redo;
    TToolBar* ToolBar4;
    QToolButton* Duplicate;
    QToolButton* MoveEarlier;
    QToolButton* MoveLater;
    QToolButton* GoTo;
    QToolButton* Check;
    QToolButton* Solve;
    QLabel* SolveResult;
    // Beyond those: the dead ends and difficulty of the verdict under it; the
    // column of commands at the left of the board (the menu of every further
    // command, play in 3D, generate).
    QLabel* SolveFigures;
    QToolButton* More;
    QToolButton* Play3D;
    QToolButton* Generate;
    QMenu* MoreMenu;
    QMenu* RecentMenu;
    QAction* CopyAction;
    QAction* PasteAction;
    QAction* MirrorLeftRightAction;
    QAction* MirrorTopBottomAction;
    QAction* HalfTurnAction;
    QAction* Play3DAction;
    QAction* GenerateAction;

    // The level set (its boards and its Modified flag) and the shown level.
    TLevelSet Set;
    // Cells of the ball and the crate in the shown level, -1 when none is recorded.
    int BallCell = -1;
    int CrateCell = -1;
    // The board played in test mode.
    TBoard TestBoard{};

    // The file of the set: the save dialog's file name (a full path, empty for
    // a new set) and the folder it starts in; the open dialog's file name.
    QString SaveDialogFileName;
    QString SaveDialogFolder;
    QString OpenDialogFileName;

    bool Testing() const { return testing; }

    // The solver's time limit for one level (Résoudre) and for a whole set
    // (the check), in milliseconds, and its bound on positions per level.
    int SolveTimeLimit = 30000;
    int CheckTimeLimit = 60000;
    long long SolveMaxStates = 4000000;
    // How long the board must stay unchanged before the solver is asked
    // about it again, in milliseconds.
    int VerdictDelay = 400;
    QTimer VerdictTimer;
    // The last solver run (Résoudre, or the verdict that follows every edit)
    // and what it answered; the board it answered for.
    TSolveProcess Solver;
    TSolveAnswer Solution;
    TBoard SolvedBoard{};
    bool SolutionKnown = false;
    // The dead ends and the difficulty take a search of every position,
    // much longer than the fewest pushes: a second run asks for them once the
    // verdict is shown, ended like the first when the board changes.
    TSolveProcess FiguresSolver;
    int FiguresTimeLimit = 60000;

    // Editing (the window and its level commands).
    void FormCreate();
    void ImgClick(TPicture* sender);
    void BkgMouseDown(Qt::MouseButton button, int x, int y);
    void BkgMouseUp(Qt::MouseButton button, int x, int y);
    void BkgMouseMove(int x, int y);
    void BkgMouseMove2(int x, int y);
    void ScrollBarChange();
    void ShowLevel(int n);
    void AddLevel(bool newSet);
    void AddBtnClick();
    void SupprBtnClick();
    void EraseClick();
    bool CheckLevel(int n);

    // Level management and undo.
    void UndoClick();
    void RedoClick();
    void DuplicateClick();
    void MoveEarlierClick();
    void MoveLaterClick();
    void GoToClick();
    // The next or previous level (PgDn, PgUp), the first or last (Home, End).
    void ShowPreviousLevel();
    void ShowNextLevel();
    void ShowFirstLevel();
    void ShowLastLevel();

    // The solver. SolveClick asks it about the shown level without waiting;
    // the answer appears in SolveResult. CheckClick checks the whole set:
    // pieces, counts of pieces and solutions, and reports what it finds.
    void SolveClick();
    void CheckClick();
    // Problems beyond the missing pieces, one line per problem: two balls or
    // two crates, no solution. Runs the solver on the set and waits for it
    // while the window stays responsive. solverNote receives a line when the
    // solver could not answer (not found, failed, time limit, cancelled);
    // cancelled tells whether the author cancelled the wait.
    QStringList DoubtfulLevels(QString& solverNote, bool* cancelled = nullptr);

    // Grid-editor commands: the shown level copied to the clipboard (as its
    // 192 codes and as text in the letters of the design files), a level
    // pasted from it in place of the shown one, mirrors and a half turn. Each
    // change is one undo step.
    void CopyClick();
    void PasteClick();
    void MirrorLeftRightClick();
    void MirrorTopBottomClick();
    void HalfTurnClick();
    // The board as 12 lines of 16 letters (# wall, . floor, F, B, C; ? for
    // any other code), and back: false when the text holds no such board.
    static QString BoardText(const TBoard& board);
    static bool BoardFromText(const QString& text, TBoard& board);
    // The keyboard cursor on the board (-1 before the keyboard is used).
    int Cursor = -1;

    // The files opened or saved last, most recent first, kept in the
    // editor's settings.
    QStringList RecentFiles() const;

    // The shown level (saved or not) in the real game, through a temporary
    // set; the game program is found as the solver is (CALBRA_GAME names one).
    void Play3DClick();
    static constexpr const char* GameVariable = "CALBRA_GAME";
    // The game program and the folder it runs in; empty when none is found.
    static QString GameProgram(QString& folder);
    QProcess* GameProcess = nullptr;

    // "Générer": asks calbra-level-search (CALBRA_LEVEL_SEARCH names one)
    // for a level of a chosen difficulty, in the background, and puts it in
    // place of the shown level or into a new level after it, as one step.
    void GenerateClick();
    static constexpr const char* LevelSearchVariable = "CALBRA_LEVEL_SEARCH";
    int GenerateTimeLimit = 120000;
    QProcess* SearchProcess = nullptr;

    // The folder the game reads its sets from: Levels beside the editor in
    // the game's folder, else the player's own game folder that the launcher
    // sets up (${XDG_DATA_HOME:-~/.local/share}/calbra/Levels).
    static QString GameLevelsFolder();

    // Test mode.
    void PlayClick();
    void StopClick();
    // key is a virtual-key code: 13 Enter, 32 Space, 27 Escape, 37 to 40 the
    // arrows (left, up, right, down), 113 F2, 114 F3 (the next step of the
    // solution found by Résoudre); any other key redraws the piece.
    void FormKeyDown(int key);
    // Plays the next step of the known solution, from the level's start.
    void StepSolution();
    void ControlClick();
    // The pushes played in the test (slides of a piece); a push taken back
    // with BackSpace or U no longer counts.
    int TestPushes = 0;
    bool TestSolved() const;

    // Level-set files.
    bool CheckAllLevels();
    bool WriteLevelSet(const QString& fileName);
    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    // True when the window may close.
    bool FormCloseQuery();
    // Loads a set from a file (after Open's dialog, or from the command line);
    // on failure an error box is shown and the current set stays.
    bool OpenFile(const QString& path);

    // The longest file name (with its extension) a set may be saved under.
    static constexpr int MaxFileNameLength = 32;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class MoveHandler { None, Paint, Erase };
    enum class Shape { Line, Hollow, Filled };

    int Current() const;
    void SetMaximum(int maximum);
    void DrawCell(int cell, char code);
    int CellAt(int x, int y) const;
    void ForgetPieceAt(int cell);
    void PaintCell(int cell, char code);
    void PaintTo(int cell, char code);
    char SelectedCode() const;
    void EndPainting();
    void LevelChanged(int show);
    void SetFileName(const QString& fullPath);
    void SolverFinished(TSolveProcess::Status status);
    void ShowSolveResult();
    bool ConfirmDoubtfulLevels();
    QAction* Shortcut(const QList<QKeySequence>& keys, void (TMainForm::*slot)(), bool editingOnly);
    void UpdateCommands();
    void MovePiece(int dx, int dy);
    void Restart();
    bool MaybeSave();
    QString DefaultFolder() const;
    QAction* MenuAction(const QString& text, const QList<QKeySequence>& keys, void (TMainForm::*slot)(),
                        bool editingOnly);
    void ShowModified();
    void BoardChanged();
    void StartVerdict(bool asked);
    void ShowAnswer();
    void FiguresFinished(TSolveProcess::Status status);
    void ShowTestCount();
    void ReplaceLevel(const TBoard& board, const QString& text);
    bool KeyboardPaint(int key);
    void MoveCursor(int dx, int dy);
    void AddRecentFile(const QString& path);
    void UpdateRecentMenu();
    void SearchFinished(int exitCode, QProcess::ExitStatus status);
    void UndoTestMove();
    void WarnAboutDamage(const QString& fullPath);

    std::unique_ptr<TPrompts> ownPrompts;
    TPrompts* prompts;
    MoveHandler moveHandler = MoveHandler::None;
    Shape shape = Shape::Line;
    int lastCell = -1;    // the cell the stroke reached, for lines
    int anchorCell = -1;  // where a rectangle began
    int strokeBallCell = -1, strokeCrateCell = -1;
    bool testing = false;
    QList<QAction*> editingActions;  // off during a test
    QString solveMessage;
    QString figuresMessage;
    bool solveAsked = false;  // the run under way was asked for with Résoudre
    // Verdicts already known, by board, so a level shown again answers at once.
    QHash<QByteArray, TSolveAnswer> verdicts;
    int solutionStep = -1;  // the next step of the solution played; -1 when not following it
    struct TTestState {
        TBoard board;
        int ballCell, crateCell, control, pushes;
    };
    std::vector<TTestState> testHistory;  // for BackSpace and U in the test
    bool generateNew = false;
    int generateLevel = 0;
    QTimer generateLimit;
    double generateMinimum = 1.0, generateMaximum = 3.0;
    std::unique_ptr<class QTemporaryFile> playFile;
};
