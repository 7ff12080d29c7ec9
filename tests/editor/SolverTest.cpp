// SPDX-License-Identifier: GPL-3.0-or-later
// The solver in the window: Résoudre asks calbra-solve about the shown level
// without waiting for it, the answer shows in the window, the solution plays
// step by step in test mode, and the check before a save lists the levels
// that cannot be solved or hold two balls or two crates.
#include "EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <csignal>

namespace {

// Ball down, then right: two pushes.
const QString TwoPushes =
    "W W W W W W W W W W W W W W W W"
    "W B . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . C . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . F . . . . . . . . . W"
    "W W W W W W W W W W W W W W W W";

// Ball down only.
const QString OnePush =
    "W W W W W W W W W W W W W W W W"
    "W B . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W F . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . C . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W W W W W W W W W W W W W W W W";

// The flame is walled in: nothing ever reaches it.
const QString WalledIn =
    "W W W W W W W W W W W W W W W W"
    "W B . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . W . . . . . . . W"
    "W . . . . . W F W . . . . . . W"
    "W . . . . . . W . . . . . . . W"
    "W . . . . . . . . C . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W . . . . . . . . . . . . . . W"
    "W W W W W W W W W W W W W W W W";

TBoard WithTwo(const QString& rows, char code)
{
    // Cell 131, column 3 of row 8, is free in the layouts above, so the added ball or crate is a
    // second one and replaces nothing.
    TBoard board = BoardFrom(rows);
    board[16 * 8 + 3] = code;
    return board;
}

}  // namespace

class SolverTest : public TEditorTest {
    Q_OBJECT

private:
    // A stand-in for the solver: a shell script made in the test folder and
    // run directly (no shell is asked to start it).
    QString FakeSolver(const QByteArray& body) { return Script(QStringLiteral("fake-solve"), body); }

    // The variable belongs to the whole test process and outlives a row; init() sets it back to
    // the real solver. Tests call this after the form is made, so they count on the variable being
    // read when a solver is started.
    void UseSolver(const QString& program) { qputenv(TSolveProcess::ProgramVariable, program.toLocal8Bit()); }

private slots:
    void verdictFollowsEdits_data();
    void verdictFollowsEdits();
    void figuresUnderTheVerdict_data();
    void figuresUnderTheVerdict();
    void supersededRunsAreCancelled();
    void killedEditorLeavesNothing_data();
    void killedEditorLeavesNothing();
    void init()
    {
        UseSolver(QStringLiteral(CALBRA_SOLVE_PROGRAM));
        StartForm();
    }
    void cleanup() { EndForm(); }

    // Résoudre on the shown level; the window answers without waiting.
    void solveAnswers_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("solver");  // "real", or the body of a stand-in script
        QTest::addColumn<long long>("maxStates");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("error");  // the start of the error box, if any
        QTest::newRow("two pushes") << TwoPushes << "real" << 4000000LL << "Niveau résoluble en 2 poussées" << "";
        QTest::newRow("one push") << OnePush << "real" << 4000000LL << "Niveau résoluble en 1 poussée" << "";
        QTest::newRow("unsolvable") << WalledIn << "real" << 4000000LL << "Niveau impossible à résoudre" << "";
        QTest::newRow("two balls") << QString(Bytes(WithTwo(OnePush, niv::Ball))) << "real" << 4000000LL
                                   << "Niveau injouable : il y a 2 boules" << "";
        QTest::newRow("no flame") << QString(OnePush).replace(QLatin1Char('F'), QLatin1Char('.')) << "real"
                                  << 4000000LL << "Niveau injouable : il n'y a pas de flamme" << "";
        QTest::newRow("given up") << TwoPushes << "real" << 2LL << "Recherche abandonnée : trop de positions" << "";
        QTest::newRow("slow solver") << TwoPushes << "exec sleep 30" << 4000000LL
                                     << "Recherche abandonnée : délai de 1 s dépassé" << "";
        QTest::newRow("missing solver") << TwoPushes << "missing" << 4000000LL << "Solveur introuvable"
                                        << "Le programme de résolution est introuvable : ";
        QTest::newRow("solver fails") << TwoPushes << "echo 'cannot read the set' >&2; exit 2" << 4000000LL
                                      << "Le solveur a échoué" << "Le programme de résolution ";
        QTest::newRow("solver says nothing") << TwoPushes << "exit 0" << 4000000LL << "Le solveur n'a rien répondu"
                                             << "";
        // A broken solver that writes without end is stopped before the
        // editor's memory fills.
        QTest::newRow("flooding solver") << TwoPushes << "exec yes 'level 0: flooding'" << 4000000LL
                                         << "Le solveur a échoué" << "Le programme de résolution ";
    }

    void solveAnswers()
    {
        QFETCH(QString, level);
        QFETCH(QString, solver);
        QFETCH(long long, maxStates);
        QFETCH(QString, answer);
        QFETCH(QString, error);
        if (solver == QLatin1String("missing")) UseSolver(folder.filePath(QStringLiteral("no-such-solver")));
        else if (solver != QLatin1String("real")) UseSolver(FakeSolver(solver.toUtf8()));
        // The level asked about is level 1, so that level 0 is there to switch to at the end.
        OpenLevels({BlankBoard(), BoardFrom(level)});
        form->ScrollBar->setValue(1);
        // Both limits have to be set before the click that starts the search.
        form->SolveMaxStates = maxStates;
        form->SolveTimeLimit = 300;

        QTest::mouseClick(form->Solve, Qt::LeftButton);
        // The click returns at once; the window keeps working meanwhile.
        QCOMPARE(form->SolveResult->text(), QStringLiteral("Recherche d'une solution…"));
        // Painting during the search shows that the window still handles input. The cell is column
        // 3 of row 3, on the shown level 1.
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(3, 3));
        QCOMPARE(form->Set.Levels[1][3 + 16 * 3], niv::Wall);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        // A single step was made, so once either of the two undos has taken the wall back, the
        // other finds nothing to do.
        form->UndoClick();  // the level is as it was asked about again
        // Runs the event loop while it polls, without which the solver's end could not be noticed.
        // The 20 s are an upper bound, shorter than the 30 s sleep of the slow script.
        QTRY_COMPARE_WITH_TIMEOUT(form->SolveResult->text(), answer, 20000);
        QVERIFY(!form->Solver.Running());
        const QStringList errors = prompts->Texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), error.isEmpty() ? 0 : 1);
        // Only the start is compared, because what follows depends on the solver's path or on its
        // own message.
        if (!error.isEmpty()) QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
        if (solver.contains(QLatin1String("cannot read"))) QVERIFY(errors.first().endsWith(QLatin1String("cannot read the set")));
        if (solver == QLatin1String("missing")) QVERIFY(errors.first().contains(QLatin1String("no-such-solver")));

        // The answer belongs to that level: another level shows none.
        form->ScrollBar->setValue(0);
        QCOMPARE(form->SolveResult->text(), QString());
        form->ScrollBar->setValue(1);
        // The answer is kept for its level and shows again without a new search.
        QCOMPARE(form->SolveResult->text(), answer);
    }

    // The solution found plays one step per F3 in test mode, each slide shown
    // on the board, and puts out every flame.
    void solutionPlaysStepByStep()
    {
        OpenLevels({BoardFrom(TwoPushes)});
        QTest::mouseClick(form->Solve, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form->SolveResult->text(), QStringLiteral("Niveau résoluble en 2 poussées"), 20000);
        QCOMPARE(form->Solution.actions, (QStringList{"down", "right"}));
        QTest::mouseClick(form->Play, Qt::LeftButton);
        QVERIFY(form->Testing());
        // A move of the author's own first: F3 starts the solution over.
        QTest::keyClick(form.get(), Qt::Key_Right);
        QTest::keyClick(form.get(), Qt::Key_F3);
        QCOMPARE(form->TestBoard[1 + 16 * 10], niv::Ball);  // slid down to the bottom row
        QCOMPARE(form->TestBoard[1 + 16 * 1], niv::Empty);
        QCOMPARE(PictureMismatch(*form, form->TestBoard), QString());
        // The count is of pushes; the solution's steps are pushes and switches.
        QCOMPARE(form->SolveResult->text(), QStringLiteral("Poussées : 1\nSolution : étape 1 / 2 (F3 : suivante)"));
        QVERIFY(ShownWhole(*form->SolveResult));
        QTest::keyClick(form.get(), Qt::Key_F3);
        QCOMPARE(form->TestBoard[14 + 16 * 10], niv::Ball);
        QCOMPARE(std::count(form->TestBoard.begin(), form->TestBoard.end(), niv::Flame), 0);
        QCOMPARE(PictureMismatch(*form, form->TestBoard), QString());
        // The success is shown whole; the line about F3 only if it fits too.
        QVERIFY2(form->SolveResult->text().startsWith(QStringLiteral("Niveau réussi en 2 poussées")),
                 qPrintable(form->SolveResult->text()));
        QVERIFY2(ShownWhole(*form->SolveResult), qPrintable(form->SolveResult->text()));
        QCOMPARE(form->Set.Levels[0], BoardFrom(TwoPushes));  // the set is untouched
        QCOMPARE(form->Set.Stack()->count(), 0);
    }

    void stepWithoutASolution()
    {
        OpenLevels({BoardFrom(TwoPushes)});
        QTest::mouseClick(form->Play, Qt::LeftButton);
        QTest::keyClick(form.get(), Qt::Key_F3);
        // F3 without a solution leaves the board as it is and only shows a hint.
        QCOMPARE(form->TestBoard, BoardFrom(TwoPushes));
        QCOMPARE(form->SolveResult->text(), QStringLiteral("Aucune solution connue : cliquez d'abord sur Résoudre."));
    }

    // The check before a save: the doubtful levels are listed and the author
    // chooses. Non writes nothing; Oui saves.
    void saveCheck_data()
    {
        QTest::addColumn<std::vector<TBoard>>("levels");
        QTest::addColumn<QString>("solver");
        QTest::addColumn<QStringList>("lines");  // empty: no question
        QTest::addColumn<bool>("oui");
        QTest::newRow("all solvable") << std::vector<TBoard>{BoardFrom(TwoPushes), BoardFrom(OnePush)} << "real"
                                      << QStringList{} << false;
        QTest::newRow("unsolvable, Non") << std::vector<TBoard>{BoardFrom(OnePush), BoardFrom(WalledIn)} << "real"
                                         << QStringList{"Niveau 1 : ce niveau n'a pas de solution."} << false;
        QTest::newRow("unsolvable, Oui") << std::vector<TBoard>{BoardFrom(WalledIn)} << "real"
                                         << QStringList{"Niveau 0 : ce niveau n'a pas de solution."} << true;
        QTest::newRow("two balls and two crates")
            << std::vector<TBoard>{WithTwo(OnePush, niv::Ball), BoardFrom(OnePush), WithTwo(TwoPushes, niv::Crate)}
            << "real" << QStringList{"Niveau 0 : il y a 2 boules.", "Niveau 2 : il y a 2 caisses."} << false;
        QTest::newRow("two balls, no solver")
            << std::vector<TBoard>{WithTwo(WalledIn, niv::Ball)} << "missing"
            << QStringList{"Niveau 0 : il y a 2 boules.", "Le programme de résolution calbra-solve est introuvable : "
                                                          "les solutions n'ont pas été vérifiées."}
            << true;
        QTest::newRow("unsolvable, no solver") << std::vector<TBoard>{BoardFrom(WalledIn)} << "missing"
                                               << QStringList{} << false;
    }

    void saveCheck()
    {
        QFETCH(std::vector<TBoard>, levels);
        QFETCH(QString, solver);
        QFETCH(QStringList, lines);
        QFETCH(bool, oui);
        if (solver == QLatin1String("missing")) UseSolver(folder.filePath(QStringLiteral("no-such-solver")));
        OpenLevels(levels);
        const QByteArray old = ReadFile(path);
        // A change to save: one more wall on level 0.
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(12, 2));
        prompts->answers = {oui ? TPrompts::Answer::Yes : TPrompts::Answer::No};
        QTest::mouseClick(form->Save, Qt::LeftButton);

        const QChar cr(13);
        const QStringList questions = prompts->Texts(QStringLiteral("confirm"));
        if (lines.isEmpty()) {
            QCOMPARE(questions, QStringList());
        } else {
            QCOMPARE(questions, QStringList{QStringLiteral("Vérification des niveaux :") + cr + lines.join(cr) + cr + cr +
                                            QStringLiteral("Enregistrer quand même ?")});
        }
        QCOMPARE(prompts->Texts(QStringLiteral("error")), QStringList());
        // A check the solver could not make is said, even when the save goes on.
        const QStringList warnings = prompts->Texts(QStringLiteral("warning"));
        if (solver == QLatin1String("missing") && lines.isEmpty()) {
            QCOMPARE(warnings, QStringList{"Le programme de résolution calbra-solve est introuvable : les solutions "
                                           "n'ont pas été vérifiées.\rL'ensemble est enregistré sans cette vérification."});
        } else {
            QCOMPARE(warnings, QStringList());
        }
        const bool saved = lines.isEmpty() || oui;
        QCOMPARE(ReadFile(path), saved ? Bytes(form->Set.Levels) : old);
        QCOMPARE(form->Set.Modified, !saved);
    }

    // The check button reports on the whole set.
    void checkButton_data()
    {
        QTest::addColumn<std::vector<TBoard>>("levels");
        QTest::addColumn<QString>("solver");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        const QString cr(QChar(13));
        QTest::newRow("all good") << std::vector<TBoard>{BoardFrom(TwoPushes), BoardFrom(OnePush)} << "real" << ""
                                  << "Les 2 niveaux sont jouables et ont une solution.";
        // Findings follow the order of the levels, and within the blank level 1 that of ball,
        // crate and flame. One level can thus give three lines, while the good level 0 gives none.
        QTest::newRow("every problem in level order")
            << std::vector<TBoard>{BoardFrom(OnePush), BlankBoard(), BoardFrom(WalledIn), WithTwo(OnePush, niv::Ball)}
            << "real"
            << "Niveau 1 : il manque la boule." + cr + "Niveau 1 : il manque la caisse." + cr +
                   "Niveau 1 : il n'y a pas de flamme." + cr + "Niveau 2 : ce niveau n'a pas de solution." + cr +
                   "Niveau 3 : il y a 2 boules."
            << "";
        // Here the absent solver is reported, unlike in the check before a save, which passes over
        // it without an error box.
        QTest::newRow("no solver") << std::vector<TBoard>{BoardFrom(WalledIn)} << "missing"
                                   << "Le programme de résolution calbra-solve est introuvable : les solutions n'ont "
                                      "pas été vérifiées."
                                   << "";
    }

    void checkButton()
    {
        QFETCH(std::vector<TBoard>, levels);
        QFETCH(QString, solver);
        QFETCH(QString, error);
        QFETCH(QString, shown);
        if (solver == QLatin1String("missing")) UseSolver(folder.filePath(QStringLiteral("no-such-solver")));
        OpenLevels(levels);
        QTest::mouseClick(form->Check, Qt::LeftButton);
        // The outcome is either an error box or a text in the label: each row fills one of the two
        // columns and expects the other place to be empty.
        QCOMPARE(prompts->Texts(QStringLiteral("error")), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(form->SolveResult->text(), shown);
        // Checking only reads the levels and must not count as an edit.
        QVERIFY(!form->Set.Modified);
    }

    // A solver that never ends holds the check up to its time limit only.
    void slowSolverDuringTheSaveCheck()
    {
        UseSolver(FakeSolver("exec sleep 30"));
        // A level with no solution, so a solver that had finished would have caused a question.
        // Its absence below shows that the check gave up and drew no conclusion.
        OpenLevels({BoardFrom(WalledIn)});
        // Far shorter than the 30 s sleep, and set before the save that uses it.
        form->CheckTimeLimit = 300;
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(12, 2));
        QTest::mouseClick(form->Save, Qt::LeftButton);
        QCOMPARE(prompts->Texts(QStringLiteral("confirm")), QStringList());
        // Running out of time does not block the save: the file holds the edited level.
        QCOMPARE(ReadFile(path), Bytes(form->Set.Levels));
    }
};

// The verdict follows every edit: the line about the old board goes at once,
// the new verdict comes a short delay after the last change.
void SolverTest::verdictFollowsEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("the flame walled in") << "wall 1 3, wall 2 4, wall 1 5" << "Niveau impossible à résoudre";
    QTest::newRow("and undone") << "wall 1 3, wall 2 4, wall 1 5, undo, undo, undo" << "Niveau résoluble en 1 poussée";
    QTest::newRow("the flame erased") << "erase 1 4" << "Niveau injouable : il n'y a pas de flamme";
    QTest::newRow("another level shown") << "level 1" << "Niveau résoluble en 2 poussées";
    QTest::newRow("a second flame") << "flame 14 1" << "Niveau résoluble en 3 poussées";
}

void SolverTest::verdictFollowsEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, verdict);
    form->VerdictDelay = 50;
    OpenLevels({BoardFrom(OnePush), BoardFrom(TwoPushes)});
    // Opening shows level 0 and asks about it.
    QTRY_COMPARE_WITH_TIMEOUT(form->SolveResult->text(), QStringLiteral("Niveau résoluble en 1 poussée"), 20000);
    // The figures follow from a second, longer search: the dead ends and
    // the difficulty calbra-solve --figures gives.
    QTRY_VERIFY_WITH_TIMEOUT(form->SolveFigures->text().startsWith(QStringLiteral("aucune impasse · difficulté ")), 20000);
    for (const QString& step : edit.split(QStringLiteral(", "))) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("undo")) {
            form->UndoClick();
        } else if (words[0] == QLatin1String("level")) {
            form->ScrollBar->setValue(words[1].toInt());
        } else {
            (words[0] == QLatin1String("flame") ? form->CalbraRB : form->WallRB)->setChecked(true);
            QTest::mouseClick(form->Bkg, words[0] == QLatin1String("erase") ? Qt::RightButton : Qt::LeftButton, {},
                              CellCentre(words[1].toInt(), words[2].toInt()));
        }
        // Never the verdict of a board other than the one shown.
        const TBoard& shown = form->Set.Levels[size_t(form->ScrollBar->value())];
        if (!form->SolveResult->text().isEmpty()) QCOMPARE(form->SolvedBoard, shown);
        else QCOMPARE(form->SolveFigures->text(), QString());
    }
    QTRY_COMPARE_WITH_TIMEOUT(form->SolveResult->text(), verdict, 20000);
    QCOMPARE(form->SolvedBoard, form->Set.Levels[size_t(form->ScrollBar->value())]);
    QVERIFY(prompts->Texts(QStringLiteral("error")).isEmpty());  // no box for what was not asked
}

// The figures line of calbra-solve --figures under the verdict: the dead
// ends, and the difficulty figure when the solver gives one.
void SolverTest::figuresUnderTheVerdict_data()
{
    QTest::addColumn<QByteArray>("figures");  // the line after the level's, for --figures
    QTest::addColumn<QString>("shown");
    const QByteArray start = "figures: 2 moves (2 slides, 0 switches), 1 flame, 192 positions, ";
    QTest::newRow("no dead end") << start + "0 dead, 1 shortest solution" << "aucune impasse";
    QTest::newRow("one") << start + "1 dead, 1 shortest solution, crate needed" << "1 impasse";
    QTest::newRow("with a difficulty") << start + "12 dead, 3 shortest solutions, crate needed, difficulty 4.5"
                                       << "12 impasses · difficulté 4.5";
    QTest::newRow("given up") << QByteArray("figures: given up after 150000 positions") << "";
    QTest::newRow("no figures line") << QByteArray() << "";
}

void SolverTest::figuresUnderTheVerdict()
{
    QFETCH(QByteArray, figures);
    QFETCH(QString, shown);
    UseSolver(FakeSolver("echo '  level 0: 2 moves (2 pushes, 0 switches), 9 states, 0 ms: down right'\n"
                         "case \"$*\" in *--figures*) echo '    " + figures + "' ;; esac"));
    form->VerdictDelay = 20;
    OpenLevels({BoardFrom(TwoPushes)});
    QTRY_COMPARE_WITH_TIMEOUT(form->SolveResult->text(), QStringLiteral("Niveau résoluble en 2 poussées"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Solver.Running() && !form->FiguresSolver.Running(), 5000);
    QCOMPARE(form->SolveFigures->text(), shown);
    // Known once found: the level shown again answers at once, figures too.
    form->AddBtnClick();
    form->ScrollBar->setValue(0);
    QCOMPARE(form->SolveResult->text(), QStringLiteral("Niveau résoluble en 2 poussées"));
    QCOMPARE(form->SolveFigures->text(), shown);
}

// A run that a newer board supersedes is ended, and its late answer never
// shows; strokes within the delay start no run at all.
void SolverTest::supersededRunsAreCancelled()
{
    const QString runs = folder.filePath(QStringLiteral("runs"));
    // Answers "solved" for every board, after a while.
    UseSolver(FakeSolver("echo \"$$ $*\" >> '" + runs.toUtf8() + "'; sleep \"$(cat '" +
                         folder.filePath(QStringLiteral("pause")).toUtf8() +
                         "')\"; echo '  level 0: 1 move (1 push, 0 switches), 5 states, 0 ms: down'"));
    WriteFile(folder.filePath(QStringLiteral("pause")), "5");
    form->VerdictDelay = 200;
    OpenLevels({BoardFrom(OnePush)});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runs), 5000);
    // The verdict's runs (not those that ask for the figures after it).
    const auto verdictRuns = [&runs] {
        const QStringList lines = QString::fromUtf8(ReadFile(runs)).split('\n', Qt::SkipEmptyParts);
        return lines.size() - lines.filter(QStringLiteral("--figures")).size();
    };
    const qint64 first = ReadFile(runs).trimmed().split(' ').first().toLongLong();
    QVERIFY(first > 0);
    WriteFile(folder.filePath(QStringLiteral("pause")), "0.3");
    // Three strokes in quick succession, then the delay: one more run only,
    // and the first one ended.
    for (int column : {3, 4, 5}) QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(column, 8));
    QCOMPARE(form->SolveResult->text(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(verdictRuns(), 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(first), 0) != 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(form->SolveResult->text(), QStringLiteral("Niveau résoluble en 1 poussée"), 5000);
    QCOMPARE(verdictRuns(), 2);
    QCOMPARE(form->SolvedBoard, form->Set.Levels[0]);

    // A quick answer that comes while the board has changed again is kept
    // for that board but not shown for this one.
    form->VerdictDelay = 1500;
    QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(6, 8));  // starts a run 1.5 s later
    QTRY_VERIFY_WITH_TIMEOUT(form->Solver.Running(), 5000);
    const TBoard asked = form->Set.Levels[0];
    QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(7, 8));
    QTRY_VERIFY_WITH_TIMEOUT(!form->Solver.Running(), 5000);  // the answer came
    QCOMPARE(form->SolveResult->text(), QString());
    QCOMPARE(form->SolvedBoard, asked);
    QTRY_COMPARE_WITH_TIMEOUT(form->SolveResult->text(), QStringLiteral("Niveau résoluble en 1 poussée"), 5000);
    QCOMPARE(form->SolvedBoard, form->Set.Levels[0]);
}

// The editor ended by a signal in the middle of a search ends the solver and
// removes the levels it gave it; one killed outright ends the solver too,
// and the next editor removes the file left behind.
void SolverTest::killedEditorLeavesNothing_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

void SolverTest::killedEditorLeavesNothing()
{
    QFETCH(int, signal);
    const QString record = folder.filePath(QStringLiteral("solver"));
    const QString solver = FakeSolver("for last; do :; done; echo \"$$ $last\" > '" + record.toUtf8() + "'; exec sleep 30");
    const QString temp = folder.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temp));
    const QString set = folder.filePath(QStringLiteral("set.niv"));
    QVERIFY(WriteFile(set, Bytes(BoardFrom(OnePush))));
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CALBRA_SOLVE"), solver);
    environment.insert(QStringLiteral("TMPDIR"), temp);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(CALBRA_EDITOR_PROGRAM), {set});
    QTRY_VERIFY_WITH_TIMEOUT(ReadFile(record).contains(' '), 10000);
    const QList<QByteArray> words = ReadFile(record).trimmed().split(' ');
    const pid_t solving = pid_t(words[0].toLongLong());
    const QString levels = QString::fromUtf8(words[1]);
    QVERIFY(levels.startsWith(temp));
    QVERIFY(QFile::exists(levels));
    ::kill(pid_t(editor.processId()), signal);
    QVERIFY(editor.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(::kill(solving, 0) != 0, 5000);
    if (signal != SIGKILL) {
        QCOMPARE(editor.exitCode(), 128 + signal);
        QVERIFY(!QFile::exists(levels));
        return;
    }
    QVERIFY(QFile::exists(levels));  // nothing can run in a process killed outright
    QFile::remove(record);
    QProcess next;
    next.setProcessEnvironment(environment);
    next.start(QStringLiteral(CALBRA_EDITOR_PROGRAM), {set});
    QTRY_VERIFY_WITH_TIMEOUT(ReadFile(record).contains(' '), 10000);
    QVERIFY(!QFile::exists(levels));
    next.kill();
    next.waitForFinished(5000);
}

// Supplies main() and the application object for the widgets, and runs the private slots as tests.
QTEST_MAIN(SolverTest)
#include "SolverTest.moc"
