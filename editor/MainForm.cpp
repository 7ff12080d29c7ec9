// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainForm.h"

#include "Pictures.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

#ifndef CALBRA_HOME_PAGE
#error "CALBRA_HOME_PAGE must be defined by the build"
#endif

namespace {


// The tile picture of each code, painted once.
const QImage& Picture(char code)
{
    static const QImage wall = TilePicture(niv::Wall), flame = TilePicture(niv::Flame),
                        ball = TilePicture(niv::Ball), crate = TilePicture(niv::Crate),
                        empty = TilePicture(niv::Empty), unknown = UnknownTilePicture();
    switch (code) {
    case niv::Wall: return wall;
    case niv::Flame: return flame;
    case niv::Ball: return ball;
    case niv::Crate: return crate;
    case niv::Empty: return empty;
    default: return unknown;
    }
}

// The cells on the straight line from one cell to another, both included, in
// order (Bresenham's line): a fast drag paints every cell it crossed.
QList<int> LineCells(int from, int to)
{
    // Cells are numbered row by row: cell 37 is column 37 % 16 = 5 and row 37 / 16 = 2.
    int x = from % niv::Columns, y = from / niv::Columns;
    const int x1 = to % niv::Columns, y1 = to / niv::Columns;
    // dx is zero or more and dy zero or less, and error holds their running balance. From cell 0
    // to cell 18, that is (0,0) to (2,1), dx is 2, dy is -1 and error starts at 1; the cells found
    // are 0, 17 and 18.
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int error = dx + dy;
    QList<int> cells;
    for (;;) {
        cells.append(x + niv::Columns * y);
        // The test comes after the append, so a line from a cell to itself still gives that one
        // cell.
        if (x == x1 && y == y1) break;
        // Both tests below must use this same value, taken before error changes. When both pass,
        // the step is diagonal and the two cells touch only at a corner.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    return cells;
}

// The cells of the rectangle with corners a and b: all of them, or only its
// border.
QList<int> RectangleCells(int a, int b, bool filled)
{
    // The corners may come in any order, as the pointer can move up or left of the pressed cell.
    // Corners 0 and 34 span columns 0 to 2 and rows 0 to 2: nine cells when filled, eight when
    // hollow, with cell 17 left out. A rectangle one or two cells wide or high has no inside, so
    // both forms are the same.
    const int left = std::min(a % niv::Columns, b % niv::Columns), right = std::max(a % niv::Columns, b % niv::Columns);
    const int top = std::min(a / niv::Columns, b / niv::Columns), bottom = std::max(a / niv::Columns, b / niv::Columns);
    QList<int> cells;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (filled || row == top || row == bottom || column == left || column == right) {
                cells.append(column + niv::Columns * row);
            }
        }
    }
    return cells;
}

QString Pushes(int n) { return n == 1 ? QCoreApplication::translate("TMainForm", "1 poussée") : QCoreApplication::translate("TMainForm", "%1 poussées").arg(n); }

// The clipboard format of a level: its 192 codes as they are in a .niv file.
const QString LevelMime = QStringLiteral("application/x-calbra-level");

// How many files the recent files menu lists.
constexpr int RecentCount = 8;

QSettings EditorSettings() { return QSettings(QStringLiteral("calbra"), QStringLiteral("calbra-editor")); }

// The letter of a code in the design files' notation and back.
QChar DesignLetter(char code)
{
    switch (code) {
    case niv::Wall: return QLatin1Char('#');
    case niv::Empty: return QLatin1Char('.');
    case niv::Flame:
    case niv::Ball:
    case niv::Crate: return QLatin1Char(code);
    default: return QLatin1Char('?');
    }
}

bool KnownCode(char code)
{
    return code == niv::Wall || code == niv::Flame || code == niv::Ball || code == niv::Crate || code == niv::Empty;
}

int UnknownCount(const TBoard& board) { return int(std::count_if(board.begin(), board.end(), [](char c) { return !KnownCode(c); })); }

// The codes of a level that are none of the five, each once, as the author
// can read them: the character itself when printable, else its byte value.
QString UnknownCodes(const TBoard& board)
{
    QList<unsigned char> codes;
    for (char code : board) {
        const auto byte = static_cast<unsigned char>(code);
        if (!KnownCode(code) && !codes.contains(byte)) codes.append(byte);
    }
    std::sort(codes.begin(), codes.end());
    QStringList shown;
    for (unsigned char byte : codes) {
        shown.append(byte > 32 && byte < 127 ? QCoreApplication::translate("TMainForm", "« %1 »").arg(QLatin1Char(char(byte)))
                                             : QCoreApplication::translate("TMainForm", "octet %1").arg(byte));
    }
    return shown.join(QStringLiteral(", "));
}

// The virtual-key code of a key press, for the keys the test mode knows;
// letters and digits keep their own codes, every other key gives 0.
int VirtualKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_F2: return 113;
    case Qt::Key_F3: return 114;
    case Qt::Key_Backspace: return 8;
    default:
        if ((event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) ||
            (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)) {
            return event->key();
        }
        return 0;
    }
}

}  // namespace

TMainForm::TMainForm(TPrompts* prompts_, QWidget* parent)
    : QWidget(parent), ownPrompts(prompts_ ? nullptr : new TDialogPrompts), prompts(prompts_ ? prompts_ : ownPrompts.get())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // [*]: Qt shows a star there while the set has unsaved changes.
    setWindowTitle(tr("CALBRA - Éditeur de niveaux | ") + QString::fromUtf8(CALBRA_HOME_PAGE) +
                   QStringLiteral("[*]"));
    setAcceptDrops(true);
    setFixedSize(762, 538);
    move(201, 123);
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    Bkg = new TPicture(this, QStringLiteral("Bkg"), QRect(24, 48, 608, 456));
    Filename = new TLabel(this, QStringLiteral("Filename"), QRect(632, 488, 129, 13));
    Level = new TLabel(this, QStringLiteral("Level"), QRect(640, 514, 113, 13));
    Copyright = new TLabel(this, QStringLiteral("Copyright"), QRect(640, 6, 113, 35));
    Play = FlatButton(this, QStringLiteral("Play"), QRect(656, 408, 36, 36),
                      ButtonImage(ButtonPicture::Play, 32), 32, tr("Tester ce niveau"));
    Stop = FlatButton(this, QStringLiteral("Stop"), QRect(704, 410, 32, 32),
                      ButtonImage(ButtonPicture::Stop, 28), 28, tr("Arrêter le test"));
    Stop->hide();

    ToolBar1 = new TToolBar(this, QStringLiteral("ToolBar1"), QRect(24, 0, 205, 40));
    ToolBar1->AddSeparator(15);
    New = ToolBar1->AddButton(QStringLiteral("New"), ButtonImage(ButtonPicture::New, 32),
                              tr("Nouvel ensemble de niveaux"));
    ToolBar1->AddSeparator();
    Open = ToolBar1->AddButton(QStringLiteral("Open"), ButtonImage(ButtonPicture::Open, 32), tr("Ouvrir"));
    Save = ToolBar1->AddButton(QStringLiteral("Save"), ButtonImage(ButtonPicture::Save, 32),
                               tr("Enregistrer"));
    SaveAs = ToolBar1->AddButton(QStringLiteral("SaveAs"), ButtonImage(ButtonPicture::SaveAs, 32),
                                 tr("Enregistrer sous"));
    ToolBar1->AddSeparator();

    Panel = new TPanel(this, QStringLiteral("Panel"), QRect(656, 48, 81, 313));
    Wall = new TPicture(Panel, QStringLiteral("Wall"), QRect(32, 16, TileSize, TileSize));
    Calbra = new TPicture(Panel, QStringLiteral("Calbra"), QRect(32, 64, TileSize, TileSize));
    Ball = new TPicture(Panel, QStringLiteral("Ball"), QRect(32, 112, TileSize, TileSize));
    Cube = new TPicture(Panel, QStringLiteral("Cube"), QRect(32, 160, TileSize, TileSize));
    Void = new TPicture(Panel, QStringLiteral("Void"), QRect(32, 208, TileSize, TileSize));
    const char codes[5] = {niv::Wall, niv::Flame, niv::Ball, niv::Crate, niv::Empty};
    TPicture* pictures[5] = {Wall, Calbra, Ball, Cube, Void};
    for (int tag = 0; tag < 5; ++tag) {
        pictures[tag]->Tag = tag;
        pictures[tag]->SetPicture(Picture(codes[tag]));
        pictures[tag]->setCursor(Qt::PointingHandCursor);
        TPicture* picture = pictures[tag];
        connect(picture, &TPicture::Click, this, [this, picture] { ImgClick(picture); });
    }
    // The palette says what each tile is and which key paints it.
    const char* tileNames[5] = {QT_TR_NOOP("Mur"), QT_TR_NOOP("Flamme"), QT_TR_NOOP("Boule"), QT_TR_NOOP("Caisse"),
                                QT_TR_NOOP("Sol vide")};
    for (int tag = 0; tag < 5; ++tag) {
        pictures[tag]->setToolTip(tr("%1 (touche %2)").arg(tr(tileNames[tag])).arg(QLatin1Char(codes[tag])));
    }
    auto* group = new QButtonGroup(this);
    const char* names[5] = {"WallRB", "CalbraRB", "BallRB", "CubeRB", "VoidRB"};
    QRadioButton* radios[5];
    for (int i = 0; i < 5; ++i) {
        radios[i] = new QRadioButton(Panel);
        radios[i]->setObjectName(QString::fromLatin1(names[i]));
        radios[i]->setGeometry(8, 27 + 48 * i, 17, 17);
        group->addButton(radios[i], i);
        radios[i]->setToolTip(pictures[i]->toolTip());
    }
    WallRB = radios[0];
    CalbraRB = radios[1];
    BallRB = radios[2];
    CubeRB = radios[3];
    VoidRB = radios[4];
    for (int i = 0; i < 4; ++i) setTabOrder(radios[i], radios[i + 1]);
    Separator = new TBevel(Panel, QStringLiteral("Separator"), QRect(0, 256, 81, 9));
    Erase = FlatButton(Panel, QStringLiteral("Erase"), QRect(20, 264, 41, 41),
                       ButtonImage(ButtonPicture::Erase, 32), 32, tr("Effacer ce niveau"));

    ScrollBar = new QScrollBar(Qt::Horizontal, this);
    ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    ScrollBar->setGeometry(24, 512, 609, 17);
    ScrollBar->setRange(0, 0);
    ScrollBar->setSingleStep(1);
    ScrollBar->setPageStep(1);  // a click beside the thumb also moves one level
    ScrollBar->setFocusPolicy(Qt::NoFocus);

    ToolBar2 = new TToolBar(this, QStringLiteral("ToolBar2"), QRect(368, 0, 110, 40));
    ToolBar2->AddSeparator();
    Add = ToolBar2->AddButton(QStringLiteral("Add"), ButtonImage(ButtonPicture::Add, 32),
                              tr("Ajouter un niveau"));
    Suppr = ToolBar2->AddButton(QStringLiteral("Suppr"), ButtonImage(ButtonPicture::Suppr, 32),
                                tr("Supprimer ce niveau"));
    ToolBar2->AddSeparator();

    ToolBar3 = new TToolBar(this, QStringLiteral("ToolBar3"), QRect(240, 0, 100, 40));
    ToolBar3->AddSeparator(10);
    Undo = ToolBar3->AddButton(QStringLiteral("Undo"), ButtonImage(ButtonPicture::Undo, 32),
                               tr("Annuler la dernière modification"));
    Redo = ToolBar3->AddButton(QStringLiteral("Redo"), ButtonImage(ButtonPicture::Redo, 32),
                               tr("Rétablir la modification annulée"));
    ToolBar3->AddSeparator(10);

    ToolBar4 = new TToolBar(this, QStringLiteral("ToolBar4"), QRect(478, 0, 160, 40));
    Duplicate = ToolBar4->AddButton(QStringLiteral("Duplicate"), ButtonImage(ButtonPicture::Duplicate, 32),
                                    tr("Dupliquer ce niveau"));
    MoveEarlier = ToolBar4->AddButton(QStringLiteral("MoveEarlier"), ButtonImage(ButtonPicture::Earlier, 32),
                                      tr("Avancer ce niveau d'une place"));
    MoveLater = ToolBar4->AddButton(QStringLiteral("MoveLater"), ButtonImage(ButtonPicture::Later, 32),
                                    tr("Reculer ce niveau d'une place"));
    GoTo = ToolBar4->AddButton(QStringLiteral("GoTo"), ButtonImage(ButtonPicture::GoTo, 32),
                               tr("Aller au niveau…"));

    Check = FlatButton(this, QStringLiteral("Check"), QRect(656, 366, 36, 36), ButtonImage(ButtonPicture::Check, 32),
                       32, tr("Vérifier tous les niveaux : pièces et solutions"));
    Solve = FlatButton(this, QStringLiteral("Solve"), QRect(702, 366, 36, 36), ButtonImage(ButtonPicture::Solve, 32),
                       32, tr("Résoudre : chercher la solution la plus courte de ce niveau"));
    SolveResult = new QLabel(this);
    SolveResult->setObjectName(QStringLiteral("SolveResult"));
    SolveResult->setGeometry(634, 446, 125, 40);
    SolveResult->setAlignment(Qt::AlignCenter);
    SolveResult->setWordWrap(true);
    SolveFigures = new QLabel(this);
    SolveFigures->setObjectName(QStringLiteral("SolveFigures"));
    SolveFigures->setGeometry(634, 501, 125, 13);
    SolveFigures->setAlignment(Qt::AlignCenter);
    SolveFigures->setToolTip(tr("Impasses : positions que l'on peut atteindre depuis le départ et d'où le "
                                            "niveau ne peut plus être résolu. Difficulté : le chiffre du solveur, "
                                            "croissant avec la difficulté."));

    // The column left of the board: the menu of further commands, play in
    // 3D and the generator.
    More = FlatButton(this, QStringLiteral("More"), QRect(0, 48, 24, 24), ButtonImage(ButtonPicture::More, 20), 20,
                      tr("Autres commandes"));
    More->setPopupMode(QToolButton::InstantPopup);
    Play3D = FlatButton(this, QStringLiteral("Play3D"), QRect(0, 78, 24, 24), ButtonImage(ButtonPicture::Play3D, 20),
                        20, tr("Jouer ce niveau dans le jeu en 3D"));
    Generate = FlatButton(this, QStringLiteral("Generate"), QRect(0, 108, 24, 24),
                          ButtonImage(ButtonPicture::Generate, 20), 20,
                          tr("Générer un niveau d'une difficulté choisie"));

    GamePanel = new TPanel(this, QStringLiteral("GamePanel"), QRect(668, 48, 57, 57));
    GamePanel->hide();
    Control = new TPicture(GamePanel, QStringLiteral("Control"), QRect(11, 11, TileSize, TileSize));

    connect(Bkg, &TPicture::MouseUp, this, &TMainForm::BkgMouseUp);
    connect(Bkg, &TPicture::MouseMove, this, [this](int x, int y) {
        if (moveHandler == MoveHandler::Paint) BkgMouseMove(x, y);
        else if (moveHandler == MoveHandler::Erase) BkgMouseMove2(x, y);
    });
    connect(ScrollBar, &QScrollBar::valueChanged, this, &TMainForm::ScrollBarChange);
    connect(Play, &QToolButton::clicked, this, &TMainForm::PlayClick);
    connect(Stop, &QToolButton::clicked, this, &TMainForm::StopClick);
    connect(New, &QToolButton::clicked, this, &TMainForm::NewClick);
    connect(Open, &QToolButton::clicked, this, &TMainForm::OpenClick);
    connect(Save, &QToolButton::clicked, this, &TMainForm::SaveClick);
    connect(SaveAs, &QToolButton::clicked, this, &TMainForm::SaveAsClick);
    connect(Erase, &QToolButton::clicked, this, &TMainForm::EraseClick);
    connect(Add, &QToolButton::clicked, this, &TMainForm::AddBtnClick);
    connect(Suppr, &QToolButton::clicked, this, &TMainForm::SupprBtnClick);
    connect(GamePanel, &TPanel::Click, this, &TMainForm::ControlClick);
    connect(Control, &TPicture::Click, this, &TMainForm::ControlClick);
    connect(Undo, &QToolButton::clicked, this, &TMainForm::UndoClick);
    connect(Redo, &QToolButton::clicked, this, &TMainForm::RedoClick);
    connect(Duplicate, &QToolButton::clicked, this, &TMainForm::DuplicateClick);
    connect(MoveEarlier, &QToolButton::clicked, this, &TMainForm::MoveEarlierClick);
    connect(MoveLater, &QToolButton::clicked, this, &TMainForm::MoveLaterClick);
    connect(GoTo, &QToolButton::clicked, this, &TMainForm::GoToClick);
    connect(Check, &QToolButton::clicked, this, &TMainForm::CheckClick);
    connect(Solve, &QToolButton::clicked, this, &TMainForm::SolveClick);
    connect(&Set, &TLevelSet::Changed, this, &TMainForm::LevelChanged);
    connect(Set.Stack(), &QUndoStack::indexChanged, this, &TMainForm::UpdateCommands);
    connect(&Solver, &TSolveProcess::Finished, this, &TMainForm::SolverFinished);
    connect(&FiguresSolver, &TSolveProcess::Finished, this, &TMainForm::FiguresFinished);

    // Keyboard shortcuts. Those that change the set or the shown level are
    // off during a test, like the controls they stand for.
    QAction* undo = Shortcut({QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TMainForm::UndoClick, true);
    QAction* redo = Shortcut({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                             &TMainForm::RedoClick, true);
    QAction* duplicate = Shortcut({QKeySequence(Qt::CTRL | Qt::Key_D)}, &TMainForm::DuplicateClick, true);
    QAction* goTo = Shortcut({QKeySequence(Qt::CTRL | Qt::Key_G)}, &TMainForm::GoToClick, true);
    Shortcut({QKeySequence(Qt::Key_PageUp)}, &TMainForm::ShowPreviousLevel, true);
    Shortcut({QKeySequence(Qt::Key_PageDown)}, &TMainForm::ShowNextLevel, true);
    Shortcut({QKeySequence(Qt::Key_Home)}, &TMainForm::ShowFirstLevel, true);
    Shortcut({QKeySequence(Qt::Key_End)}, &TMainForm::ShowLastLevel, true);
    QAction* newSet = Shortcut({QKeySequence(Qt::CTRL | Qt::Key_N)}, &TMainForm::NewClick, false);
    QAction* open = Shortcut({QKeySequence(Qt::CTRL | Qt::Key_O)}, &TMainForm::OpenClick, false);
    QAction* save = Shortcut({QKeySequence(Qt::CTRL | Qt::Key_S)}, &TMainForm::SaveClick, false);
    QAction* saveAs = Shortcut({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &TMainForm::SaveAsClick, false);

    // The menu of further commands; each shows its shortcut there.
    MoreMenu = new QMenu(this);
    More->setMenu(MoreMenu);
    CopyAction = MenuAction(tr("Copier le niveau (aussi comme texte)"), {QKeySequence::Copy},
                            &TMainForm::CopyClick, false);
    PasteAction = MenuAction(tr("Coller à la place de ce niveau"), {QKeySequence::Paste},
                             &TMainForm::PasteClick, true);
    MoreMenu->addSeparator();
    MirrorLeftRightAction = MenuAction(tr("Miroir gauche-droite"), {QKeySequence(Qt::CTRL | Qt::Key_M)},
                                       &TMainForm::MirrorLeftRightClick, true);
    MirrorTopBottomAction = MenuAction(tr("Miroir haut-bas"),
                                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)},
                                       &TMainForm::MirrorTopBottomClick, true);
    HalfTurnAction = MenuAction(tr("Demi-tour"), {QKeySequence(Qt::CTRL | Qt::Key_T)},
                                &TMainForm::HalfTurnClick, true);
    MoreMenu->addSeparator();
    Play3DAction = MenuAction(tr("Jouer dans le jeu en 3D"), {QKeySequence(Qt::Key_F5)},
                              &TMainForm::Play3DClick, true);
    GenerateAction = MenuAction(tr("Générer…"), {QKeySequence(Qt::CTRL | Qt::Key_R)},
                                &TMainForm::GenerateClick, true);
    MoreMenu->addSeparator();
    RecentMenu = MoreMenu->addMenu(tr("Fichiers récents"));
    connect(RecentMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateRecentMenu);
    UpdateRecentMenu();
    connect(Play3D, &QToolButton::clicked, this, &TMainForm::Play3DClick);
    connect(Generate, &QToolButton::clicked, this, &TMainForm::GenerateClick);

    // Every button with a shortcut says so in its tooltip, from the action
    // that holds it.
    const auto keysOf = [](const QAction* action) {
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts()) keys.append(key.toString(QKeySequence::NativeText));
        return keys.join(tr(" ou "));
    };
    const std::pair<QToolButton*, QAction*> withKeys[] = {
        {Undo, undo}, {Redo, redo},     {Duplicate, duplicate}, {GoTo, goTo},           {New, newSet},
        {Open, open}, {Save, save},     {SaveAs, saveAs},       {Play3D, Play3DAction}, {Generate, GenerateAction}};
    for (const auto& [button, action] : withKeys) {
        button->setToolTip(button->toolTip() + QStringLiteral(" (") + keysOf(action) + QLatin1Char(')'));
    }

    VerdictTimer.setSingleShot(true);
    connect(&VerdictTimer, &QTimer::timeout, this, [this] { StartVerdict(false); });
    generateLimit.setSingleShot(true);
    connect(&generateLimit, &QTimer::timeout, this, [this] {
        if (SearchProcess) SearchProcess->kill();
    });
    // Keys reach the test, and the keyboard painting, whichever control of
    // the window has the focus.
    qApp->installEventFilter(this);

    FormCreate();
}

QAction* TMainForm::MenuAction(const QString& text, const QList<QKeySequence>& keys, void (TMainForm::*slot)(),
                               bool editingOnly)
{
    QAction* action = Shortcut(keys, slot, editingOnly);
    action->setText(text);
    MoreMenu->addAction(action);
    return action;
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    if (GameProcess) {
        // The game goes on when the editor closes: its process object is let
        // go rather than destroyed, which would end it. The game read its
        // copy of the set at its start.
        GameProcess->disconnect(this);
        GameProcess->setParent(nullptr);
    }
    if (SearchProcess) {
        SearchProcess->disconnect(this);
        SearchProcess->kill();
        SearchProcess->waitForFinished(1000);
    }
    // The set and the solver outlive the window's other members.
    Set.Stack()->disconnect(this);
    Set.disconnect(this);
    Solver.disconnect(this);
    FiguresSolver.disconnect(this);
}

// Makes a keyboard command of this window. Qt fires an action's shortcut only once the action
// belongs to a widget, hence addAction. With editingOnly the action also joins the list that
// UpdateCommands turns off during a test.
QAction* TMainForm::Shortcut(const QList<QKeySequence>& keys, void (TMainForm::*slot)(), bool editingOnly)
{
    auto* action = new QAction(this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    if (editingOnly) editingActions.append(action);
    return action;
}

// Enables the commands that have something to act on.
void TMainForm::UpdateCommands()
{
    Undo->setEnabled(!testing && Set.Stack()->canUndo());
    Redo->setEnabled(!testing && Set.Stack()->canRedo());
    MoveEarlier->setEnabled(Current() > 0);
    MoveLater->setEnabled(Current() < Set.Count() - 1);
    for (QAction* action : editingActions) action->setEnabled(!testing);
    Play3D->setEnabled(!testing);
    Generate->setEnabled(!testing && !SearchProcess);
    GenerateAction->setEnabled(!testing && !SearchProcess);
    ShowModified();
}

void TMainForm::ShowModified() { setWindowModified(Set.Modified); }

// --- Editing ---------------------------------------------------------------

void TMainForm::FormCreate()
{
    Copyright->setText(tr("CALBRA 1.1\n© L'équipe CALBRA"));
    WallRB->setChecked(true);
    connect(Bkg, &TPicture::MouseDown, this, &TMainForm::BkgMouseDown, Qt::UniqueConnection);
    AddLevel(true);
}

// The window keeps no other record of the shown level. The result is used directly as an index
// into Set.Levels, so the bar's maximum must stay at the number of levels less one.
int TMainForm::Current() const { return ScrollBar->value(); }

// The scroll bar holds the number of levels (maximum + 1) and the current
// level (position); the window sets both itself and shows the level after.
void TMainForm::SetMaximum(int maximum)
{
    // Lowering the maximum can push the position down: on level 4 of five, a new maximum of 3
    // moves it to 3. Unblocked, that would show a level at once, before the caller shows the one
    // it wants.
    const QSignalBlocker quiet(ScrollBar);
    ScrollBar->setMaximum(maximum);
}

void TMainForm::ImgClick(TPicture* sender)
{
    QRadioButton* radios[5] = {WallRB, CalbraRB, BallRB, CubeRB, VoidRB};
    // The Tag is an index into the list above, so a picture with a Tag outside 0 to 4 selects
    // nothing.
    if (sender->Tag >= 0 && sender->Tag < 5) radios[sender->Tag]->setChecked(true);
}

void TMainForm::DrawCell(int cell, char code)
{
    // Changes the picture alone, neither the set nor the recorded pieces. This lets MovePiece draw
    // a test without touching the level.
    Bkg->Draw(TileSize * (cell % niv::Columns), TileSize * (cell / niv::Columns), Picture(code));
}

void TMainForm::ShowLevel(int n)
{
    BallCell = -1;
    CrateCell = -1;
    {
        const QSignalBlocker quiet(ScrollBar);
        ScrollBar->setValue(n);
    }
    Level->setText(tr("Niveau %1 / %2").arg(n).arg(Set.Count() - 1));
    const TBoard& board = Set.Levels[size_t(n)];
    for (int cell = 0; cell < niv::Cells; ++cell) {
        const char code = board[size_t(cell)];
        if (code == niv::Ball) BallCell = cell;
        else if (code == niv::Crate) CrateCell = cell;
        DrawCell(cell, code);  // other codes show the "unknown" tile
    }
    UpdateCommands();
    BoardChanged();
}

// The shown board may have changed: a verdict about another board goes at
// once, and the solver is asked again once the board has stayed as it is for
// VerdictDelay.
void TMainForm::BoardChanged()
{
    ShowModified();
    ShowSolveResult();
    if (!testing) VerdictTimer.start(VerdictDelay);
}

// After an edit, its undo or its redo: the number of levels may have changed,
// and the level the edit touched is shown.
void TMainForm::LevelChanged(int show)
{
    // The maximum comes first, so that the bar can accept the number of a level just added at the
    // end.
    SetMaximum(Set.Count() - 1);
    ShowLevel(std::clamp(show, 0, Set.Count() - 1));
}

// Reached when the user moves the bar and when a shortcut or the go-to command sets it; both other
// places that set it block the signal.
void TMainForm::ScrollBarChange() { ShowLevel(ScrollBar->value()); }

void TMainForm::BkgMouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    // Pressing the second button while the first is held closes the first stroke and starts
    // another one with its own undo step.
    EndPainting();
    moveHandler = button == Qt::LeftButton ? MoveHandler::Paint : MoveHandler::Erase;
    // Shift draws a rectangle from the pressed cell to the pointer: hollow,
    // or filled with Ctrl held too.
    const Qt::KeyboardModifiers held = Bkg->PressModifiers;
    // Ctrl has no effect without Shift: the press then paints a plain line.
    shape = !(held & Qt::ShiftModifier) ? Shape::Line
            : (held & Qt::ControlModifier) ? Shape::Filled
                                           : Shape::Hollow;
    // The press and every move until the release are one step of the undo.
    Set.BeginStroke(Current());
    // Each redraw of a rectangle puts these two back, so that it starts from the same recorded
    // pieces as the stroke did.
    strokeBallCell = BallCell;
    strokeCrateCell = CrateCell;
    lastCell = -1;
    anchorCell = CellAt(x, y);
    // The pressed cell is painted at once, so a click without any movement still paints.
    if (moveHandler == MoveHandler::Paint) BkgMouseMove(x, y);
    else BkgMouseMove2(x, y);
}

void TMainForm::BkgMouseUp(Qt::MouseButton button, int, int)
{
    // The release of either button ends the stroke, whichever of them began it.
    if (button == Qt::LeftButton || button == Qt::RightButton) EndPainting();
}

// Ends a stroke under way, making it one step of the undo.
void TMainForm::EndPainting()
{
    // Commands that edit, save, check or replace the set call this first, so that a stroke still
    // under way is complete and has its own undo step. Clearing moveHandler stops later moves from
    // painting until the next press. With no stroke under way it changes nothing in the set.
    moveHandler = MoveHandler::None;
    lastCell = -1;
    shape = Shape::Line;
    Set.EndStroke();
}

// The cell under a position of the board picture; positions outside it give
// the nearest edge cell.
int TMainForm::CellAt(int x, int y) const
{
    // The clamp lets a drag that leaves the picture go on painting along its edge. With 38-pixel
    // tiles, x = 700 and y = 50 give column 18, held to 15, and row 1, which is cell 31.
    const int column = std::clamp(x / TileSize, 0, niv::Columns - 1);
    const int row = std::clamp(y / TileSize, 0, niv::Rows - 1);
    return column + niv::Columns * row;
}

void TMainForm::ForgetPieceAt(int cell)
{
    // Called before a cell is overwritten. A stale record would make PaintCell blank that cell,
    // whatever it holds by then, the next time a ball or crate is painted.
    if (cell == BallCell) BallCell = -1;
    else if (cell == CrateCell) CrateCell = -1;
}

char TMainForm::SelectedCode() const
{
    if (CalbraRB->isChecked()) return niv::Flame;
    if (BallRB->isChecked()) return niv::Ball;
    if (CubeRB->isChecked()) return niv::Crate;
    if (VoidRB->isChecked()) return niv::Empty;
    // Wall is both the choice of its own button and the fallback when none of the others is
    // checked.
    return niv::Wall;
}

// Paints one cell of the shown level with a code, drawing it at once.
void TMainForm::PaintCell(int cell, char code)
{
    ForgetPieceAt(cell);
    const int level = Current();
    if (code == niv::Ball || code == niv::Crate) {
        // One ball and one crate per level: painting another moves it.
        int& pieceCell = code == niv::Ball ? BallCell : CrateCell;
        if (pieceCell != -1) {
            Set.SetTile(level, pieceCell, niv::Empty);
            DrawCell(pieceCell, niv::Empty);
        }
        pieceCell = cell;
    }
    DrawCell(cell, code);
    Set.SetTile(level, cell, code);
    BoardChanged();
}

// Paints up to the cell under the pointer: every cell of the line from the
// cell reached before, or the rectangle from the pressed cell.
void TMainForm::PaintTo(int cell, char code)
{
    if (shape != Shape::Line && Set.Stroking()) {
        // The rectangle follows the pointer: the level goes back to how the
        // stroke found it and the rectangle is painted afresh.
        Set.RestoreStroke();
        // This redraws the restored board but also records the pieces anew from it. With two balls
        // on the board the recorded one may differ from that at the start of the stroke, so the
        // saved cells are put back next.
        ShowLevel(Current());
        BallCell = strokeBallCell;
        CrateCell = strokeCrateCell;
        // The cells come in reading order and each ball or crate painted moves the one before. A
        // rectangle of balls therefore ends as one ball in its bottom right cell, whichever corner
        // was pressed.
        for (int c : RectangleCells(anchorCell, cell, shape == Shape::Filled)) PaintCell(c, code);
        return;
    }
    // After a move that reached cell 0, a move to cell 18 gives 0, 17 and 18, and painting starts
    // at 17. At the start of a stroke lastCell is -1 and the list is the pointed cell alone.
    const QList<int> cells = lastCell < 0 ? QList<int>{cell} : LineCells(lastCell, cell);
    // The first cell of a line was painted by the move before, unless the
    // pointer stayed in it.
    for (qsizetype i = cells.size() > 1 ? 1 : 0; i < cells.size(); ++i) PaintCell(cells[i], code);
    // Outside a stroke nothing is remembered, so the next call does not draw a line from an old
    // position.
    lastCell = Set.Stroking() ? cell : -1;
}

void TMainForm::BkgMouseMove(int x, int y) { PaintTo(CellAt(x, y), SelectedCode()); }

void TMainForm::BkgMouseMove2(int x, int y) { PaintTo(CellAt(x, y), niv::Empty); }

// With newSet everything is replaced by one blank level and the undo history is dropped, without a
// question: the caller has to ask about unsaved changes first. Otherwise a blank level goes in
// after the shown one. Either way Changed brings the result into view.
void TMainForm::AddLevel(bool newSet)
{
    EndPainting();
    if (newSet) Set.Reset();
    else Set.InsertAfter(Current());
}

void TMainForm::AddBtnClick() { AddLevel(false); }

void TMainForm::SupprBtnClick()
{
    EndPainting();
    if (prompts->Confirm(this, tr("Êtes-vous sûr de vouloir supprimer ce niveau ?"), false) !=
        TPrompts::Answer::Yes) {
        return;
    }
    Set.Remove(Current());
}

void TMainForm::EraseClick()
{
    EndPainting();
    if (prompts->Confirm(this, tr("Êtes-vous sûr de vouloir effacer ce niveau ?"), false) !=
        TPrompts::Answer::Yes) {
        return;
    }
    Set.Clear(Current());
}

void TMainForm::UndoClick()
{
    // A test draws over the picture of the level, and a change of the set would redraw it under
    // the running test. The shortcuts are off by then too; this check also covers direct calls.
    if (testing) return;
    // A stroke under way becomes a step here, so that Undo takes back that stroke and not the edit
    // before it.
    EndPainting();
    Set.Undo();
}

void TMainForm::RedoClick()
{
    if (testing) return;
    // If this closes a stroke, the new step discards the undone ones, as on any undo stack, and
    // there is nothing left to redo.
    EndPainting();
    Set.Redo();
}

void TMainForm::DuplicateClick()
{
    if (testing) return;
    EndPainting();
    // The copy is inserted at Current() + 1 and becomes the shown level.
    Set.Duplicate(Current());
}

void TMainForm::MoveEarlierClick()
{
    if (testing) return;
    EndPainting();
    // At the first level MoveLevel refuses and adds no step, so its result is not needed. After a
    // move the view follows the level: level 3 becomes level 2 and stays on screen.
    Set.MoveLevel(Current(), -1);
}

void TMainForm::MoveLaterClick()
{
    if (testing) return;
    EndPainting();
    Set.MoveLevel(Current(), +1);
}

void TMainForm::GoToClick()
{
    if (testing) return;
    EndPainting();
    int chosen = Current();
    if (!prompts->AskLevel(this, Set.Count() - 1, Current(), chosen)) return;
    // The bar's signal shows the level. Choosing the level already shown sends no signal and so
    // redraws nothing.
    ScrollBar->setValue(std::clamp(chosen, 0, Set.Count() - 1));
}

// Moving through the levels goes through the scroll bar, as the author's own
// moves of it do.
void TMainForm::ShowPreviousLevel()
{
    // At level 0 this asks for -1, which the bar holds to its minimum. The value does not change
    // and nothing is redrawn, so no range check is needed; ShowNextLevel relies on the same at the
    // other end.
    if (!testing) ScrollBar->setValue(Current() - 1);
}

void TMainForm::ShowNextLevel()
{
    if (!testing) ScrollBar->setValue(Current() + 1);
}

void TMainForm::ShowFirstLevel()
{
    if (!testing) ScrollBar->setValue(0);
}

void TMainForm::ShowLastLevel()
{
    if (!testing) ScrollBar->setValue(Set.Count() - 1);
}

bool TMainForm::CheckLevel(int n)
{
    const TBoard& board = Set.Levels[size_t(n)];
    auto has = [&board](char code) { return std::find(board.begin(), board.end(), code) != board.end(); };
    const bool ball = has(niv::Ball), crate = has(niv::Crate), flame = has(niv::Flame);
    if (ball && crate && flame) return true;
    const QChar cr(13);
    QString text;
    if (!ball) text += tr("Il manque la boule.") + cr;
    if (!crate) text += tr("Vous avez oublié de mettre la caisse.") + cr;
    if (!flame) text += tr("Il n'y a pas de flamme.");
    prompts->Error(this, tr("Problème au niveau %1 :").arg(n) + cr + text);
    return false;
}

// --- Test mode -------------------------------------------------------------

void TMainForm::PlayClick()
{
    EndPainting();
    if (!CheckLevel(Current())) return;
    disconnect(Bkg, &TPicture::MouseDown, this, &TMainForm::BkgMouseDown);
    moveHandler = MoveHandler::None;
    ScrollBar->setEnabled(false);
    Play->hide();
    Stop->show();
    GamePanel->show();
    Panel->hide();
    ToolBar2->hide();
    ToolBar3->hide();
    ToolBar4->hide();
    Control->Tag = 0;
    Control->SetPicture(Picture(niv::Ball));
    TestBoard = Set.Levels[size_t(Current())];
    testing = true;
    VerdictTimer.stop();
    solutionStep = -1;
    TestPushes = 0;
    testHistory.clear();
    Bkg->SetHighlight(QRect());
    UpdateCommands();
    ShowSolveResult();
    setFocus();
}

void TMainForm::StopClick()
{
    testing = false;
    testHistory.clear();
    Play->show();
    Stop->hide();
    GamePanel->hide();
    Panel->show();
    ToolBar2->show();
    ToolBar3->show();
    ToolBar4->show();
    ScrollBar->setEnabled(true);
    solutionStep = -1;
    connect(Bkg, &TPicture::MouseDown, this, &TMainForm::BkgMouseDown, Qt::UniqueConnection);
    ShowLevel(Current());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (testing) {
            FormKeyDown(VirtualKey(key));
            return true;
        }
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && KeyboardPaint(key->key())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::FormKeyDown(int key)
{
    switch (key) {
    case 114: StepSolution(); return;
    case 13:
    case 32: ControlClick(); break;
    case 27: StopClick(); break;
    case 37: MovePiece(-1, 0); break;
    case 38: MovePiece(0, -1); break;
    case 39: MovePiece(1, 0); break;
    case 40: MovePiece(0, 1); break;
    case 113: Restart(); break;
    case 8:
    case 85: UndoTestMove(); break;
    default: MovePiece(0, 0); return;
    }
    // The author played on their own: the next F3 starts the solution over.
    if (solutionStep >= 0) {
        solutionStep = -1;
        ShowSolveResult();
    }
}

// Plays the next step of the solution that Résoudre found for this level. The
// first step starts from the level as it is in the set; a move of the
// author's own in between starts it over.
void TMainForm::StepSolution()
{
    if (!testing) return;
    if (!SolutionKnown || SolvedBoard != Set.Levels[size_t(Current())] ||
        Solution.outcome != TSolveAnswer::Outcome::Solved) {
        SolveResult->setText(tr("Aucune solution connue : cliquez d'abord sur Résoudre."));
        return;
    }
    if (solutionStep < 0 || solutionStep >= Solution.actions.size()) {
        Restart();
        solutionStep = 0;
    }
    if (solutionStep < Solution.actions.size()) {
        const QString action = Solution.actions[solutionStep++];
        if (action == QLatin1String("switch")) ControlClick();
        else if (action == QLatin1String("left")) MovePiece(-1, 0);
        else if (action == QLatin1String("up")) MovePiece(0, -1);
        else if (action == QLatin1String("right")) MovePiece(1, 0);
        else if (action == QLatin1String("down")) MovePiece(0, 1);
    }
    ShowTestCount();
}

void TMainForm::ControlClick()
{
    if (testing) testHistory.push_back({TestBoard, BallCell, CrateCell, Control->Tag, TestPushes});
    Control->Tag = (Control->Tag + 1) % 2;
    Control->SetPicture(Picture(Control->Tag == 0 ? niv::Ball : niv::Crate));
}

void TMainForm::Restart()
{
    // Like the game's, a restart after some play can be taken back.
    const TTestState before{TestBoard, BallCell, CrateCell, Control->Tag, TestPushes};
    ShowLevel(Current());
    TestBoard = Set.Levels[size_t(Current())];
    Control->Tag = 0;
    Control->SetPicture(Picture(niv::Ball));
    if (testing && before.board != TestBoard) testHistory.push_back(before);
    TestPushes = 0;
    ShowTestCount();
}

// BackSpace or U in the test: the last slide, switch or restart is taken back.
void TMainForm::UndoTestMove()
{
    if (testHistory.empty()) return;
    const TTestState state = testHistory.back();
    testHistory.pop_back();
    TestBoard = state.board;
    for (int cell = 0; cell < niv::Cells; ++cell) DrawCell(cell, TestBoard[size_t(cell)]);
    BallCell = state.ballCell;
    CrateCell = state.crateCell;
    Control->Tag = state.control;
    Control->SetPicture(Picture(Control->Tag == 0 ? niv::Ball : niv::Crate));
    TestPushes = state.pushes;
    ShowTestCount();
}

bool TMainForm::TestSolved() const
{
    return testing && std::find(TestBoard.begin(), TestBoard.end(), niv::Flame) == TestBoard.end();
}

// The test's line: the pushes so far, or the success once no flame burns.
// Pushes are the slides of a piece; switching pieces is not one.
void TMainForm::ShowTestCount()
{
    if (!testing) return;
    const QString count = TestSolved() ? tr("Niveau réussi en ") + Pushes(TestPushes)
                                       : tr("Poussées : %1").arg(TestPushes);
    QString text = count;
    if (solutionStep > 0 && solutionStep <= Solution.actions.size()) {
        text += QLatin1Char('\n') + (solutionStep >= Solution.actions.size()
                                         ? tr("Solution jouée. F3 la rejoue.")
                                         : tr("Solution : étape %1 / %2 (F3 : suivante)")
                                               .arg(solutionStep)
                                               .arg(Solution.actions.size()));
    } else if (SolutionKnown && SolvedBoard == Set.Levels[size_t(Current())]) {
        text += tr("\nF3 : la solution pas à pas");
    }
    // The label holds three lines: when the count (two lines once solved)
    // and the line about F3 need more, the count is shown alone, whole,
    // rather than both cut.
    const QRect room(0, 0, SolveResult->width(), 10 * SolveResult->height());
    const int height = SolveResult->fontMetrics()
                           .boundingRect(room, int(SolveResult->alignment()) | Qt::TextWordWrap, text)
                           .height();
    SolveResult->setText(height <= SolveResult->height() ? text : count);
}

// Slides the controlled piece on TestBoard as far as it goes in one step;
// the set itself is never touched.
void TMainForm::MovePiece(int dx, int dy)
{
    const bool crate = Control->Tag == 1;
    const char letter = crate ? niv::Crate : niv::Ball;
    const TTestState before{TestBoard, BallCell, CrateCell, Control->Tag, TestPushes};
    int& cell = crate ? CrateCell : BallCell;
    if (cell < 0 || cell >= niv::Cells || TestBoard[size_t(cell)] != letter) {
        // The recorded piece was painted over while another of its kind is
        // still on the board (a file may hold two): play that one, the last
        // in reading order as the display records it. No piece, no move.
        const auto found = std::find(TestBoard.rbegin(), TestBoard.rend(), letter);
        if (found == TestBoard.rend()) return;
        cell = int(TestBoard.rend() - found) - 1;
    }
    int column = cell % niv::Columns, row = cell / niv::Columns;
    auto ahead = [&]() {
        const int c = column + dx, r = row + dy;
        if (c < 0 || c >= niv::Columns || r < 0 || r >= niv::Rows) return niv::Wall;
        return TestBoard[size_t(c + niv::Columns * r)];
    };
    if (dx != 0 || dy != 0) {
        for (char code = ahead(); code == niv::Empty || (code == niv::Flame && !crate); code = ahead()) {
            const int from = column + niv::Columns * row;
            DrawCell(from, niv::Empty);
            TestBoard[size_t(from)] = niv::Empty;
            column += dx;
            row += dy;
        }
    }
    const int from = cell;
    cell = column + niv::Columns * row;
    TestBoard[size_t(cell)] = letter;
    DrawCell(cell, letter);
    if (cell != from) {
        testHistory.push_back(before);
        ++TestPushes;
    }
    ShowTestCount();
}

// --- Level-set files -------------------------------------------------------

bool TMainForm::CheckAllLevels()
{
    for (int n = 0; n < Set.Count(); ++n) {
        // Stops at the first faulty level, so the user gets one message and not one for each
        // level.
        if (!CheckLevel(n)) return false;
    }
    return true;
}

bool TMainForm::WriteLevelSet(const QString& fileName)
{
    QString error;
    if (!Set.Write(fileName, error)) {
        const QFileInfo folder(QFileInfo(fileName).absolutePath());
        QString hint = tr("Utilisez « Enregistrer sous » pour choisir un autre dossier ou un autre nom.");
        if (!folder.exists()) {
            hint = tr("Le dossier %1 n'existe plus. ").arg(QDir::toNativeSeparators(folder.absoluteFilePath())) + hint;
        }
        prompts->Error(this, QDir::toNativeSeparators(fileName) + QChar(13) + error + QChar(13) + hint);
        ShowModified();
        return false;
    }
    AddRecentFile(fileName);
    ShowModified();
    return true;
}

// The unsaved-changes question before New, Open and closing: true when the
// command may go on.
bool TMainForm::MaybeSave()
{
    if (!Set.Modified) return true;
    const QString question =
        SaveDialogFileName.isEmpty()
            ? tr("Enregistrer les dernières modifications du nouvel ensemble de niveaux ?")
            : tr("Enregistrer les dernières modifications de %1 ?").arg(QFileInfo(SaveDialogFileName).fileName());
    switch (prompts->Confirm(this, question, true)) {
    case TPrompts::Answer::Yes:
        SaveClick();
        return !Set.Modified;
    case TPrompts::Answer::No: return true;
    case TPrompts::Answer::Cancel: break;
    }
    return false;
}

void TMainForm::NewClick()
{
    EndPainting();
    if (!MaybeSave()) return;
    StopClick();
    AddLevel(true);
    Set.Modified = false;
    SetFileName(QString());
    ShowModified();
}

// The set's file, in every place that names it: the dialogs' file names, the
// folder Save As starts in and the label. An empty path forgets the file.
void TMainForm::SetFileName(const QString& fullPath)
{
    SaveDialogFileName = fullPath;
    OpenDialogFileName = fullPath;
    // SaveDialogFolder is kept here, so Save As on a new set starts in the folder used last.
    if (fullPath.isEmpty()) {
        Filename->clear();
        return;
    }
    const QFileInfo file(fullPath);
    SaveDialogFolder = file.absolutePath();
    Filename->setText(file.fileName());
}

QString TMainForm::GameLevelsFolder()
{
    const QDir beside(QCoreApplication::applicationDirPath() + QStringLiteral("/Levels"));
    if (beside.exists()) return beside.absolutePath();
    // The launcher's per-user game folder, where the installed game runs.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/calbra/Levels"));
}

// Where the dialogs start when no file was opened or saved yet: the folder
// the game reads its sets from, made when it is not there yet (the launcher
// would make it at the game's first start).
QString TMainForm::DefaultFolder() const
{
    const QString levels = GameLevelsFolder();
    return QDir().mkpath(levels) ? levels : QDir::currentPath();
}

void TMainForm::OpenClick()
{
    EndPainting();
    if (!MaybeSave()) return;
    const QString folder = OpenDialogFileName.isEmpty() ? DefaultFolder()
                                                        : QFileInfo(OpenDialogFileName).absolutePath();
    const QString path = prompts->OpenFileName(this, folder, QFileInfo(OpenDialogFileName).fileName());
    // An empty path means that the dialog was cancelled: the set stays as it is and a test goes
    // on.
    if (path.isEmpty()) return;
    StopClick();
    OpenFile(path);
}

bool TMainForm::OpenFile(const QString& path)
{
    const QFileInfo file(path);
    const QString fullPath = file.absoluteFilePath();
    QString error;
    switch (Set.Read(fullPath, error)) {
    case TLevelSet::ReadResult::Failed:
        prompts->Error(this, QDir::toNativeSeparators(fullPath) + QChar(13) + error);
        return false;
    case TLevelSet::ReadResult::NoLevel:
        prompts->Error(this, QDir::toNativeSeparators(fullPath) + QChar(13) +
                                 (file.size() == 0
                                      ? tr("Ce fichier est vide : il ne contient aucun niveau.")
                                      : tr("Ce fichier ne contient aucun niveau complet : %1 octets, "
                                                       "alors qu'un niveau en occupe 192.")
                                            .arg(file.size())));
        return false;
    case TLevelSet::ReadResult::TooLarge:
        prompts->Error(this, QDir::toNativeSeparators(fullPath) + QChar(13) + error);
        return false;
    case TLevelSet::ReadResult::Ok: break;
    }
    SetMaximum(Set.Count() - 1);
    ShowLevel(0);
    // Save writes back to the opened file by its full path, whatever the
    // current folder of the process; Save As starts in its folder.
    SetFileName(fullPath);
    Set.Modified = false;
    ShowModified();
    AddRecentFile(fullPath);
    WarnAboutDamage(fullPath);
    return true;
}

// After an open: a file cut short, or levels holding codes other than the
// five, are said aloud with what a save will do to them. Nothing is changed
// on disk until the author saves.
void TMainForm::WarnAboutDamage(const QString& fullPath)
{
    QStringList lines;
    if (Set.TrailingBytes > 0) {
        lines.append(tr("Le fichier se termine par %1 octets qui ne forment pas un niveau complet (un "
                                    "niveau occupe 192 octets) : il a peut-être été tronqué. Seuls les %2 niveaux "
                                    "complets sont ouverts, et le prochain enregistrement supprimera ces %1 octets.")
                         .arg(Set.TrailingBytes)
                         .arg(Set.Count()));
    }
    QStringList damaged;
    int cells = 0;
    for (int n = 0; n < Set.Count(); ++n) {
        const int unknown = UnknownCount(Set.Levels[size_t(n)]);
        if (unknown > 0) damaged.append(QString::number(n));
        cells += unknown;
    }
    if (!damaged.isEmpty()) {
        lines.append(tr("%1 case(s) des niveaux %2 portent un code autre que les cinq cases connues (W, "
                                    "F, B, C, V) : elles sont dessinées comme « inconnu » (un point d'interrogation). "
                                    "Un enregistrement les écrit telles quelles ; repeignez-les pour les remplacer. "
                                    "« Vérifier » les détaille.")
                         .arg(cells)
                         .arg(damaged.join(QStringLiteral(", "))));
        if (cells * 2 > Set.Count() * niv::Cells) {
            lines.append(tr("La plupart des cases sont inconnues : ce fichier n'est sans doute pas un "
                                        "ensemble de niveaux."));
        }
    }
    if (lines.isEmpty()) return;
    const QChar cr(13);
    prompts->Warning(this, tr("Ce fichier semble abîmé : %1").arg(QDir::toNativeSeparators(fullPath)) + cr +
                               cr + lines.join(cr + QString(cr)) + cr + cr +
                               tr("Rien n'est modifié sur le disque tant que vous n'enregistrez pas."));
}

void TMainForm::SaveClick()
{
    EndPainting();
    if (SaveDialogFileName.isEmpty()) {
        // Save As runs the same checks itself, so they are not run here first.
        SaveAsClick();
    } else if (CheckAllLevels() && ConfirmDoubtfulLevels()) {
        WriteLevelSet(SaveDialogFileName);
    }
}

void TMainForm::SaveAsClick()
{
    EndPainting();
    if (!CheckAllLevels() || !ConfirmDoubtfulLevels()) return;
    QString path;
    QString folder = SaveDialogFolder.isEmpty() ? DefaultFolder() : SaveDialogFolder;
    QString name = QFileInfo(SaveDialogFileName).fileName();
    for (;;) {
        path = prompts->SaveFileName(this, folder, name);
        if (path.isEmpty()) return;
        if (QFileInfo(path).fileName().toUcs4().size() <= MaxFileNameLength) break;
        prompts->Error(this, tr("Le nom du fichier est trop long : 32 caractères au plus, extension "
                                            "comprise (ici %1).")
                                 .arg(QFileInfo(path).fileName().toUcs4().size()));
        // The dialog comes back where the author was, with the name to shorten.
        folder = QFileInfo(path).absolutePath();
        name = QFileInfo(path).fileName();
    }
    const QFileInfo file(path);
    // A failed write keeps the set's file as it was, so Save still goes there.
    if (!WriteLevelSet(file.absoluteFilePath())) return;
    SetFileName(file.absoluteFilePath());
    const QString levels = GameLevelsFolder();
    if (QDir(file.absolutePath()).canonicalPath() != QDir(levels).canonicalPath()) {
        prompts->Warning(this, tr("L'ensemble est enregistré, mais le jeu ne le montrera pas : il lit les "
                                              "ensembles de niveaux du dossier %1. Pour y jouer, enregistrez-le dans "
                                              "ce dossier.")
                                   .arg(QDir::toNativeSeparators(levels)));
    }
}

bool TMainForm::FormCloseQuery()
{
    EndPainting();
    return MaybeSave();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, with its set and any running test unchanged.
    if (FormCloseQuery()) event->accept();
    else event->ignore();
}

// --- The solver --------------------------------------------------------------

void TMainForm::SolveClick()
{
    EndPainting();
    StartVerdict(true);
}

// Asks the solver about the shown board. asked: Résoudre was clicked, so
// a solver that cannot answer is reported in a box; the verdict that follows
// every edit only says so in its line. A board asked about already answers
// from what is known; a run under way for it goes on.
void TMainForm::StartVerdict(bool asked)
{
    VerdictTimer.stop();
    const TBoard& board = Set.Levels[size_t(Current())];
    if (board == SolvedBoard && !solveMessage.isEmpty() && (Solver.Running() || !asked)) {
        solveAsked = solveAsked || asked;
        return;
    }
    FiguresSolver.Cancel();
    SolvedBoard = board;
    SolutionKnown = false;
    Solution = TSolveAnswer();
    solutionStep = -1;
    solveAsked = asked;
    figuresMessage.clear();
    const auto known = verdicts.constFind(QByteArray(board.data(), niv::Cells));
    if (known != verdicts.constEnd()) {
        Solver.Cancel();
        Solution = *known;
        ShowAnswer();
        return;
    }
    solveMessage = tr("Recherche d'une solution…");
    ShowSolveResult();
    Solver.Start({SolvedBoard}, SolveTimeLimit, SolveMaxStates);
}

void TMainForm::SolverFinished(TSolveProcess::Status status)
{
    figuresMessage.clear();
    switch (status) {
    case TSolveProcess::Status::Cancelled: return;  // another search took its place
    case TSolveProcess::Status::NotFound:
        solveMessage = tr("Solveur introuvable");
        ShowSolveResult();
        if (!solveAsked) return;
        prompts->Error(this, Solver.ProgramTried().isEmpty()
                                 ? tr("Le programme de résolution calbra-solve est introuvable : il est "
                                                  "cherché à côté de l'éditeur, dans %1, puis dans le PATH.")
                                       .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()))
                                 : tr("Le programme de résolution est introuvable : %1")
                                       .arg(QDir::toNativeSeparators(Solver.ProgramTried())));
        return;
    case TSolveProcess::Status::Failed:
        solveMessage = tr("Le solveur a échoué");
        ShowSolveResult();
        if (!solveAsked) return;
        prompts->Error(this, tr("Le programme de résolution %1 a échoué.")
                                     .arg(QDir::toNativeSeparators(Solver.ProgramTried())) +
                                 QChar(13) + Solver.Detail());
        return;
    case TSolveProcess::Status::TimedOut:
        solveMessage = tr("Recherche abandonnée : délai de %1 s dépassé").arg((SolveTimeLimit + 999) / 1000);
        ShowSolveResult();
        return;
    case TSolveProcess::Status::Done: break;
    }
    Solution = Solver.Answers().empty() ? TSolveAnswer() : Solver.Answers().front();
    if (Solution.outcome != TSolveAnswer::Outcome::Unknown) {
        if (verdicts.size() > 4096) verdicts.clear();  // a long session's boards
        verdicts.insert(QByteArray(SolvedBoard.data(), niv::Cells), Solution);
    }
    ShowAnswer();
    if (Solution.outcome == TSolveAnswer::Outcome::Solved && Solution.deadEnds < 0) {
        FiguresSolver.Start({SolvedBoard}, FiguresTimeLimit, SolveMaxStates, true);
    }
}

// The figures of the board the verdict is about (a change of board ends the
// run first), added to the verdict and to what is known of that board.
void TMainForm::FiguresFinished(TSolveProcess::Status status)
{
    if (status != TSolveProcess::Status::Done || FiguresSolver.Answers().empty()) return;
    const TSolveAnswer& figures = FiguresSolver.Answers().front();
    if (figures.outcome != TSolveAnswer::Outcome::Solved) return;
    Solution.deadEnds = figures.deadEnds;
    Solution.difficulty = figures.difficulty;
    const QByteArray key(SolvedBoard.data(), niv::Cells);
    if (verdicts.contains(key)) verdicts[key] = Solution;
    ShowAnswer();
}

// The verdict in Solution, about SolvedBoard, in the window's words.
void TMainForm::ShowAnswer()
{
    figuresMessage.clear();
    switch (Solution.outcome) {
    case TSolveAnswer::Outcome::Solved: {
        SolutionKnown = true;
        solveMessage = tr("Niveau résoluble en ") + Pushes(Solution.pushes);
        QStringList figures;
        if (Solution.deadEnds >= 0) {
            figures.append(Solution.deadEnds == 0   ? tr("aucune impasse")
                           : Solution.deadEnds == 1 ? tr("1 impasse")
                                                    : tr("%1 impasses").arg(Solution.deadEnds));
        }
        if (!Solution.difficulty.isEmpty()) figures.append(tr("difficulté ") + Solution.difficulty);
        figuresMessage = figures.join(QStringLiteral(" · "));
        break;
    }
    case TSolveAnswer::Outcome::Unsolvable: solveMessage = tr("Niveau impossible à résoudre"); break;
    case TSolveAnswer::Outcome::Unfit: {
        // Said in the window's words where the reason is a count of pieces.
        const auto count = [this](char code) { return std::count(SolvedBoard.begin(), SolvedBoard.end(), code); };
        QString reason = Solution.reason;
        if (count(niv::Ball) == 0) reason = tr("il manque la boule");
        else if (count(niv::Crate) == 0) reason = tr("il manque la caisse");
        else if (count(niv::Flame) == 0) reason = tr("il n'y a pas de flamme");
        else if (count(niv::Ball) > 1) reason = tr("il y a %1 boules").arg(count(niv::Ball));
        else if (count(niv::Crate) > 1) reason = tr("il y a %1 caisses").arg(count(niv::Crate));
        solveMessage = tr("Niveau injouable : ") + reason;
        break;
    }
    case TSolveAnswer::Outcome::GaveUp:
        solveMessage = tr("Recherche abandonnée : trop de positions");
        break;
    case TSolveAnswer::Outcome::Unknown: solveMessage = tr("Le solveur n'a rien répondu"); break;
    }
    ShowSolveResult();
}

// The solver's last answer, shown while the level it was about is shown as
// it was then; in the test, the test's own line.
void TMainForm::ShowSolveResult()
{
    if (testing) {
        ShowTestCount();
        return;
    }
    const bool same = !solveMessage.isEmpty() && SolvedBoard == Set.Levels[size_t(Current())];
    SolveResult->setText(same ? solveMessage : QString());
    SolveFigures->setText(same ? figuresMessage : QString());
}

QStringList TMainForm::DoubtfulLevels(QString& solverNote, bool* cancelled)
{
    QStringList lines;
    std::vector<bool> flagged(size_t(Set.Count()), false);
    for (int n = 0; n < Set.Count(); ++n) {
        const TBoard& board = Set.Levels[size_t(n)];
        const auto balls = std::count(board.begin(), board.end(), niv::Ball);
        const auto crates = std::count(board.begin(), board.end(), niv::Crate);
        if (balls > 1) lines.append(tr("Niveau %1 : il y a %2 boules.").arg(n).arg(balls));
        if (crates > 1) lines.append(tr("Niveau %1 : il y a %2 caisses.").arg(n).arg(crates));
        // The solver's "not fit for play" adds nothing for these levels; a
        // level without a piece has its own message from the check.
        const bool missing = balls == 0 || crates == 0 || std::find(board.begin(), board.end(), niv::Flame) == board.end();
        flagged[size_t(n)] = balls > 1 || crates > 1 || missing;
    }

    // The solver, on the whole set at once; the window stays live meanwhile
    // and the wait can be cancelled.
    TSolveProcess checker;
    QEventLoop loop;
    TSolveProcess::Status status = TSolveProcess::Status::Cancelled;
    connect(&checker, &TSolveProcess::Finished, &loop, [&](TSolveProcess::Status s) {
        status = s;
        loop.quit();
    });
    QProgressDialog progress(tr("Recherche des solutions des niveaux…"), tr("Annuler"), 0, 0,
                             this);
    progress.setWindowTitle(tr("Vérification"));
    // Modal at once: no command may change or save the set while it is checked.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    connect(&progress, &QProgressDialog::canceled, &checker, &TSolveProcess::Cancel);
    checker.Start(Set.Levels, CheckTimeLimit, SolveMaxStates / 4);
    loop.exec();
    progress.reset();

    switch (status) {
    case TSolveProcess::Status::NotFound:
        solverNote = tr("Le programme de résolution calbra-solve est introuvable : les solutions n'ont pas "
                                    "été vérifiées.");
        break;
    case TSolveProcess::Status::Failed:
        solverNote = tr("Le programme de résolution a échoué : les solutions n'ont pas été vérifiées.");
        break;
    case TSolveProcess::Status::TimedOut:
        solverNote = tr("Délai dépassé : les solutions n'ont pas toutes été vérifiées.");
        break;
    case TSolveProcess::Status::Cancelled:
        solverNote = tr("Vérification des solutions annulée.");
        if (cancelled) *cancelled = true;
        break;
    case TSolveProcess::Status::Done: break;
    }
    const std::vector<TSolveAnswer>& answers = checker.Answers();
    for (int n = 0; n < int(answers.size()); ++n) {
        const TSolveAnswer& answer = answers[size_t(n)];
        if (answer.outcome == TSolveAnswer::Outcome::Unsolvable) {
            lines.append(tr("Niveau %1 : ce niveau n'a pas de solution.").arg(n));
        } else if (answer.outcome == TSolveAnswer::Outcome::Unfit && !flagged[size_t(n)]) {
            lines.append(tr("Niveau %1 : injouable (%2).").arg(n).arg(answer.reason));
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char(' '), 1, 1).toInt() < b.section(QLatin1Char(' '), 1, 1).toInt();
    });
    return lines;
}

// Before a save, once every level has its pieces: levels that hold two balls
// or two crates, or that have no solution, are listed and the author chooses
// whether to save anyway.
bool TMainForm::ConfirmDoubtfulLevels()
{
    QString note;
    bool cancelled = false;
    const QStringList lines = DoubtfulLevels(note, &cancelled);
    const QChar cr(13);
    if (lines.isEmpty()) {
        // The solutions could not be checked (no solver, a failing one, the
        // time limit): the save goes on, and the author is told so; one who
        // cancelled the check knows.
        if (!note.isEmpty() && !cancelled) {
            prompts->Warning(this, note + cr + tr("L'ensemble est enregistré sans cette vérification."));
        }
        return true;
    }
    return prompts->Confirm(this, tr("Vérification des niveaux :") + cr + lines.join(cr) +
                                      (note.isEmpty() ? QString() : cr + note) + cr + cr +
                                      tr("Enregistrer quand même ?"),
                            false) == TPrompts::Answer::Yes;
}

void TMainForm::CheckClick()
{
    EndPainting();
    QStringList lines;
    for (int n = 0; n < Set.Count(); ++n) {
        const TBoard& board = Set.Levels[size_t(n)];
        auto has = [&board](char code) { return std::find(board.begin(), board.end(), code) != board.end(); };
        if (!has(niv::Ball)) lines.append(tr("Niveau %1 : il manque la boule.").arg(n));
        if (!has(niv::Crate)) lines.append(tr("Niveau %1 : il manque la caisse.").arg(n));
        if (!has(niv::Flame)) lines.append(tr("Niveau %1 : il n'y a pas de flamme.").arg(n));
        if (const int unknown = UnknownCount(board); unknown > 0) {
            lines.append(tr("Niveau %1 : %2 case(s) de code inconnu (%3).")
                             .arg(n)
                             .arg(unknown)
                             .arg(UnknownCodes(board)));
        }
    }
    QString note;
    lines += DoubtfulLevels(note);
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char(' '), 1, 1).toInt() < b.section(QLatin1Char(' '), 1, 1).toInt();
    });
    if (!note.isEmpty()) lines.append(note);
    if (lines.isEmpty()) {
        SolveResult->setText(Set.Count() == 1 ? tr("Le niveau est jouable et a une solution.")
                                              : tr("Les %1 niveaux sont jouables et ont une solution.")
                                                    .arg(Set.Count()));
        return;
    }
    prompts->Error(this, lines.join(QChar(13)));
}

// --- Grid-editor commands ----------------------------------------------------

QString TMainForm::BoardText(const TBoard& board)
{
    QString text;
    for (int row = 0; row < niv::Rows; ++row) {
        for (int column = 0; column < niv::Columns; ++column) text += DesignLetter(board[size_t(column + niv::Columns * row)]);
        text += QLatin1Char('\n');
    }
    return text;
}

bool TMainForm::BoardFromText(const QString& text, TBoard& board)
{
    // The first 12 lines in a row that each hold 16 letters of the notation
    // (a level's "level:" line and comments may stand around them; the
    // letters of the .niv codes are understood as well).
    const QStringList lines = QString(text)
                                  .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'));
    static const QString letters = QStringLiteral("#.FBCWV?");
    QStringList grid;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const bool fits = line.size() == niv::Columns &&
                          std::all_of(line.begin(), line.end(), [](QChar c) { return letters.contains(c); });
        if (!fits) {
            grid.clear();
            continue;
        }
        grid.append(line);
        if (grid.size() == niv::Rows) break;
    }
    if (grid.size() != niv::Rows) return false;
    for (int row = 0; row < niv::Rows; ++row) {
        for (int column = 0; column < niv::Columns; ++column) {
            const QChar c = grid[row][column];
            char code = char(c.toLatin1());
            if (c == QLatin1Char('#')) code = niv::Wall;
            else if (c == QLatin1Char('.')) code = niv::Empty;
            board[size_t(column + niv::Columns * row)] = code;
        }
    }
    return true;
}

void TMainForm::CopyClick()
{
    EndPainting();
    const TBoard& board = Set.Levels[size_t(Current())];
    auto* data = new QMimeData;
    data->setData(LevelMime, QByteArray(board.data(), niv::Cells));
    const QString name = Filename->text().isEmpty() ? tr("Niveau") : QFileInfo(Filename->text()).completeBaseName();
    data->setText(QStringLiteral("level: %1 %2\n").arg(name).arg(Current()) + BoardText(board));
    QApplication::clipboard()->setMimeData(data);
}

void TMainForm::PasteClick()
{
    if (testing) return;
    EndPainting();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    TBoard board{};
    if (data && data->hasFormat(LevelMime) && data->data(LevelMime).size() == niv::Cells) {
        const QByteArray bytes = data->data(LevelMime);
        std::copy(bytes.begin(), bytes.end(), board.begin());
    } else if (!data || !data->hasText() || !BoardFromText(data->text(), board)) {
        prompts->Error(this, tr("Le presse-papiers ne contient pas de niveau. Un niveau en texte tient en "
                                            "12 lignes de 16 cases : # mur, . sol vide, F flamme, B boule, C caisse."));
        return;
    }
    ReplaceLevel(board, tr("Coller"));
}

void TMainForm::ReplaceLevel(const TBoard& board, const QString& text)
{
    if (board == Set.Levels[size_t(Current())]) return;
    Set.Replace(Current(), board, text);
}

void TMainForm::MirrorLeftRightClick()
{
    if (testing) return;
    EndPainting();
    TBoard board = Set.Levels[size_t(Current())];
    for (int row = 0; row < niv::Rows; ++row) {
        std::reverse(board.begin() + row * niv::Columns, board.begin() + (row + 1) * niv::Columns);
    }
    ReplaceLevel(board, tr("Miroir gauche-droite"));
}

void TMainForm::MirrorTopBottomClick()
{
    if (testing) return;
    EndPainting();
    const TBoard& from = Set.Levels[size_t(Current())];
    TBoard board;
    for (int row = 0; row < niv::Rows; ++row) {
        std::copy_n(from.begin() + row * niv::Columns, niv::Columns,
                    board.begin() + (niv::Rows - 1 - row) * niv::Columns);
    }
    ReplaceLevel(board, tr("Miroir haut-bas"));
}

void TMainForm::HalfTurnClick()
{
    if (testing) return;
    EndPainting();
    TBoard board = Set.Levels[size_t(Current())];
    std::reverse(board.begin(), board.end());
    ReplaceLevel(board, tr("Demi-tour"));
}

// Painting from the keyboard: the arrows move a cursor over the board, the
// tile keys W F B C V choose that tile and paint it under the cursor, Space
// paints the chosen tile. Each painted cell is one step of the undo.
bool TMainForm::KeyboardPaint(int key)
{
    switch (key) {
    case Qt::Key_Left: MoveCursor(-1, 0); return true;
    case Qt::Key_Right: MoveCursor(1, 0); return true;
    case Qt::Key_Up: MoveCursor(0, -1); return true;
    case Qt::Key_Down: MoveCursor(0, 1); return true;
    default: break;
    }
    QRadioButton* radio = nullptr;
    switch (key) {
    case Qt::Key_W: radio = WallRB; break;
    case Qt::Key_F: radio = CalbraRB; break;
    case Qt::Key_B: radio = BallRB; break;
    case Qt::Key_C: radio = CubeRB; break;
    case Qt::Key_V: radio = VoidRB; break;
    case Qt::Key_Space: break;
    default: return false;
    }
    if (radio) radio->setChecked(true);
    if (Cursor < 0) MoveCursor(0, 0);
    EndPainting();
    Set.BeginStroke(Current());
    PaintCell(Cursor, SelectedCode());
    Set.EndStroke();
    ShowModified();
    return true;
}

void TMainForm::MoveCursor(int dx, int dy)
{
    if (Cursor < 0) Cursor = niv::Columns / 2 + niv::Columns * (niv::Rows / 2);
    else {
        const int column = std::clamp(Cursor % niv::Columns + dx, 0, niv::Columns - 1);
        const int row = std::clamp(Cursor / niv::Columns + dy, 0, niv::Rows - 1);
        Cursor = column + niv::Columns * row;
    }
    Bkg->SetHighlight(QRect(TileSize * (Cursor % niv::Columns), TileSize * (Cursor / niv::Columns), TileSize, TileSize));
}

// --- Recent files and dropped files -------------------------------------------

QStringList TMainForm::RecentFiles() const { return EditorSettings().value(QStringLiteral("RecentFiles")).toStringList(); }

void TMainForm::AddRecentFile(const QString& path)
{
    QStringList files = RecentFiles();
    const QString full = QFileInfo(path).absoluteFilePath();
    files.removeAll(full);
    files.prepend(full);
    while (files.size() > RecentCount) files.removeLast();
    EditorSettings().setValue(QStringLiteral("RecentFiles"), files);
}

void TMainForm::UpdateRecentMenu()
{
    RecentMenu->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* action = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] {
            EndPainting();
            if (!MaybeSave()) return;
            StopClick();
            if (OpenFile(path) || QFileInfo::exists(path)) return;
            // Gone since: the error box said so, and the list forgets it.
            QStringList files = RecentFiles();
            files.removeAll(path);
            EditorSettings().setValue(QStringLiteral("RecentFiles"), files);
        });
    }
    RecentMenu->setEnabled(!files.isEmpty());
}

namespace {
// The .niv file among dropped ones, empty when there is none.
QString DroppedSet(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return QString();
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".niv"), Qt::CaseInsensitive)) {
            return url.toLocalFile();
        }
    }
    return QString();
}
}  // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedSet(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QString path = DroppedSet(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    EndPainting();
    if (!MaybeSave()) return;
    StopClick();
    OpenFile(path);
}

// --- The real game and the generator -------------------------------------------

QString TMainForm::GameProgram(QString& folder)
{
    // The game reads everything from its folder: calbra-game runs there.
    // Installed, the launcher calbra beside the editor sets up the player's
    // folder and starts the game in it.
    const QString named = qEnvironmentVariable(GameVariable);
    const QString here = QCoreApplication::applicationDirPath();
    QString program;
    if (!named.isEmpty()) program = named;
    else if (QFileInfo(here + QStringLiteral("/calbra-game")).isExecutable()) program = here + QStringLiteral("/calbra-game");
    else if (QFileInfo(here + QStringLiteral("/calbra")).isExecutable()) program = here + QStringLiteral("/calbra");
    else program = QStandardPaths::findExecutable(QStringLiteral("calbra"));
    if (program.isEmpty() || !QFileInfo(program).isFile()) return QString();
    folder = QFileInfo(program).absolutePath();
    return QFileInfo(program).absoluteFilePath();
}

void TMainForm::Play3DClick()
{
    if (testing) return;
    EndPainting();
    if (!CheckLevel(Current())) return;
    if (GameProcess) {
        prompts->Error(this, tr("Le jeu est déjà lancé : quittez-le (Échap) avant d'y jouer un autre niveau."));
        return;
    }
    QString folder;
    const QString program = GameProgram(folder);
    if (program.isEmpty()) {
        prompts->Error(this, tr("Le jeu est introuvable : calbra-game (ou le lanceur calbra) est cherché "
                                            "à côté de l'éditeur, dans %1, puis dans le PATH.")
                                 .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
        return;
    }
    // The set as it is now, saved or not, in a file of its own that lives as
    // long as the game does.
    auto file = std::make_unique<QTemporaryFile>(TSolveProcess::TemporaryPattern());
    bool written = file->open();
    for (const TBoard& board : Set.Levels) written = written && file->write(board.data(), niv::Cells) == niv::Cells;
    written = written && file->flush();
    if (!written) {
        prompts->Error(this, tr("Le niveau n'a pas pu être préparé pour le jeu :") + QChar(13) +
                                 file->errorString());
        return;
    }
    file->close();
    playFile = std::move(file);
    GameProcess = new QProcess(this);
    GameProcess->setWorkingDirectory(folder);
    GameProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    GameProcess->setStandardInputFile(QProcess::nullDevice());
    auto ended = [this] {
        GameProcess->deleteLater();
        GameProcess = nullptr;
        playFile.reset();
    };
    connect(GameProcess, &QProcess::errorOccurred, this, [this, program, ended](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        const QString why = GameProcess->errorString();
        ended();
        prompts->Error(this, tr("Le jeu %1 n'a pas pu être lancé :").arg(QDir::toNativeSeparators(program)) +
                                 QChar(13) + why);
    });
    connect(GameProcess, &QProcess::finished, this, ended);
    GameProcess->start(program, {QStringLiteral("--play"), playFile->fileName(), QStringLiteral("--level"),
                                 QString::number(Current())});
}

void TMainForm::GenerateClick()
{
    if (testing) return;
    EndPainting();
    if (SearchProcess) return;
    double minimum = generateMinimum, maximum = generateMaximum;
    bool newLevel = generateNew;
    if (!prompts->AskGenerate(this, minimum, maximum, newLevel)) return;
    generateMinimum = minimum;
    generateMaximum = maximum;
    generateNew = newLevel;
    generateLevel = Current();
    const QString program = TSolveProcess::FindProgram(QStringLiteral("calbra-level-search"), LevelSearchVariable);
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        prompts->Error(this, tr("Le générateur calbra-level-search est introuvable : il est cherché à côté "
                                            "de l'éditeur, dans %1, puis dans le PATH.")
                                 .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
        return;
    }
    SearchProcess = new QProcess(this);
    SearchProcess->setStandardInputFile(QProcess::nullDevice());
    SearchProcess->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // A search prints one design of a few hundred bytes: more is a broken program.
    connect(SearchProcess, &QProcess::readyReadStandardOutput, this, [this] {
        if (SearchProcess->bytesAvailable() > (1 << 20)) SearchProcess->kill();
    });
    connect(SearchProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) SearchFinished(-1, QProcess::CrashExit);
    });
    connect(SearchProcess, &QProcess::finished, this, &TMainForm::SearchFinished);
    const QLocale c = QLocale::c();
    SearchProcess->start(program, {QStringLiteral("--seed"), QString::number(QRandomGenerator::global()->bounded(1, 1 << 30)),
                                   QStringLiteral("--difficulty"), c.toString(minimum, 'f', 1), c.toString(maximum, 'f', 1)});
    generateLimit.start(GenerateTimeLimit);
    UpdateCommands();
    SolveResult->setText(tr("Génération d'un niveau…"));
    SolveFigures->clear();
}

void TMainForm::SearchFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!SearchProcess) return;
    QProcess* search = SearchProcess;
    SearchProcess = nullptr;
    search->disconnect(this);
    const bool timedOut = !generateLimit.isActive();
    generateLimit.stop();
    const QString output = QString::fromUtf8(search->readAllStandardOutput().left(1 << 20));
    const QString errors = QString::fromUtf8(search->readAllStandardError().left(4096)).trimmed();
    const QString failure = search->error() == QProcess::FailedToStart ? search->errorString() : QString();
    search->deleteLater();
    UpdateCommands();
    TBoard board{};
    if (status == QProcess::NormalExit && exitCode == 0 && BoardFromText(output, board)) {
        const int level = std::clamp(generateLevel, 0, Set.Count() - 1);
        if (generateNew) Set.InsertBoardAfter(level, board, tr("Générer un niveau"));
        else if (board != Set.Levels[size_t(level)]) Set.Replace(level, board, tr("Générer un niveau"));
        return;
    }
    ShowSolveResult();
    QString why = !failure.isEmpty() ? failure
                  : timedOut         ? tr("délai de %1 s dépassé.").arg(GenerateTimeLimit / 1000)
                  : errors.isEmpty() ? tr("il n'a proposé aucun niveau.")
                                     : errors;
    prompts->Error(this, tr("Le générateur n'a pas fait de niveau de difficulté %1 à %2 :")
                             .arg(QLocale::c().toString(generateMinimum, 'f', 1), QLocale::c().toString(generateMaximum, 'f', 1)) +
                             QChar(13) + why);
}
