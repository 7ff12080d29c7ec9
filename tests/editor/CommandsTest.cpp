// SPDX-License-Identifier: GPL-3.0-or-later
// The grid editor's commands beyond painting: copy and paste (also as text),
// mirrors and the half turn, painting from the keyboard, recent and dropped
// files, the level played in the real game, the generator, and the folder the
// game reads its sets from.
#include "EditorFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Every kind of tile once, and no symmetry: each command's result differs.
const QString Asymmetric =
    "W W W W W W W W W W W W W W W W"
    "W B . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . W W . . . . . . . . . . W"
    "W . . . . . . . . . . . F . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . C . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . F . . . . . . . . . W"
    "W W W W W W W W W W W W W W W W";

// The same as 12 lines in the letters of the design files.
const QString AsymmetricText =
    "################\n"
    "#B.............#\n"
    "#..............#\n"
    "#..##..........#\n"
    "#...........F..#\n"
    "#..............#\n"
    "#........C.....#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#....F.........#\n"
    "################\n";

TBoard Transformed(const TBoard& board, bool flipColumns, bool flipRows)
{
    TBoard result;
    for (int row = 0; row < niv::Rows; ++row) {
        for (int column = 0; column < niv::Columns; ++column) {
            const int from = (flipColumns ? niv::Columns - 1 - column : column) +
                             niv::Columns * (flipRows ? niv::Rows - 1 - row : row);
            result[size_t(column + niv::Columns * row)] = board[size_t(from)];
        }
    }
    return result;
}

}  // namespace

class CommandsTest : public TEditorTest {
    Q_OBJECT

private:
    // The warnings that a set will not appear in the game.
    QStringList NotInTheGame() const
    {
        return prompts->Texts(QStringLiteral("warning")).filter(QStringLiteral("le jeu ne le montrera pas"));
    }

private slots:
    void init()
    {
        StartForm();
        // Shortcuts reach the active window only.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup()
    {
        qunsetenv(TMainForm::GameVariable);
        qunsetenv(TMainForm::LevelSearchVariable);
        EndForm();
    }

    // Copy puts the level on the clipboard as its codes and as text; the
    // text pastes back into another set (here: another window) unchanged.
    void copyAndPasteAsText()
    {
        TBoard board = BoardFrom(Asymmetric);
        board[size_t(5 + 16 * 5)] = '\x01';  // a damaged cell survives as "?"
        OpenLevels({BlankBoard(), board}, QStringLiteral("source.niv"));
        form->ScrollBar->setValue(1);
        QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
        const QString text = QApplication::clipboard()->text();
        QString expected = AsymmetricText;
        expected[5 * 17 + 5] = QLatin1Char('?');
        QCOMPARE(text, QStringLiteral("level: source 1\n") + expected);

        // Only the text reaches the other window, as from a mail.
        QApplication::clipboard()->setText(QStringLiteral("; a level from a mail\n") + text + QStringLiteral("-- \n"));
        auto* otherPrompts = new TScriptedPrompts;
        TMainForm other(otherPrompts);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
        TBoard pasted = board;
        pasted[size_t(5 + 16 * 5)] = '?';
        QCOMPARE(other.Set.Levels[0], pasted);
        QCOMPARE(PictureMismatch(other, pasted), QString());
        QVERIFY(other.Set.Modified);
        QVERIFY(other.isWindowModified());
        // One step of the undo.
        other.UndoClick();
        QCOMPARE(other.Set.Levels[0], BlankBoard());
        other.Set.Modified = false;
        delete otherPrompts;

        // Within a set, the level's own codes come back byte for byte.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
        form->ScrollBar->setValue(0);
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->Set.Levels[0], board);
    }

    void pasteReadsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("bare grid") << AsymmetricText << true;
        QTest::newRow("design file with notes") << "level: Roll\n" + AsymmetricText + "; figures: 3 moves\n" << true;
        QTest::newRow("line ends of another system") << QString(AsymmetricText).replace("\n", "\r\n") << true;
        QTest::newRow("the .niv letters") << QString(AsymmetricText).replace('#', 'W').replace('.', 'V') << true;
        QTest::newRow("a line too short") << QString(AsymmetricText).replace("#..##..........#", "#..##.........#")
                                          << false;
        QTest::newRow("eleven lines") << AsymmetricText.section('\n', 1) << false;
        QTest::newRow("a letter that is no tile") << QString(AsymmetricText).replace("#B.", "#Bx") << false;
        QTest::newRow("no level at all") << "Bonjour" << false;
    }

    void pasteReadsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QApplication::clipboard()->setText(text);
        form->PasteClick();
        QCOMPARE(form->Set.Levels[0], pasted ? BoardFrom(Asymmetric) : BlankBoard());
        QCOMPARE(form->Set.Modified, pasted);
        const QStringList errors = prompts->Texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), pasted ? 0 : 1);
        if (!pasted) QVERIFY(errors.first().startsWith(QStringLiteral("Le presse-papiers ne contient pas de niveau.")));
    }

    // Mirrors and the half turn, each by its shortcut and as one undo step.
    void mirrorsAndHalfTurn_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("flipColumns");
        QTest::addColumn<bool>("flipRows");
        QTest::newRow("left-right") << int(Qt::Key_M) << false << true << false;
        QTest::newRow("top-bottom") << int(Qt::Key_M) << true << false << true;
        QTest::newRow("half turn") << int(Qt::Key_T) << false << true << true;
    }

    void mirrorsAndHalfTurn()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(bool, flipColumns);
        QFETCH(bool, flipRows);
        const TBoard board = BoardFrom(Asymmetric);
        OpenLevels({board});
        QTest::keyClick(form.get(), Qt::Key(key), shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        const TBoard expected = Transformed(board, flipColumns, flipRows);
        QCOMPARE(form->Set.Levels[0], expected);
        QCOMPARE(PictureMismatch(*form, expected), QString());
        QVERIFY(form->isWindowModified());
        QCOMPARE(form->Set.Stack()->count(), 1);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Set.Levels[0], board);
        QVERIFY(!form->isWindowModified());
    }

    // The first arrow shows the cursor in the board's middle, the next ones
    // move it; a tile key paints
    // that tile under it, Space the chosen one; each is one undo step.
    void keyboardPainting_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");  // cell:code ...
        QTest::addColumn<int>("steps");
        QTest::newRow("a wall where the cursor starts") << "W" << "104:W" << 1;
        QTest::newRow("arrows then a flame") << "Left Left Up F" << "87:F" << 1;
        QTest::newRow("space paints the chosen tile") << "C Right Space" << "104:V 105:C" << 2;
        QTest::newRow("the ball moves as with the mouse") << "B Down B" << "104:V 120:B" << 2;
        QTest::newRow("the cursor stops at the edge")
            << "Right Right Right Right Right Right Right Right Right W" << "111:W" << 1;
    }

    void keyboardPainting()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, steps);
        static const QHash<QString, Qt::Key> names{
            {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
            {"Space", Qt::Key_Space}, {"W", Qt::Key_W}, {"F", Qt::Key_F}, {"B", Qt::Key_B}, {"C", Qt::Key_C},
            {"V", Qt::Key_V}};
        // Keys reach the board whatever control has the focus.
        form->CalbraRB->setFocus();
        for (const QString& key : keys.split(QLatin1Char(' '))) QTest::keyClick(form->CalbraRB, names.value(key));
        TBoard board = BlankBoard();
        for (const QString& cell : expected.split(QLatin1Char(' '))) {
            board[size_t(cell.section(':', 0, 0).toInt())] = cell.section(':', 1).at(0).toLatin1();
        }
        QCOMPARE(form->Set.Levels[0], board);
        QCOMPARE(PictureMismatch(*form, board), QString());
        QCOMPARE(form->Set.Stack()->count(), steps);
        // The cursor is drawn over the board, never into it.
        const int cursor = form->Cursor;
        QCOMPARE(form->Bkg->Highlight(), QRect(38 * (cursor % 16), 38 * (cursor / 16), 38, 38));
    }

    // Opened and saved files come back in the recent files, newest first.
    void recentFiles()
    {
        const QString first = folder.filePath(QStringLiteral("first.niv"));
        const QString second = folder.filePath(QStringLiteral("second.niv"));
        QVERIFY(WriteFile(first, Bytes(BoardFrom(Asymmetric))));
        QVERIFY(WriteFile(second, Bytes(std::vector<TBoard>{BlankBoard(), BoardFrom(Asymmetric)})));
        QVERIFY(form->OpenFile(first));
        QVERIFY(form->OpenFile(second));
        QCOMPARE(form->RecentFiles().mid(0, 2), (QStringList{second, first}));
        // A new window lists them too, and opens one from the menu.
        form->Set.Modified = false;
        form.reset();
        form = std::make_unique<TMainForm>(prompts);
        emit form->RecentMenu->aboutToShow();
        const QList<QAction*> entries = form->RecentMenu->actions();
        QVERIFY(entries.size() >= 2);
        QCOMPARE(entries[0]->text(), QStringLiteral("&1 second.niv"));
        entries[1]->trigger();
        QCOMPARE(form->Filename->text(), QStringLiteral("first.niv"));
        QCOMPARE(form->RecentFiles().first(), first);
        // A file gone since is said so and leaves the list.
        QVERIFY(QFile::remove(second));
        emit form->RecentMenu->aboutToShow();
        form->RecentMenu->actions()[1]->trigger();
        QCOMPARE(prompts->Texts(QStringLiteral("error")).size(), 1);
        QVERIFY(!form->RecentFiles().contains(second));
        QCOMPARE(form->Filename->text(), QStringLiteral("first.niv"));
    }

    // A .niv dropped on the window opens, after the unsaved-changes question.
    void droppedFileOpens()
    {
        const QString dropped = folder.filePath(QStringLiteral("dropped.NIV"));
        QVERIFY(WriteFile(dropped, Bytes(std::vector<TBoard>(3, BoardFrom(Asymmetric)))));
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(2, 2));
        prompts->answers = {TPrompts::Answer::No};
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("notes.txt"))), QUrl::fromLocalFile(dropped)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        QCOMPARE(prompts->Texts(QStringLiteral("confirm")).size(), 1);
        QCOMPARE(form->Filename->text(), QStringLiteral("dropped.NIV"));
        QCOMPARE(form->Set.Count(), 3);
        // Other files are not taken.
        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("notes.txt")))});
        QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        refused.setAccepted(false);
        QApplication::sendEvent(form.get(), &refused);
        QVERIFY(!refused.isAccepted());
    }

    // F5 starts the game on the shown level of the set as it is now, saved
    // or not, from the game's folder; the temporary set goes when it ends.
    void playsTheShownLevelInTheGame()
    {
        const QString record = folder.filePath(QStringLiteral("game-ran"));
        qputenv(TMainForm::GameVariable,
                Script(QStringLiteral("calbra-game"),
                       "{ pwd; echo \"$@\"; cat \"$2\" | wc -c; cat \"$2\"; } > '" + record.toUtf8() + "'")
                    .toUtf8());
        OpenLevels({BoardFrom(Asymmetric), BoardFrom(Asymmetric)});
        form->ScrollBar->setValue(1);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(5, 8));  // not saved
        QTest::keyClick(form.get(), Qt::Key_F5);
        QVERIFY(form->GameProcess);
        QTRY_VERIFY_WITH_TIMEOUT(!form->GameProcess, 10000);
        const QStringList lines = QString::fromUtf8(ReadFile(record)).split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 4);
        QCOMPARE(QDir(lines[0]).canonicalPath(), QDir(folder.path()).canonicalPath());
        const QString set = lines[1].section(' ', 1, 1);
        QCOMPARE(lines[1], QStringLiteral("--play %1 --level 1").arg(set));
        QCOMPARE(lines[2].trimmed(), QStringLiteral("384"));
        QCOMPARE(ReadFile(record).right(384), Bytes(form->Set.Levels));
        QVERIFY(!QFile::exists(set));  // removed once the game ended
        QVERIFY(prompts->Texts(QStringLiteral("error")).isEmpty());
    }

    void playRefusals_data()
    {
        QTest::addColumn<QString>("game");  // "missing", or a script body
        QTest::addColumn<bool>("fit");
        QTest::addColumn<QString>("error");
        QTest::newRow("a level without its pieces") << "exit 0" << false << "Problème au niveau 0 :";
        QTest::newRow("no game") << "missing" << true << "Le jeu est introuvable";
    }

    void playRefusals()
    {
        QFETCH(QString, game);
        QFETCH(bool, fit);
        QFETCH(QString, error);
        qputenv(TMainForm::GameVariable, game == QLatin1String("missing")
                                             ? folder.filePath(QStringLiteral("no-game")).toUtf8()
                                             : Script(QStringLiteral("game"), game.toUtf8()).toUtf8());
        if (fit) OpenLevels({BoardFrom(Asymmetric)});
        form->Play3DClick();
        QVERIFY(!form->GameProcess);
        const QStringList errors = prompts->Texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
    }

    // Générer asks the level search for a design in the chosen band and puts
    // it in place of the shown level, or after it, as one undo step; the
    // window is not held while the search runs.
    void generator_data()
    {
        QTest::addColumn<QByteArray>("search");  // the stand-in's script body
        QTest::addColumn<bool>("newLevel");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("error");
        // The output of calbra-level-search: the design in the notation of the
        // design files, its figures in comments below.
        const QByteArray design = "sleep 0.3; echo \"$@\" > args; printf 'level: seed 7 design 0\\n" +
                                  QString(AsymmetricText).replace("\n", "\\n").toUtf8() +
                                  "; figures: 3 moves (3 slides, 0 switches), difficulty 2.5\\n; score: 1.00\\n\\n'";
        QTest::newRow("in place of the shown level") << design << false << true << "";
        QTest::newRow("into a new level") << design << true << true << "";
        QTest::newRow("no level found") << QByteArray("echo 'no solvable start found' >&2; exit 1") << false << false
                                        << "no solvable start found";
        QTest::newRow("nothing printed") << QByteArray("exit 0") << false << false << "il n'a proposé aucun niveau.";
    }

    void generator()
    {
        QFETCH(QByteArray, search);
        QFETCH(bool, newLevel);
        QFETCH(bool, made);
        QFETCH(QString, error);
        QDir::setCurrent(folder.path());
        qputenv(TMainForm::LevelSearchVariable, Script(QStringLiteral("calbra-level-search"), search).toUtf8());
        OpenLevels({BlankBoard(), BlankBoard()});
        prompts->generate = {{2.0, 3.5, newLevel ? 1.0 : 0.0}};
        QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(prompts->Texts(QStringLiteral("generate")), QStringList{"1 3"});  // the band offered first
        QVERIFY(form->SearchProcess);
        QVERIFY(!form->Generate->isEnabled());
        // The window keeps working meanwhile.
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(3, 3));
        QTRY_VERIFY_WITH_TIMEOUT(!form->SearchProcess, 10000);
        QVERIFY(form->Generate->isEnabled());
        const TBoard painted = [] {
            TBoard b = BlankBoard();
            b[3 + 16 * 3] = niv::Wall;
            return b;
        }();
        if (made) {
            const QString args = QString::fromUtf8(ReadFile(folder.filePath(QStringLiteral("args")))).trimmed();
            QVERIFY2(QRegularExpression(QStringLiteral("^--seed \\d+ --difficulty 2\\.0 3\\.5$")).match(args).hasMatch(),
                     qPrintable(args));
            QCOMPARE(form->Set.Count(), newLevel ? 3 : 2);
            QCOMPARE(form->Set.Levels[newLevel ? 1 : 0], BoardFrom(Asymmetric));
            QCOMPARE(form->Set.Levels[0], newLevel ? painted : BoardFrom(Asymmetric));
            QCOMPARE(form->ScrollBar->value(), newLevel ? 1 : 0);
            QCOMPARE(PictureMismatch(*form, BoardFrom(Asymmetric)), QString());
            form->UndoClick();
            QCOMPARE(form->Set.Count(), 2);
            QCOMPARE(form->Set.Levels[0], painted);
        } else {
            const QStringList errors = prompts->Texts(QStringLiteral("error"));
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().startsWith(
                         QStringLiteral("Le générateur n'a pas fait de niveau de difficulté 2.0 à 3.5 :")),
                     qPrintable(errors.first()));
            QVERIFY2(errors.first().endsWith(error), qPrintable(errors.first()));
            QCOMPARE(form->Set.Levels[0], painted);
        }
    }

    // Outside the game's folder (an installed editor), the dialogs start in
    // the player's own game folder, the one the launcher sets up; a set saved
    // elsewhere is said not to appear in the game.
    void installedEditorUsesThePlayersLevelsFolder()
    {
        const QString levels = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/calbra/Levels");
        QDir(levels).removeRecursively();
        QCOMPARE(TMainForm::GameLevelsFolder(), levels);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(1, 1));
        form->Set.Modified = false;
        form->OpenClick();
        QCOMPARE(prompts->Texts(QStringLiteral("open")), QStringList{levels});
        QVERIFY(QFileInfo(levels).isDir());  // made, as the game's first start would

        form->BallRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(1, 1));
        form->CalbraRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(5, 1));
        form->CubeRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(9, 1));
        prompts->files = {levels + QStringLiteral("/mine.niv"), folder.filePath(QStringLiteral("elsewhere.niv"))};
        form->SaveAsClick();
        QCOMPARE(prompts->Texts(QStringLiteral("save")).last(), levels);
        QVERIFY(NotInTheGame().isEmpty());
        form->SaveAsClick();
        const QStringList warnings = NotInTheGame();
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(levels), qPrintable(warnings.first()));
    }
};

QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
