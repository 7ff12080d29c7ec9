// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo, level management and the keyboard shortcuts: every change to
// the set is one step that can be taken back and done again, and Modified
// tells whether the set differs from the saved file.
#include "EditorFixture.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// A level fit for play whose first cell tells it apart.
TBoard Playable(char first)
{
    TBoard board = BlankBoard();
    // The caller passes this mark, such as '1' or '2', so that two boards with the same pieces
    // still differ in their bytes.
    board[0] = first;
    // A cell index is column + 16 * row, so 20 is column 4 of row 1, 40 is column 8 of row 2 and
    // 60 is column 12 of row 3. Strokes that must leave the pieces alone have to keep off these
    // cells and cell 0.
    board[20] = niv::Ball;
    board[40] = niv::Crate;
    board[60] = niv::Flame;
    return board;
}

}  // namespace

// Each test drives the form through its buttons, its mouse area or its keys, then checks three
// things that can drift apart: the levels in form->Set, the step count of its stack and what the
// window shows. Dialogs are answered from queues in prompts, so a test fills these before the
// action that asks.
class HistoryTest : public TEditorTest {
    Q_OBJECT

private:
    // Runs one command on the shown level, answering Oui to its question.
    void Run(const QString& command)
    {
        // Queued for every command, also for those that may not ask. Assigning the whole list
        // drops any answer left from before.
        prompts->answers = {TPrompts::Answer::Yes};
        if (command == QLatin1String("paint")) {
            // The stroke runs along row 5 and down column 9, so it never touches cell 0 and the
            // marker of the level survives it.
            form->WallRB->setChecked(true);
            QTest::mousePress(form->Bkg, Qt::LeftButton, {}, CellCentre(2, 5));
            QTest::mouseMove(form->Bkg, CellCentre(9, 5));
            QTest::mouseMove(form->Bkg, CellCentre(9, 9));
            QTest::mouseRelease(form->Bkg, Qt::LeftButton, {}, CellCentre(9, 9));
        } else if (command == QLatin1String("erase")) {
            // This stroke starts on cell 0, which is what turns the marker of the level into "_".
            QTest::mousePress(form->Bkg, Qt::RightButton, {}, CellCentre(0, 0));
            QTest::mouseMove(form->Bkg, CellCentre(5, 0));
            QTest::mouseRelease(form->Bkg, Qt::RightButton, {}, CellCentre(5, 0));
        } else if (command == QLatin1String("add")) {
            QTest::mouseClick(form->Add, Qt::LeftButton);
        } else if (command == QLatin1String("delete")) {
            QTest::mouseClick(form->Suppr, Qt::LeftButton);
        } else if (command == QLatin1String("clear")) {
            QTest::mouseClick(form->Erase, Qt::LeftButton);
        } else if (command == QLatin1String("duplicate")) {
            QTest::mouseClick(form->Duplicate, Qt::LeftButton);
        } else if (command == QLatin1String("earlier")) {
            QTest::mouseClick(form->MoveEarlier, Qt::LeftButton);
        } else if (command == QLatin1String("later")) {
            QTest::mouseClick(form->MoveLater, Qt::LeftButton);
        } else {
            // QFAIL returns from Run only. The calling test goes on, but it is already marked as
            // failed.
            QFAIL(qPrintable(command));
        }
    }

    // A snapshot by value, so that the state before a command can be compared after the form has
    // changed.
    struct View {
        QByteArray bytes;
        QString label;
        int shown;
    };
    // Takes the bytes of the whole set and not just of the shown level, so a command that harms a
    // neighbouring level is noticed too.
    View Look() const
    {
        return {Bytes(form->Set.Levels), form->Level->text(), form->ScrollBar->value()};
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and, in a data-driven test, before each
        // row, so no row sees the edits of another.
        StartForm();
        // Shortcuts reach the active window only.
        form->activateWindow();
        // Activation is asynchronous: this runs the event loop until the window is active or the
        // wait times out. A failure in init skips the test function, so no shortcut test runs on
        // an inactive window.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { EndForm(); }

    // Each command on level `current` of a marked set; undo gives the set,
    // the shown level and Modified back as they were, redo does it again.
    void undoAndRedo_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("markers");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("modified");
        // Markers lists the levels in order, with "_" for one that has no marker. Here it stays "0
        // 1 2" because a stroke away from cell 0 changes the level but not its mark.
        QTest::newRow("paint stroke") << 3 << 1 << "paint" << "0 1 2" << 1 << true;
        QTest::newRow("erase stroke") << 3 << 1 << "erase" << "0 _ 2" << 1 << true;
        // The blank level goes in after the shown one and becomes the shown one, from 1 to 2. This
        // is the one row where Modified stays false although a step is on the stack.
        QTest::newRow("add") << 3 << 1 << "add" << "0 1 _ 2" << 2 << false;
        QTest::newRow("delete") << 3 << 1 << "delete" << "0 2" << 1 << true;
        // Level 2 was the last, so nothing moves up into its place and the view falls back to
        // level 1.
        QTest::newRow("delete the last") << 3 << 2 << "delete" << "0 1" << 1 << true;
        // The set is never left without a level: deleting the only one leaves a single blank
        // level, shown as level 0.
        QTest::newRow("delete the only level") << 1 << 0 << "delete" << "_" << 0 << true;
        QTest::newRow("clear") << 3 << 2 << "clear" << "0 1 _" << 2 << true;
        QTest::newRow("duplicate") << 3 << 0 << "duplicate" << "0 0 1 2" << 1 << true;
        // The view follows the moved level: level 2 goes to place 1 and place 1 is shown.
        QTest::newRow("move earlier") << 3 << 2 << "earlier" << "0 2 1" << 1 << true;
        QTest::newRow("move later") << 3 << 0 << "later" << "1 0 2" << 1 << true;
    }

    void undoAndRedo()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, command);
        QFETCH(QString, markers);
        QFETCH(int, shown);
        QFETCH(bool, modified);
        OpenMarkedSet(count);
        form->ScrollBar->setValue(current);
        const View before = Look();
        // Opening a set and scrolling to a level must not leave a step, or the count of 1 below
        // would not prove anything.
        QVERIFY(!form->Undo->isEnabled());

        Run(command);
        const View after = Look();
        QCOMPARE(Markers(), markers);
        QCOMPARE(after.shown, shown);
        QCOMPARE(form->Set.Modified, modified);
        // The scroll bar holds a level index, so its range ends at the count less one: after "add"
        // there are four levels and the maximum is 3.
        QCOMPARE(form->ScrollBar->maximum(), form->Set.Count() - 1);
        QCOMPARE(form->Set.Stack()->count(), 1);  // one command, one step
        QVERIFY(form->Undo->isEnabled());

        QTest::mouseClick(form->Undo, Qt::LeftButton);
        QCOMPARE(Look().bytes, before.bytes);
        QCOMPARE(Look().label, before.label);
        // Equal bytes do not prove that the window was repainted, so the picture is compared with
        // the shown level as well.
        QCOMPARE(PictureMismatch(*form, form->Set.Levels[size_t(form->ScrollBar->value())]), QString());
        QVERIFY(!form->Set.Modified);  // back to the opened file
        QVERIFY(form->Redo->isEnabled());

        QTest::mouseClick(form->Redo, Qt::LeftButton);
        QCOMPARE(Look().bytes, after.bytes);
        QCOMPARE(Look().label, after.label);
        // Redo must restore the flag as the command left it, which for "add" means false.
        QCOMPARE(form->Set.Modified, modified);
        QCOMPARE(PictureMismatch(*form, form->Set.Levels[size_t(form->ScrollBar->value())]), QString());
    }

    // A stroke from press to release is one step, however many cells it
    // painted; the pieces it moved come back with it.
    void aStrokeIsOneStep()
    {
        const TBoard start = form->Set.Levels[0];
        form->BallRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(1, 1));
        // Taken between the two edits: undoing the stroke must lead back to this board, not to the
        // empty start.
        const TBoard withBall = form->Set.Levels[0];
        form->WallRB->setChecked(true);
        QTest::mousePress(form->Bkg, Qt::LeftButton, {}, CellCentre(0, 0));
        // The path is a diagonal that wraps after row 11: (1,1) to (11,11), then (12,0), (13,1),
        // (14,2) and (15,3). Its first move crosses the ball at (1,1).
        for (int column = 1; column < 16; ++column) QTest::mouseMove(form->Bkg, CellCentre(column, column % 12));
        QTest::mouseRelease(form->Bkg, Qt::LeftButton, {}, CellCentre(15, 3));
        QCOMPARE(form->Set.Levels[0][1 + 16], niv::Wall);  // painted over the ball
        // One step for placing the ball and one for the whole stroke of sixteen cells.
        QCOMPARE(form->Set.Stack()->count(), 2);

        form->UndoClick();
        QCOMPARE(Bytes(form->Set.Levels[0]), Bytes(withBall));
        QCOMPARE(PictureMismatch(*form, withBall), QString());
        // The ball is known again: painting another one moves it.
        form->BallRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(6, 6));
        // Cell 17 is empty because the ball left it for (6,6). Had undo restored only the bytes
        // and not the known place of the ball, the old one would have stayed here.
        QCOMPARE(form->Set.Levels[0][1 + 16], niv::Empty);
        // The new ball edit replaced the undone stroke, so two steps are left: the move to (6,6)
        // and the first placing.
        form->UndoClick();
        form->UndoClick();
        QCOMPARE(Bytes(form->Set.Levels[0]), Bytes(start));
        QVERIFY(!form->Set.Modified);
    }

    // Modified follows the saved state through undo and redo.
    void cleanState()
    {
        // The boards must be fit for play because this test saves them; the error check at its end
        // confirms that no save was refused.
        OpenLevels({Playable('1'), Playable('2')});
        form->WallRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(5, 8));
        QVERIFY(form->Set.Modified);
        form->UndoClick();
        QVERIFY(!form->Set.Modified);
        form->RedoClick();
        QVERIFY(form->Set.Modified);

        QTest::mouseClick(form->Save, Qt::LeftButton);  // saved with the wall
        QVERIFY(!form->Set.Modified);
        // The flag alone could be cleared without a write, so the file is compared with the set in
        // memory.
        QCOMPARE(ReadFile(path), Bytes(form->Set.Levels));
        form->UndoClick();  // now differs from the file
        QVERIFY(form->Set.Modified);
        form->RedoClick();  // and matches it again
        QVERIFY(!form->Set.Modified);

        // Undo past the saved state, then a new edit: the saved state cannot
        // come back, so no undo or redo clears the flag any more.
        form->UndoClick();
        prompts->answers = {TPrompts::Answer::Yes};
        // The saved state, with the wall, was ahead as a redo step. Clearing the level discards
        // it. The undo that follows reaches the board as first opened, without the wall, while the
        // file has the wall, so Modified must stay true.
        QTest::mouseClick(form->Erase, Qt::LeftButton);
        form->UndoClick();
        QVERIFY(form->Set.Modified);
        QCOMPARE(prompts->Texts(QStringLiteral("error")), QStringList());
    }

    // Opening a file or starting a new set leaves nothing to undo.
    void openAndNewForgetTheSteps_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << true;
        QTest::newRow("new") << false;
    }

    void openAndNewForgetTheSteps()
    {
        QFETCH(bool, open);
        OpenMarkedSet(2);
        // Gives the set a step to forget and an unsaved change to ask about.
        QTest::mouseClick(form->Duplicate, Qt::LeftButton);
        prompts->answers = {TPrompts::Answer::No};  // do not save
        if (open) {
            // The same file is opened again. The copy was never saved, so the file still holds two
            // levels and the markers must read "0 1", not "0 1 1".
            prompts->files = {path};
            QTest::mouseClick(form->Open, Qt::LeftButton);
        } else {
            QTest::mouseClick(form->New, Qt::LeftButton);
        }
        QCOMPARE(form->Set.Stack()->count(), 0);
        QVERIFY(!form->Undo->isEnabled());
        QVERIFY(!form->Set.Modified);
        QCOMPARE(Markers(), open ? QStringLiteral("0 1") : QStringLiteral("_"));
    }

    // Playing a level in test mode leaves the undo steps alone, and undo is
    // off while the test runs.
    void testModeChangesNothingOnTheStack()
    {
        OpenLevels({Playable('W')});
        form->WallRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(10, 10));
        const QByteArray painted = Bytes(form->Set.Levels);
        QTest::mouseClick(form->Play, Qt::LeftButton);
        QVERIFY(form->Testing());
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Left}) QTest::keyClick(form.get(), key);
        // Sent while the test runs, where it must have no effect; the same keys are sent again
        // after Escape, where they must undo.
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_PageDown);
        QCOMPARE(Bytes(form->Set.Levels), painted);
        QCOMPARE(form->Set.Stack()->count(), 1);
        // The count would still be 1 after an undo, since the step stays for redo. Only the index
        // tells that the wall is still done: it would have dropped to 0.
        QCOMPARE(form->Set.Stack()->index(), 1);
        QVERIFY(!form->Undo->isVisible());
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(!form->Testing());
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Set.Levels[0][10 + 16 * 10], niv::Empty);
    }

    // Level management, with the shown level and the state of the buttons
    // that move it.
    void levelMoves_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("markers");
        QTest::addColumn<QString>("label");
        // The label gives the shown index and the last index, so four levels end in "/ 3". The set
        // goes from "0 1 2 3" to "0 1 3 2" and then to "0 3 1 2", with the view on the moved level
        // at index 1.
        QTest::newRow("earlier twice") << 4 << 3 << QStringList{"earlier", "earlier"} << "0 3 1 2" << "Niveau 1 / 3";
        QTest::newRow("later to the end") << 3 << 0 << QStringList{"later", "later"} << "1 2 0" << "Niveau 2 / 2";
        QTest::newRow("earlier at the start does nothing") << 3 << 0 << QStringList{"earlier"} << "0 1 2" << "Niveau 0 / 2";
        QTest::newRow("later at the end does nothing") << 3 << 2 << QStringList{"later"} << "0 1 2" << "Niveau 2 / 2";
        // Duplicating level 1 puts the copy at index 2 and shows it. That is already the last
        // place, so the "later" after it changes nothing.
        QTest::newRow("duplicate then move the copy") << 2 << 1 << QStringList{"duplicate", "later"} << "0 1 1"
                                                      << "Niveau 2 / 2";
        QTest::newRow("one level cannot move") << 1 << 0 << QStringList{"earlier", "later"} << "0" << "Niveau 0 / 0";
    }

    void levelMoves()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QStringList, commands);
        QFETCH(QString, markers);
        QFETCH(QString, label);
        OpenMarkedSet(count);
        form->ScrollBar->setValue(current);
        // The handlers are called directly because a click on a disabled button does nothing. The
        // rows at either end thus check that the handlers themselves stop at the limits.
        for (const QString& command : commands) {
            if (command == QLatin1String("earlier")) form->MoveEarlierClick();
            else if (command == QLatin1String("later")) form->MoveLaterClick();
            else form->DuplicateClick();
        }
        QCOMPARE(Markers(), markers);
        QCOMPARE(form->Level->text(), label);
        QCOMPARE(PictureMismatch(*form, form->Set.Levels[size_t(form->ScrollBar->value())]), QString());
        QCOMPARE(form->MoveEarlier->isEnabled(), form->ScrollBar->value() > 0);
        QCOMPARE(form->MoveLater->isEnabled(), form->ScrollBar->value() < form->Set.Count() - 1);
    }

    void goToLevel_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("label");
        QTest::newRow("level 3") << QList<int>{3} << "Niveau 3 / 4";
        QTest::newRow("level 0") << QList<int>{0} << "Niveau 0 / 4";
        // An empty list leaves the question without an answer, which counts as cancelling: the
        // view stays on level 1.
        QTest::newRow("cancelled") << QList<int>{} << "Niveau 1 / 4";
        // A number past the end leads to the last level: 9 becomes 4 in a set of five.
        QTest::newRow("beyond the last") << QList<int>{9} << "Niveau 4 / 4";
    }

    void goToLevel()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QString, label);
        OpenMarkedSet(5);
        form->ScrollBar->setValue(1);
        prompts->levels = answers;
        QTest::mouseClick(form->GoTo, Qt::LeftButton);
        QCOMPARE(prompts->Texts(QStringLiteral("level")), QStringList{"1 4"});  // offers the shown level, up to the last
        QCOMPARE(form->Level->text(), label);
        QCOMPARE(form->Set.Stack()->count(), 0);  // moving through levels is no edit
    }

    // Each shortcut pressed on the window, on level 2 of five, after one
    // wall was painted on level 2.
    void shortcuts_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("markers");
        QTest::addColumn<QString>("shown");  // the kinds of boxes and dialogs shown
        QTest::newRow("PgDn") << QKeyCombination(Qt::Key_PageDown) << "Niveau 3 / 4" << "0 1 2 3 4" << "";
        QTest::newRow("PgUp") << QKeyCombination(Qt::Key_PageUp) << "Niveau 1 / 4" << "0 1 2 3 4" << "";
        QTest::newRow("Home") << QKeyCombination(Qt::Key_Home) << "Niveau 0 / 4" << "0 1 2 3 4" << "";
        QTest::newRow("End") << QKeyCombination(Qt::Key_End) << "Niveau 4 / 4" << "0 1 2 3 4" << "";
        // Neither the label nor the markers can show this undo, as the wall is far from cell 0.
        // The last check of the test tells it apart.
        QTest::newRow("Ctrl+Z") << QKeyCombination(Qt::CTRL, Qt::Key_Z) << "Niveau 2 / 4" << "0 1 2 3 4" << "";
        QTest::newRow("Ctrl+D") << QKeyCombination(Qt::CTRL, Qt::Key_D) << "Niveau 3 / 5" << "0 1 2 2 3 4" << "";
        QTest::newRow("Ctrl+G") << QKeyCombination(Qt::CTRL, Qt::Key_G) << "Niveau 2 / 4" << "0 1 2 3 4" << "level";
        // The painted wall makes the set modified, so the question comes up, and the Cancel queued
        // by the test keeps the set as it is.
        QTest::newRow("Ctrl+N") << QKeyCombination(Qt::CTRL, Qt::Key_N) << "Niveau 2 / 4" << "0 1 2 3 4" << "confirm";
        QTest::newRow("Ctrl+O") << QKeyCombination(Qt::CTRL, Qt::Key_O) << "Niveau 2 / 4" << "0 1 2 3 4" << "confirm";
        // Saving this marked set ends in an error box, which is enough to prove that the key
        // reached the command.
        QTest::newRow("Ctrl+S") << QKeyCombination(Qt::CTRL, Qt::Key_S) << "Niveau 2 / 4" << "0 1 2 3 4" << "error";
        QTest::newRow("Ctrl+Shift+S") << QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_S) << "Niveau 2 / 4"
                                      << "0 1 2 3 4" << "error";
    }

    void shortcuts()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, label);
        QFETCH(QString, markers);
        QFETCH(QString, shown);
        OpenMarkedSet(5);
        form->ScrollBar->setValue(2);
        form->WallRB->setChecked(true);
        // Cell (15,11) is index 15 + 16 * 11 = 191, the last of the board.
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(15, 11));
        prompts->answers = {TPrompts::Answer::Cancel};
        QTest::keyClick(form.get(), key.key(), key.keyboardModifiers());
        QCOMPARE(form->Level->text(), label);
        QCOMPARE(Markers(), markers);
        QStringList kinds;
        for (const auto& box : prompts->shown) kinds.append(box.kind);
        // With no box shown the joined text is empty, which matches the rows that expect none.
        QCOMPARE(kinds.join(QLatin1Char(' ')), shown);
        // Only Ctrl+Z took the wall back.
        QCOMPARE(form->Set.Levels[2][191] == niv::Wall, key != QKeyCombination(Qt::CTRL, Qt::Key_Z));
    }

    // Redo has two shortcuts.
    void redoShortcuts_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Ctrl+Y") << QKeyCombination(Qt::CTRL, Qt::Key_Y);
        QTest::newRow("Ctrl+Shift+Z") << QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
    }

    void redoShortcuts()
    {
        QFETCH(QKeyCombination, key);
        // No tool is chosen first: the check after redo shows that a newly started form paints
        // walls.
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(4, 4));
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        // Makes sure the undo took place; without it, a redo key that did nothing would still find
        // the wall.
        QCOMPARE(form->Set.Levels[0][4 + 16 * 4], niv::Empty);
        QTest::keyClick(form.get(), key.key(), key.keyboardModifiers());
        QCOMPARE(form->Set.Levels[0][4 + 16 * 4], niv::Wall);
        QCOMPARE(PictureMismatch(*form, form->Set.Levels[0]), QString());
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT that is defined in a source file needs its generated code in the
// same unit.
QTEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
