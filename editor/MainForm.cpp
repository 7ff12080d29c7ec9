#include "MainForm.h"

#include "Pictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#ifndef CALBRA_HOME_PAGE
#error "CALBRA_HOME_PAGE must be defined by the build"
#endif

namespace {


// The tile picture of each code, painted once.
const QImage& Picture(char code)
{
    static const QImage wall = TilePicture(niv::Wall), flame = TilePicture(niv::Flame),
                        ball = TilePicture(niv::Ball), crate = TilePicture(niv::Crate),
                        empty = TilePicture(niv::Empty), none;
    switch (code) {
    case niv::Wall: return wall;
    case niv::Flame: return flame;
    case niv::Ball: return ball;
    case niv::Crate: return crate;
    case niv::Empty: return empty;
    default: return none;
    }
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
    setWindowTitle(QStringLiteral("CALBRA - Éditeur de niveaux | ") + QString::fromUtf8(CALBRA_HOME_PAGE));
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
                      ButtonImage(ButtonPicture::Play, 32), 32, QStringLiteral("Tester ce niveau"));
    Stop = FlatButton(this, QStringLiteral("Stop"), QRect(704, 410, 32, 32),
                      ButtonImage(ButtonPicture::Stop, 28), 28, QStringLiteral("Arrêter le test"));
    Stop->hide();

    ToolBar1 = new TToolBar(this, QStringLiteral("ToolBar1"), QRect(24, 0, 205, 40));
    ToolBar1->AddSeparator(15);
    New = ToolBar1->AddButton(QStringLiteral("New"), ButtonImage(ButtonPicture::New, 32),
                              QStringLiteral("Nouvel ensemble de niveaux"));
    ToolBar1->AddSeparator();
    Open = ToolBar1->AddButton(QStringLiteral("Open"), ButtonImage(ButtonPicture::Open, 32), QStringLiteral("Ouvrir"));
    Save = ToolBar1->AddButton(QStringLiteral("Save"), ButtonImage(ButtonPicture::Save, 32),
                               QStringLiteral("Enregistrer"));
    SaveAs = ToolBar1->AddButton(QStringLiteral("SaveAs"), ButtonImage(ButtonPicture::SaveAs, 32),
                                 QStringLiteral("Enregistrer sous"));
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
    auto* group = new QButtonGroup(this);
    const char* names[5] = {"WallRB", "CalbraRB", "BallRB", "CubeRB", "VoidRB"};
    QRadioButton* radios[5];
    for (int i = 0; i < 5; ++i) {
        radios[i] = new QRadioButton(Panel);
        radios[i]->setObjectName(QString::fromLatin1(names[i]));
        radios[i]->setGeometry(8, 27 + 48 * i, 17, 17);
        group->addButton(radios[i], i);
    }
    WallRB = radios[0];
    CalbraRB = radios[1];
    BallRB = radios[2];
    CubeRB = radios[3];
    VoidRB = radios[4];
    for (int i = 0; i < 4; ++i) setTabOrder(radios[i], radios[i + 1]);
    Separator = new TBevel(Panel, QStringLiteral("Separator"), QRect(0, 256, 81, 9));
    Erase = FlatButton(Panel, QStringLiteral("Erase"), QRect(20, 264, 41, 41),
                       ButtonImage(ButtonPicture::Erase, 32), 32, QStringLiteral("Effacer ce niveau"));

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
                              QStringLiteral("Ajouter un niveau"));
    Suppr = ToolBar2->AddButton(QStringLiteral("Suppr"), ButtonImage(ButtonPicture::Suppr, 32),
                                QStringLiteral("Supprimer ce niveau"));
    ToolBar2->AddSeparator();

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

    FormCreate();
}

TMainForm::~TMainForm()
{
    if (testing) qApp->removeEventFilter(this);
}

// --- Editing ---------------------------------------------------------------

void TMainForm::FormCreate()
{
    Copyright->setText(QStringLiteral("CALBRA 1.1\n© L'équipe CALBRA"));
    WallRB->setChecked(true);
    connect(Bkg, &TPicture::MouseDown, this, &TMainForm::BkgMouseDown, Qt::UniqueConnection);
    AddLevel(true);
}

int TMainForm::Current() const { return ScrollBar->value(); }

// The scroll bar holds the number of levels (maximum + 1) and the current
// level (position); the window sets both itself and shows the level after.
void TMainForm::SetMaximum(int maximum)
{
    const QSignalBlocker quiet(ScrollBar);
    ScrollBar->setMaximum(maximum);
}

void TMainForm::ImgClick(TPicture* sender)
{
    QRadioButton* radios[5] = {WallRB, CalbraRB, BallRB, CubeRB, VoidRB};
    if (sender->Tag >= 0 && sender->Tag < 5) radios[sender->Tag]->setChecked(true);
}

void TMainForm::DrawCell(int cell, char code)
{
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
    Level->setText(QStringLiteral("Niveau %1 / %2").arg(n).arg(Set.Count() - 1));
    const TBoard& board = Set.Levels[size_t(n)];
    for (int cell = 0; cell < niv::Cells; ++cell) {
        const char code = board[size_t(cell)];
        if (code == niv::Ball) BallCell = cell;
        else if (code == niv::Crate) CrateCell = cell;
        DrawCell(cell, code);  // other codes draw nothing: the cell keeps its picture
    }
}

void TMainForm::ScrollBarChange() { ShowLevel(ScrollBar->value()); }

void TMainForm::BkgMouseDown(Qt::MouseButton button, int x, int y)
{
    if (button == Qt::LeftButton) {
        moveHandler = MoveHandler::Paint;
        BkgMouseMove(x, y);
    } else if (button == Qt::RightButton) {
        moveHandler = MoveHandler::Erase;
        BkgMouseMove2(x, y);
    }
}

void TMainForm::BkgMouseUp(Qt::MouseButton button, int, int)
{
    if (button == Qt::LeftButton || button == Qt::RightButton) moveHandler = MoveHandler::None;
}

// The cell under a position of the board picture; positions outside it give
// the nearest edge cell.
int TMainForm::CellAt(int x, int y) const
{
    const int column = std::clamp(x / TileSize, 0, niv::Columns - 1);
    const int row = std::clamp(y / TileSize, 0, niv::Rows - 1);
    return column + niv::Columns * row;
}

void TMainForm::ForgetPieceAt(int cell)
{
    if (cell == BallCell) BallCell = -1;
    else if (cell == CrateCell) CrateCell = -1;
}

void TMainForm::BkgMouseMove(int x, int y)
{
    const int cell = CellAt(x, y);
    ForgetPieceAt(cell);
    TBoard& board = Set.Levels[size_t(Current())];
    char code = niv::Wall;
    if (CalbraRB->isChecked()) code = niv::Flame;
    else if (VoidRB->isChecked()) code = niv::Empty;
    else if (BallRB->isChecked() || CubeRB->isChecked()) {
        // One ball and one crate per level: painting another moves it.
        code = BallRB->isChecked() ? niv::Ball : niv::Crate;
        int& pieceCell = code == niv::Ball ? BallCell : CrateCell;
        if (pieceCell != -1) {
            board[size_t(pieceCell)] = niv::Empty;
            DrawCell(pieceCell, niv::Empty);
        }
        pieceCell = cell;
    }
    DrawCell(cell, code);
    board[size_t(cell)] = code;
    Set.Modified = true;
}

void TMainForm::BkgMouseMove2(int x, int y)
{
    const int cell = CellAt(x, y);
    ForgetPieceAt(cell);
    DrawCell(cell, niv::Empty);
    Set.Levels[size_t(Current())][size_t(cell)] = niv::Empty;
    Set.Modified = true;
}

void TMainForm::AddLevel(bool newSet)
{
    if (newSet) {
        Set.Levels.resize(1);
        SetMaximum(0);
    } else {
        const int current = Current();
        Set.Levels.insert(Set.Levels.begin() + current + 1, BlankBoard());
        SetMaximum(Set.Count() - 1);
        const QSignalBlocker quiet(ScrollBar);
        ScrollBar->setValue(current + 1);
    }
    Set.Levels[size_t(Current())] = BlankBoard();
    ShowLevel(Current());
}

void TMainForm::AddBtnClick() { AddLevel(false); }

void TMainForm::SupprBtnClick()
{
    if (prompts->Confirm(this, QStringLiteral("Êtes-vous sûr de vouloir supprimer ce niveau ?"), false) !=
        TPrompts::Answer::Yes) {
        return;
    }
    if (Set.Count() > 1) {
        Set.Levels.erase(Set.Levels.begin() + Current());
        SetMaximum(Set.Count() - 1);  // brings a deleted last level back to the new last one
    } else {
        Set.Levels[0] = BlankBoard();
    }
    Set.Modified = true;
    ShowLevel(Current());
}

void TMainForm::EraseClick()
{
    if (prompts->Confirm(this, QStringLiteral("Êtes-vous sûr de vouloir effacer ce niveau ?"), false) !=
        TPrompts::Answer::Yes) {
        return;
    }
    Set.Levels[size_t(Current())] = BlankBoard();
    Set.Modified = true;
    ShowLevel(Current());
}

bool TMainForm::CheckLevel(int n)
{
    const TBoard& board = Set.Levels[size_t(n)];
    auto has = [&board](char code) { return std::find(board.begin(), board.end(), code) != board.end(); };
    const bool ball = has(niv::Ball), crate = has(niv::Crate), flame = has(niv::Flame);
    if (ball && crate && flame) return true;
    const QChar cr(13);
    QString text;
    if (!ball) text += QStringLiteral("Il manque la boule.") + cr;
    if (!crate) text += QStringLiteral("Vous avez oublié de mettre la caisse.") + cr;
    if (!flame) text += QStringLiteral("Il n'y a pas de flamme.");
    prompts->Error(this, QStringLiteral("Problème au niveau %1 :").arg(n) + cr + text);
    return false;
}

// --- Test mode -------------------------------------------------------------

void TMainForm::PlayClick()
{
    if (!CheckLevel(Current())) return;
    disconnect(Bkg, &TPicture::MouseDown, this, &TMainForm::BkgMouseDown);
    moveHandler = MoveHandler::None;
    ScrollBar->setEnabled(false);
    Play->hide();
    Stop->show();
    GamePanel->show();
    Panel->hide();
    ToolBar2->hide();
    Control->Tag = 0;
    Control->SetPicture(Picture(niv::Ball));
    TestBoard = Set.Levels[size_t(Current())];
    // Keys go to the test whichever control of the window has the focus.
    if (!testing) qApp->installEventFilter(this);
    testing = true;
    setFocus();
}

void TMainForm::StopClick()
{
    if (testing) qApp->removeEventFilter(this);
    testing = false;
    Play->show();
    Stop->hide();
    GamePanel->hide();
    Panel->show();
    ToolBar2->show();
    ScrollBar->setEnabled(true);
    connect(Bkg, &TPicture::MouseDown, this, &TMainForm::BkgMouseDown, Qt::UniqueConnection);
    ShowLevel(Current());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (testing && event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        FormKeyDown(VirtualKey(static_cast<QKeyEvent*>(event)));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::FormKeyDown(int key)
{
    switch (key) {
    case 13:
    case 32: ControlClick(); break;
    case 27: StopClick(); break;
    case 37: MovePiece(-1, 0); break;
    case 38: MovePiece(0, -1); break;
    case 39: MovePiece(1, 0); break;
    case 40: MovePiece(0, 1); break;
    case 113: Restart(); break;
    default: MovePiece(0, 0); break;
    }
}

void TMainForm::ControlClick()
{
    Control->Tag = (Control->Tag + 1) % 2;
    Control->SetPicture(Picture(Control->Tag == 0 ? niv::Ball : niv::Crate));
}

void TMainForm::Restart()
{
    ShowLevel(Current());
    TestBoard = Set.Levels[size_t(Current())];
    Control->Tag = 0;
    Control->SetPicture(Picture(niv::Ball));
}

// Slides the controlled piece on TestBoard as far as it goes in one step;
// the set itself is never touched.
void TMainForm::MovePiece(int dx, int dy)
{
    const bool crate = Control->Tag == 1;
    const char letter = crate ? niv::Crate : niv::Ball;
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
    cell = column + niv::Columns * row;
    TestBoard[size_t(cell)] = letter;
    DrawCell(cell, letter);
}

// --- Level-set files -------------------------------------------------------

bool TMainForm::CheckAllLevels()
{
    for (int n = 0; n < Set.Count(); ++n) {
        if (!CheckLevel(n)) return false;
    }
    return true;
}

bool TMainForm::WriteLevelSet(const QString& fileName)
{
    QString error;
    if (!Set.Write(fileName, error)) {
        prompts->Error(this, QDir::toNativeSeparators(fileName) + QChar(13) + error);
        return false;
    }
    return true;
}

// The unsaved-changes question before New, Open and closing: true when the
// command may go on.
bool TMainForm::MaybeSave()
{
    if (!Set.Modified) return true;
    switch (prompts->Confirm(this, QStringLiteral("Enregistrer les dernières modifications ?"), true)) {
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
    if (!MaybeSave()) return;
    StopClick();
    AddLevel(true);
    Set.Modified = false;
    OpenDialogFileName.clear();
    SaveDialogFileName.clear();
    Filename->clear();
}

// Where the dialogs start when no file was opened or saved yet: the game's
// Levels folder beside the program when there is one.
QString TMainForm::DefaultFolder() const
{
    const QDir levels(QCoreApplication::applicationDirPath() + QStringLiteral("/Levels"));
    return levels.exists() ? levels.absolutePath() : QDir::currentPath();
}

void TMainForm::OpenClick()
{
    if (!MaybeSave()) return;
    const QString folder = OpenDialogFileName.isEmpty() ? DefaultFolder()
                                                        : QFileInfo(OpenDialogFileName).absolutePath();
    const QString path = prompts->OpenFileName(this, folder, QFileInfo(OpenDialogFileName).fileName());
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
                                 QStringLiteral("Ce fichier ne contient aucun niveau complet."));
        return false;
    case TLevelSet::ReadResult::Ok: break;
    }
    SetMaximum(Set.Count() - 1);
    ShowLevel(0);
    Filename->setText(file.fileName());
    // Save writes back to the opened file by its full path, whatever the
    // current folder of the process; Save As starts in its folder.
    SaveDialogFileName = fullPath;
    SaveDialogFolder = file.absolutePath();
    OpenDialogFileName = fullPath;
    Set.Modified = false;
    return true;
}

void TMainForm::SaveClick()
{
    if (SaveDialogFileName.isEmpty()) {
        SaveAsClick();
    } else if (CheckAllLevels()) {
        WriteLevelSet(SaveDialogFileName);
    }
}

void TMainForm::SaveAsClick()
{
    if (!CheckAllLevels()) return;
    QString path;
    for (;;) {
        const QString folder = SaveDialogFolder.isEmpty() ? DefaultFolder() : SaveDialogFolder;
        path = prompts->SaveFileName(this, folder, QFileInfo(SaveDialogFileName).fileName());
        if (path.isEmpty()) return;
        if (QFileInfo(path).fileName().toUcs4().size() <= MaxFileNameLength) break;
        prompts->Error(this, QStringLiteral("Le nom du fichier est trop long. Il doit être inférieur à 33 caractères."));
    }
    const QFileInfo file(path);
    // A failed write keeps the set's file as it was, so Save still goes there.
    if (!WriteLevelSet(file.absoluteFilePath())) return;
    SaveDialogFileName = file.absoluteFilePath();
    SaveDialogFolder = file.absolutePath();
    OpenDialogFileName = file.absoluteFilePath();
    Filename->setText(file.fileName());
}

bool TMainForm::FormCloseQuery() { return MaybeSave(); }

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery()) event->accept();
    else event->ignore();
}
