// SPDX-License-Identifier: GPL-3.0-or-later
// Test mode: the shown level played with the keyboard on a copy of its board.
#include "../support/SlideCases.h"
#include "EditorFixture.h"
#include "Pictures.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Drives the editor's form through its test mode with clicks and key presses, then checks the
// played board, the picture and the set of levels behind them. A test usually opens boards drawn
// as text, clicks Play, sends moves through Press and compares TestBoard with the expected result.
// The moves belong to TestBoard alone, so Set.Levels and Set.Modified must come through them
// unchanged. Boards have 16 columns and 12 rows, and a cell's index is column + 16 * row: the ball
// below, in column 2 of row 2, is cell 34.
const QString Open =
    "W W W W W W W W W W W W W W W W"
    "W . . . . . . . . . . . . . . W"
    "W . B . . . . . C . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . F . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W W W W W W W W W W W W W W W W";

// The ball goes right to the crate, then down through the flame.
const QString TwoPushes =
    "W W W W W W W W W W W W W W W W"
    "W . . . . . . . . . . . . . . W"
    "W . B . . . . . C . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . F . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W W W W W W W W W W W W W W W W";

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without that ending, which then runs once for each
// row.
class TestModeTest : public TEditorTest {
    Q_OBJECT

private:
    // Keys by name: L U R D arrows, S space, E enter, X escape, F2, A a letter,
    // BS BackSpace, K the letter U (both take a move back).
    void Press(const QString& keys, QWidget* target)
    {
        // A name that is not in this table makes value() return key code 0 instead of failing, so
        // a new name has to be added here before a row uses it. The names are matched in upper
        // case as written.
        static const QHash<QString, Qt::Key> names{
            {"L", Qt::Key_Left}, {"U", Qt::Key_Up},     {"R", Qt::Key_Right}, {"D", Qt::Key_Down},
            {"S", Qt::Key_Space}, {"E", Qt::Key_Return}, {"X", Qt::Key_Escape}, {"F2", Qt::Key_F2},
            {"A", Qt::Key_A},    {"BS", Qt::Key_Backspace}, {"K", Qt::Key_U}};
        // Splitting on spaces lets names of two characters such as F2 and BS stand beside single
        // letters. Empty parts are skipped, so an empty string presses nothing, which the "no move
        // yet" row relies on.
        for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QTest::keyClick(target, names.value(key));
        }
    }

private slots:
    // Both are defined below the class, next to the comment on what they cover; as slots they
    // still have to be declared here for Qt Test to find them.
    void countSuccessAndUndo_data();
    void countSuccessAndUndo();
    // Qt Test calls init and cleanup around each data row as well as each plain test, so a row
    // starts from a new StartForm and sees no board, control or count left by the row before it.
    void init() { StartForm(); }
    void cleanup() { EndForm(); }

    // Each case plays keys on a level and gives the board the test shows then.
    void rules_data()
    {
        // The column names and types here must match the QFETCH lines in rules(), which look the
        // values up by name when the test runs.
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        // A flame does not stop the ball: it starts in column 9, clears the six flames in columns
        // 10 to 15 and rests in column 15 because the board ends there. There is no wall in this
        // level, so the edge alone has to stop it.
        QTest::newRow("ball puts out a row of flames up to the edge")
            << 
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . B F F F F F F"
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               "C . . . . . . . . . . . . . . ."
            << "R"
            << ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . B"
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               "C . . . . . . . . . . . . . . .";
        // R takes the ball from column 2 to column 7, next to the crate in column 8. D then runs
        // down column 7 to row 10, above the wall in row 11; the flame in column 8 is not on the
        // way and stays.
        QTest::newRow("ball stops before the crate and a wall")
            << Open
            << "R D"
            << "W W W W W W W W W W W W W W W W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . C . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . F . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . B . . . . . . . W"
               "W W W W W W W W W W W W W W W W";
        // S hands control to the crate, so D moves it and not the ball. It falls from row 2 to row
        // 4 and the flame in row 5 survives, the opposite of what the ball does to a flame.
        QTest::newRow("crate stops before a flame")
            << Open
            << "S D"
            << "W W W W W W W W W W W W W W W W"
               "W . . . . . . . . . . . . . . W"
               "W . B . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . C . . . . . . W"
               "W . . . . . . . F . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W W W W W W W W W W W W W W W W";
        // Enter switches the piece just as space does. The crate slides left from column 8 to
        // column 3, held by the ball in column 2.
        QTest::newRow("crate stops before the ball")
            << Open
            << "E L"
            << "W W W W W W W W W W W W W W W W"
               "W . . . . . . . . . . . . . . W"
               "W . B C . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . F . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W W W W W W W W W W W W W W W W";
        // The first L and U bring the ball to column 1 of row 1, in the corner of the walls. The
        // second L and U find a wall at once, and A is no command, so none of the last three keys
        // may change the board.
        QTest::newRow("a piece against an obstacle stays; any other key too")
            << Open
            << "L U L U A"
            << "W W W W W W W W W W W W W W W W"
               "W B . . . . . . . . . . . . . W"
               "W . . . . . . . C . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . F . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W W W W W W W W W W W W W W W W";
        // L and U leave the ball in its corner at cell 0, and D takes it to row 11. After the
        // switch, R and D take the crate from column 7 of row 7 to column 15 and then to row 11. A
        // slide that ran past column 15 would come out in the next row of the index.
        QTest::newRow("both pieces stop at the board's edge")
            << 
               "B . . . . F . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . C . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
            << "L U D S R D"
            << ". . . . . F . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               "B . . . . . . . . . . . . . . C";
        // Neither x nor ? is one of the pieces, walls or flames used elsewhere, yet both stand in
        // column 7 and hold the ball and the crate in column 6. The codes themselves must also
        // still be on the board afterwards.
        QTest::newRow("an unknown code stops both pieces like a wall")
            << 
               ". . . . . . . . . . . . . . . ."
               ". . B . . . . x . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . C . . . . ? . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . F"
            << "R S R"
            << ". . . . . . . . . . . . . . . ."
               ". . . . . . B x . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . C ? . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . ."
               ". . . . . . . . . . . . . . . F";
        // Before F2 the ball is at the bottom and the crate, which has control, is at the right
        // wall. The last R tells whether control went back: it must move the ball from column 2 to
        // column 7, while a crate still in control would have gone to column 14.
        QTest::newRow("F2 restores the level and gives control back to the ball")
            << Open
            << "D S R F2 R"
            << "W W W W W W W W W W W W W W W W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . B C . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . F . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W . . . . . . . . . . . . . . W"
               "W W W W W W W W W W W W W W W W";
    }

    // Plays one row from a fresh level: the board is opened as a set of one, Play starts the test,
    // the keys are pressed and the result is compared in three places, namely the played board,
    // the picture and the untouched set.
    void rules()
    {
        QFETCH(QString, level);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        const TBoard board = BoardFrom(level);
        OpenLevels({board});
        QTest::mouseClick(form->Play, Qt::LeftButton);
        // Checked before any key is sent, because a level refused by the check would otherwise
        // show up as a wrong board instead of as a test that never started.
        QVERIFY(form->Testing());
        // The keys reach the test whichever control they are sent to.
        Press(keys, form->Bkg);
        const TBoard want = BoardFrom(expected);
        QCOMPARE(Bytes(form->TestBoard), Bytes(want));
        // PictureMismatch gives an empty string when the picture agrees with the board. This
        // catches a move that changes TestBoard but is not drawn.
        QCOMPARE(PictureMismatch(*form, want), QString());
        QCOMPARE(Bytes(form->Set.Levels[0]), Bytes(board));  // the set is never changed by the test
        QVERIFY(!form->Set.Modified);
        // The label counts from 0 and ends with the last index, not the number of levels, so a set
        // of one level reads 0 / 0.
        QCOMPARE(form->Level->text(), QStringLiteral("Niveau 0 / 0"));
    }

    // Sends the same keys to the form itself and to several of its controls, to see that moves do
    // not depend on where the focus happens to be.
    void keysReachTheTestWhateverHasTheFocus()
    {
        OpenLevels({BoardFrom(Open)});
        // A radio button normally uses the arrow keys itself to move within its group, which makes
        // it a telling place for the focus to be when the test starts.
        form->CalbraRB->setFocus();
        QTest::mouseClick(form->Play, Qt::LeftButton);
        // The last target is whatever holds the focus once Play has been clicked. That can be
        // nothing at all, so the loop skips a null pointer.
        QWidget* targets[] = {form.get(), form->ScrollBar, form->Save, form->Control, QApplication::focusWidget()};
        for (QWidget* target : targets) {
            if (!target) continue;
            // F2 puts the ball back in column 2 before R sends it to column 7, so one target's
            // move does not pile up on the one before.
            Press(QStringLiteral("F2 R"), target);
            QCOMPARE(form->TestBoard[7 + 16 * 2], niv::Ball);
        }
    }

    // Follows the form into the test and out again, checking which controls are shown, hidden or
    // locked in each state.
    void playAndStop()
    {
        OpenLevels({BoardFrom(Open), BoardFrom(Open)});
        // The second of two levels is played, so that leaving the test has to come back to index 1
        // and not merely to the start of the set.
        form->ScrollBar->setValue(1);
        QTest::mouseClick(form->Play, Qt::LeftButton);
        QVERIFY(form->Stop->isVisible());
        QVERIFY(!form->Play->isVisible());
        QVERIFY(form->GamePanel->isVisible());
        QVERIFY(!form->Panel->isVisible());
        QVERIFY(!form->ToolBar2->isVisible());
        // While the test runs, the scroll bar must not be able to change the level under it.
        QVERIFY(!form->ScrollBar->isEnabled());
        QVERIFY(form->ToolBar1->isVisible());
        // The expected tile is converted to the canvas's own format first, since images in
        // different formats do not compare equal even when they look the same.
        QCOMPARE(form->Control->Canvas(), TilePicture(niv::Ball).convertToFormat(form->Control->Canvas().format()));

        // Painting is off during the test.
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(5, 8));
        // Both boards are checked: the click may paint neither the stored level nor the copy in
        // play. The same click on the same cell gives a wall at the end of this test, so it is a
        // click that would paint.
        QCOMPARE(form->Set.Levels[1][5 + 16 * 8], niv::Empty);
        QCOMPARE(form->TestBoard[5 + 16 * 8], niv::Empty);

        // Clicking the panel or the picture switches the piece.
        QTest::mouseClick(form->Control, Qt::LeftButton, {}, QPoint(19, 19));
        // Tag holds the piece in control, 0 for the ball and 1 for the crate, and the picture on
        // the control has to change with it.
        QCOMPARE(form->Control->Tag, 1);
        QCOMPARE(form->Control->Canvas(), TilePicture(niv::Crate).convertToFormat(form->Control->Canvas().format()));
        QTest::mouseClick(form->GamePanel, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(form->Control->Tag, 0);
        // The two clicks above left the ball in control, so S picks the crate, D drops it to row 4
        // and X ends the test. The checks after this need a board that really was changed by a
        // move.
        Press(QStringLiteral("S D X"), form->Bkg);

        QVERIFY(!form->Testing());
        QVERIFY(form->Play->isVisible());
        QVERIFY(!form->Stop->isVisible());
        QVERIFY(!form->GamePanel->isVisible());
        QVERIFY(form->Panel->isVisible());
        QVERIFY(form->ToolBar2->isVisible());
        QVERIFY(form->ScrollBar->isEnabled());
        QCOMPARE(form->ScrollBar->value(), 1);
        // The crate is drawn back in row 2: leaving the test shows the stored level again, not the
        // position that was played.
        QCOMPARE(PictureMismatch(*form, BoardFrom(Open)), QString());
        QVERIFY(!form->Set.Modified);

        // Keys do nothing outside the test; painting works again.
        Press(QStringLiteral("R"), form->Bkg);
        QCOMPARE(PictureMismatch(*form, BoardFrom(Open)), QString());
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(5, 8));
        QCOMPARE(form->Set.Levels[1][5 + 16 * 8], niv::Wall);
    }

    // The Stop button must leave by the same rules as Escape: the ball moved by R is back at its
    // start in the picture.
    void stopButtonEndsTheTest()
    {
        OpenLevels({BoardFrom(Open)});
        QTest::mouseClick(form->Play, Qt::LeftButton);
        Press(QStringLiteral("R"), form->Bkg);
        QTest::mouseClick(form->Stop, Qt::LeftButton);
        QVERIFY(!form->Testing());
        QCOMPARE(PictureMismatch(*form, BoardFrom(Open)), QString());
    }

    // No level is opened here, so Play meets the level the form starts with, which does not pass
    // its check. The test must not start, the editing controls must stay in use, and exactly one
    // error must name level 0.
    void aLevelThatFailsItsCheckIsNotTested()
    {
        QTest::mouseClick(form->Play, Qt::LeftButton);
        QVERIFY(!form->Testing());
        QVERIFY(form->Panel->isVisible());
        QVERIFY(form->ScrollBar->isEnabled());
        QCOMPARE(prompts->Texts(QStringLiteral("error")).size(), 1);
        QVERIFY(prompts->Texts(QStringLiteral("error")).first().startsWith(QStringLiteral("Problème au niveau 0 :")));
    }

    // A file may hold two balls; the one the display recorded is painted over,
    // the other one still passes the check and is the one that moves.
    void theOtherBallMovesWhenTheRecordedOneIsPaintedOver()
    {
        const TBoard board = BoardFrom(
            ". . . . . . . . . . . . . . . ."
            ". B . . . . . . . . . . . . . ."
            ". . . . . . . . . . . . . . . ."
            ". . . . . . . . . . . . . . . ."
            ". . . . . . . . . . . . . . . ."
            ". . . . . . . . . B . . . . . ."
            ". . . . . . . . . . . . . . . ."
            ". . . . . . . . . . . . . . . ."
            ". . . . . . . . . . . . . . . ."
            ". . . . . . . . . . . . . . . ."
            ". . . . . . . . . . . . . . . C"
            ". . . . . . . . . . . . . . . F");
        OpenLevels({board});
        // Cell 89, column 9 of row 5, is the later of the two balls in reading order.
        QCOMPARE(form->BallCell, 9 + 16 * 5);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(9, 5));  // a wall over it
        // Painting over the recorded ball leaves -1 here, although the ball at cell 17 is still on
        // the board. Starting the test therefore cannot rely on this value and has to find the
        // other ball.
        QCOMPARE(form->BallCell, -1);
        QTest::mouseClick(form->Play, Qt::LeftButton);
        QVERIFY(form->Testing());
        // From column 1 of row 1, R runs to column 15 and U goes up to row 0, which is cell 15.
        // The crate and the flame share that column but lie at the bottom, out of the way.
        Press(QStringLiteral("R U"), form->Bkg);
        QCOMPARE(form->TestBoard[15], niv::Ball);
        QCOMPARE(form->TestBoard[1 + 16], niv::Empty);
        QCOMPARE(form->TestBoard[9 + 16 * 5], niv::Wall);
    }

    // Saves in the middle of a played level and compares the file with the edited board, so that a
    // played position written by mistake would show up as different bytes.
    void savingDuringATestWritesTheSetWithoutItsMoves()
    {
        const TBoard board = BoardFrom(Open);
        OpenLevels({board});
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(12, 8));  // an edit, then the test
        TBoard edited = board;
        // The expected file is the opened board plus the one wall painted before Play; cell 140 is
        // column 12 of row 8.
        edited[12 + 16 * 8] = niv::Wall;
        QTest::mouseClick(form->Play, Qt::LeftButton);
        // Both pieces are moved: the ball ends in column 7 of row 10, which frees row 2, and the
        // crate then slides left as far as column 1.
        Press(QStringLiteral("R D S L"), form->Bkg);
        QTest::mouseClick(form->Save, Qt::LeftButton);
        QCOMPARE(ReadFile(path), Bytes(edited));
        QVERIFY(!form->Set.Modified);
        QVERIFY(form->Testing());  // saving does not end the test
        // The crate still has control and goes up to row 1. A move after the save must neither
        // mark the set as modified again nor reach the file.
        Press(QStringLiteral("U"), form->Bkg);
        QVERIFY(!form->Set.Modified);
        QCOMPARE(ReadFile(path), Bytes(edited));
    }

    void openAndNewEndTheTest_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << true;
        QTest::newRow("new") << false;
    }

    // Runs once for Open and once for New, as both replace the set and so must end a test in
    // progress.
    void openAndNewEndTheTest()
    {
        QFETCH(bool, open);
        OpenLevels({BoardFrom(Open)});
        const QString other = folder.filePath(QStringLiteral("other.niv"));
        // The other file holds two levels, so the label must change from 0 / 0 to 0 / 1, which
        // proves that the new set was loaded.
        QVERIFY(WriteFile(other, Bytes(std::vector<TBoard>(2, BoardFrom(Open)))));
        QTest::mouseClick(form->Play, Qt::LeftButton);
        Press(QStringLiteral("R"), form->Bkg);
        if (open) {
            // The empty name stands for a dialog closed without a choice. The test may end only
            // once a file has really been picked, which the second click does.
            prompts->files = {QString()};  // a cancelled dialog keeps the test running
            QTest::mouseClick(form->Open, Qt::LeftButton);
            QVERIFY(form->Testing());
            prompts->files = {other};
            QTest::mouseClick(form->Open, Qt::LeftButton);
            QCOMPARE(form->Level->text(), QStringLiteral("Niveau 0 / 1"));
        } else {
            // New must show the blank board, so neither the old level nor the ball's played
            // position may remain in the picture.
            QTest::mouseClick(form->New, Qt::LeftButton);
            QCOMPARE(PictureMismatch(*form, BlankBoard()), QString());
        }
        QVERIFY(!form->Testing());
        QVERIFY(form->Panel->isVisible());
        QVERIFY(form->ScrollBar->isEnabled());
        QVERIFY(prompts->Texts(QStringLiteral("confirm")).isEmpty());  // test moves changed nothing to save
    }

    // The slides of the shared table (tests/support/SlideCases.h), which the
    // game's rules are held to as well: both must agree on every case.
    void sharedSlideCases_data()
    {
        QTest::addColumn<int>("index");
        // The row carries just the index, since a plain int needs no registration with Qt's type
        // system as a struct of the shared table would. The case's own name labels the row in the
        // output.
        for (int i = 0; i < int(SlideCases().size()); ++i) QTest::newRow(SlideCases()[size_t(i)].name) << i;
    }

    void sharedSlideCases()
    {
        QFETCH(int, index);
        const SlideCase& slide = SlideCases()[size_t(index)];
        OpenLevels({BoardFrom(QString::fromStdString(slide.board))});
        QTest::mouseClick(form->Play, Qt::LeftButton);
        QVERIFY(form->Testing());
        // The ball has control when a test starts, so a case for the crate needs S first. The
        // slide's key is a single letter and has to be one of the names Press knows.
        Press(QString(slide.piece == 'C' ? "S " : "") + QChar::fromLatin1(slide.key), form->Bkg);
        // The resting board is compared byte for byte, so it must hold the cell codes without the
        // spaces used in the drawings above.
        QCOMPARE(Bytes(form->TestBoard), QByteArray::fromStdString(slide.resting));
    }
};

// The test answers: its count of pushes, the success once the last flame is
// out, and BackSpace or U taking back a slide, a switch or a restart.
void TestModeTest::countSuccessAndUndo_data()
{
    // Each row gives the keys and then the complete state expected after them: message, both
    // positions, piece in control and flames left. The level is TwoPushes, whose flame lies in
    // column 7, where the ball comes down after R.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("ballCell");
    QTest::addColumn<int>("crateCell");
    QTest::addColumn<int>("control");  // 0 ball, 1 crate
    QTest::addColumn<int>("flames");
    // These are cells 34 and 40, the places of both pieces before any move.
    const int ball = 2 + 16 * 2, crate = 8 + 16 * 2;
    QTest::newRow("no move yet") << "" << "Poussées : 0" << ball << crate << 0 << 1;
    QTest::newRow("one push") << "R" << "Poussées : 1" << 7 + 16 * 2 << crate << 0 << 1;
    // R brings the ball to column 7 and D takes it through the flame in row 5 to row 10, cell 167.
    // With no flame left the message changes from the running count to the success.
    QTest::newRow("the last flame goes out") << "R D" << "Niveau réussi en 2 poussées" << 7 + 16 * 10 << crate << 0 << 0;
    // Taking back the slide must also light the flame again and replace the success message with
    // the count.
    QTest::newRow("BackSpace takes the push back") << "R D BS" << "Poussées : 1" << 7 + 16 * 2 << crate << 0 << 1;
    QTest::newRow("U takes the push back") << "R D K" << "Poussées : 1" << 7 + 16 * 2 << crate << 0 << 1;
    QTest::newRow("back to the start") << "R D BS K" << "Poussées : 0" << ball << crate << 0 << 1;
    // The first L moves the ball to column 1 and counts; the second finds the wall and leaves the
    // count at 1.
    QTest::newRow("a push that moves nothing is none") << "L L" << "Poussées : 1" << 1 + 16 * 2 << crate << 0 << 1;
    // Only R counts here. It sends the crate along row 2 from column 8 to column 14, while the
    // ball stays at its start.
    QTest::newRow("a switch is no push") << "S R" << "Poussées : 1" << ball << 14 + 16 * 2 << 1 << 1;
    // The first BackSpace returns the crate and the second returns control to the ball, so a
    // switch is a step of its own in the history even though it is not counted.
    QTest::newRow("the switch taken back") << "S R BS BS" << "Poussées : 0" << ball << crate << 0 << 1;
    // F2 does not clear the history: one step back brings the ball to column 7 again, together
    // with the count of 1.
    QTest::newRow("the restart taken back") << "R F2 BS" << "Poussées : 1" << 7 + 16 * 2 << crate << 0 << 1;
    // With an empty history both keys must leave the level, the count and the control as they are.
    QTest::newRow("nothing to take back") << "BS K" << "Poussées : 0" << ball << crate << 0 << 1;
}

void TestModeTest::countSuccessAndUndo()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, ballCell);
    QFETCH(int, crateCell);
    QFETCH(int, control);
    QFETCH(int, flames);
    OpenLevels({BoardFrom(TwoPushes)});
    QTest::mouseClick(form->Play, Qt::LeftButton);
    Press(keys, form.get());
    // Only the first line of the text is compared, so further lines below it do not matter to
    // these rows.
    QCOMPARE(form->SolveResult->text().section(QLatin1Char('\n'), 0, 0), shown);
    // If the ball were gone, find would return the end and the index would be the board's size,
    // which matches no row.
    QCOMPARE(int(std::find(form->TestBoard.begin(), form->TestBoard.end(), niv::Ball) - form->TestBoard.begin()), ballCell);
    QCOMPARE(int(std::find(form->TestBoard.begin(), form->TestBoard.end(), niv::Crate) - form->TestBoard.begin()), crateCell);
    QCOMPARE(int(std::count(form->TestBoard.begin(), form->TestBoard.end(), niv::Flame)), flames);
    QCOMPARE(form->Control->Tag, control);
    // The picture is compared with the board in play, so a step taken back must be redrawn too,
    // including a flame that returns.
    QCOMPARE(PictureMismatch(*form, form->TestBoard), QString());
    QCOMPARE(form->Set.Levels[0], BoardFrom(TwoPushes));  // the set is never played on
    QVERIFY(!form->Set.Modified);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// a class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestModeTest)
#include "TestModeTest.moc"
