// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window as the author first meets it: its layout and texts,
// painting with the mouse, the level commands and the check of a level.
#include "EditorFixture.h"
#include "Translations.h"
#include "Pictures.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

// Drives a level editor window with synthetic mouse events and direct calls, then compares three
// things: the levels held in form->Set, the picture drawn for them, and the questions or errors
// recorded by the scripted prompts. Functions ending in _data fill a table, and Qt Test runs the
// function of the same name once for each row, which fetches its columns by name with QFETCH. Each
// of those runs is wrapped in init and cleanup, so a row must set up by itself whatever it needs.
// The language test builds a second window of its own, because the one from init already exists
// when the translations are installed.
class EditingTest : public TEditorTest {
    Q_OBJECT

private:

    // The palette pictures are 38 by 38 pixels (see layout_data), so (19, 19) is their middle.
    void Click(TPicture* picture) { QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(19, 19)); }

private slots:
    // Qt Test runs the slots in the order of their declaration, so this test comes before all the
    // others. A translation it left installed would reach every one of them.
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    // Qt Test calls this before each row of a table, not once for each function, so the rows do
    // not build on one another.
    void init() { StartForm(); }
    void cleanup() { EndForm(); }

    void startsWithOneEmptyLevel()
    {
        // [*] is where Qt shows the unsaved-changes star.
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("CALBRA - Éditeur de niveaux | ") + QString::fromUtf8(CALBRA_HOME_PAGE) + "[*]");
        QVERIFY(!form->isWindowModified());
        // Both numbers count from 0: the shown level and the last one. One level therefore reads 0
        // / 0 although Count() is 1 below.
        QCOMPARE(form->Level->text(), QStringLiteral("Niveau 0 / 0"));
        QCOMPARE(form->Filename->text(), QString());
        QVERIFY(!form->Set.Modified);
        QVERIFY(form->WallRB->isChecked());
        QCOMPARE(form->Set.Count(), 1);
        QCOMPARE(PictureMismatch(*form, BlankBoard()), QString());
        QVERIFY(form->Play->isVisible());
        QVERIFY(!form->Stop->isVisible());
        // In layout_data this panel covers x 668 to 724 from y 48, inside the area of Panel (x 656
        // to 736 from y 48). It must stay hidden while the palette is in use.
        QVERIFY(!form->GamePanel->isVisible());
        QCOMPARE(form->Copyright->text().count(QLatin1Char('\n')), 1);  // a two-line notice
        // The widest reach is that of Filename in layout_data: 632 + 129 = 761, one pixel short of
        // the width.
        QCOMPARE(form->size(), QSize(762, 538));
        QCOMPARE(form->minimumSize(), form->maximumSize());  // fixed size
    }

    // Rectangles are x, y, width and height as geometry() gives them, counted from the corner of
    // the control's parent. Rows such as New (15, 0) or Wall (32, 16) are therefore not window
    // coordinates.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("hint");
        // 608 by 456 is 16 columns by 12 rows of 38 pixel cells. The pixel positions in
        // painting_data depend on this size.
        QTest::newRow("Bkg") << "Bkg" << QRect(24, 48, 608, 456) << "";
        QTest::newRow("Filename") << "Filename" << QRect(632, 488, 129, 13) << "";
        QTest::newRow("Level") << "Level" << QRect(640, 514, 113, 13) << "";
        QTest::newRow("Copyright") << "Copyright" << QRect(640, 6, 113, 35) << "";
        // Play is 36 high and Stop 32, so they start at 408 and 410 to share the middle line y =
        // 426.
        QTest::newRow("Play") << "Play" << QRect(656, 408, 36, 36) << "Tester ce niveau";
        QTest::newRow("Stop") << "Stop" << QRect(704, 410, 32, 32) << "Arrêter le test";
        QTest::newRow("ToolBar1") << "ToolBar1" << QRect(24, 0, 205, 40) << "";
        QTest::newRow("New") << "New" << QRect(15, 0, 40, 40) << "Nouvel ensemble de niveaux (Ctrl+N)";
        QTest::newRow("Open") << "Open" << QRect(63, 0, 40, 40) << "Ouvrir (Ctrl+O)";
        QTest::newRow("Save") << "Save" << QRect(103, 0, 40, 40) << "Enregistrer (Ctrl+S)";
        QTest::newRow("SaveAs") << "SaveAs" << QRect(143, 0, 40, 40) << "Enregistrer sous (Ctrl+Shift+S)";
        QTest::newRow("Panel") << "Panel" << QRect(656, 48, 81, 313) << "";
        // The five tiles follow each other every 48 pixels: 16, 64, 112, 160, 208. Each has a
        // radio button with the same hint.
        QTest::newRow("Wall") << "Wall" << QRect(32, 16, 38, 38) << "Mur (touche W)";
        QTest::newRow("Calbra") << "Calbra" << QRect(32, 64, 38, 38) << "Flamme (touche F)";
        QTest::newRow("Ball") << "Ball" << QRect(32, 112, 38, 38) << "Boule (touche B)";
        QTest::newRow("Cube") << "Cube" << QRect(32, 160, 38, 38) << "Caisse (touche C)";
        QTest::newRow("Void") << "Void" << QRect(32, 208, 38, 38) << "Sol vide (touche V)";
        // A radio button is 17 high and its picture 38, so it starts 11 lower to be centred on it:
        // 27 + 8 and 16 + 19 both give 35. The other four pairs keep the same offset.
        QTest::newRow("WallRB") << "WallRB" << QRect(8, 27, 17, 17) << "Mur (touche W)";
        QTest::newRow("CalbraRB") << "CalbraRB" << QRect(8, 75, 17, 17) << "Flamme (touche F)";
        QTest::newRow("BallRB") << "BallRB" << QRect(8, 123, 17, 17) << "Boule (touche B)";
        QTest::newRow("CubeRB") << "CubeRB" << QRect(8, 171, 17, 17) << "Caisse (touche C)";
        QTest::newRow("VoidRB") << "VoidRB" << QRect(8, 219, 17, 17) << "Sol vide (touche V)";
        QTest::newRow("Separator") << "Separator" << QRect(0, 256, 81, 9) << "";
        QTest::newRow("Erase") << "Erase" << QRect(20, 264, 41, 41) << "Effacer ce niveau";
        QTest::newRow("ScrollBar") << "ScrollBar" << QRect(24, 512, 609, 17) << "";
        QTest::newRow("ToolBar2") << "ToolBar2" << QRect(368, 0, 110, 40) << "";
        QTest::newRow("Add") << "Add" << QRect(8, 0, 40, 40) << "Ajouter un niveau";
        QTest::newRow("Suppr") << "Suppr" << QRect(48, 0, 40, 40) << "Supprimer ce niveau";
        QTest::newRow("GamePanel") << "GamePanel" << QRect(668, 48, 57, 57) << "";
        QTest::newRow("Control") << "Control" << QRect(11, 11, 38, 38) << "";
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, hint);
        // The search goes through all descendants by object name, so controls inside a tool bar or
        // a panel are found as well. Renaming an object breaks its row.
        auto* control = form->findChild<QWidget*>(name);
        // findChild returns null for an unknown name, and QVERIFY leaves the function here, before
        // the pointer is used.
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->toolTip(), hint);
    }

    // The controls added to the window (undo, level management, check and
    // solver) lie inside it and overlap none of the original ones.
    void addedControlsLeaveTheWindowAsItWas_data()
    {
        // Only the hint is fixed for these controls. Their place is not tabulated, so they may be
        // moved as long as the conditions in the test still hold.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Undo") << "Undo" << "Annuler la dernière modification (Ctrl+Z)";
        QTest::newRow("Redo") << "Redo" << "Rétablir la modification annulée (Ctrl+Y ou Ctrl+Shift+Z)";
        QTest::newRow("Duplicate") << "Duplicate" << "Dupliquer ce niveau (Ctrl+D)";
        QTest::newRow("MoveEarlier") << "MoveEarlier" << "Avancer ce niveau d'une place";
        QTest::newRow("MoveLater") << "MoveLater" << "Reculer ce niveau d'une place";
        QTest::newRow("GoTo") << "GoTo" << "Aller au niveau… (Ctrl+G)";
        QTest::newRow("Check") << "Check" << "Vérifier tous les niveaux : pièces et solutions";
        QTest::newRow("Solve") << "Solve" << "Résoudre : chercher la solution la plus courte de ce niveau";
        QTest::newRow("SolveResult") << "SolveResult" << "";
        QTest::newRow("SolveFigures") << "SolveFigures"
                                      << "Impasses : positions que l'on peut atteindre depuis le départ et d'où le "
                                         "niveau ne peut plus être résolu. Difficulté : le chiffre du solveur, "
                                         "croissant avec la difficulté.";
        QTest::newRow("More") << "More" << "Autres commandes";
        QTest::newRow("Play3D") << "Play3D" << "Jouer ce niveau dans le jeu en 3D (F5)";
        QTest::newRow("Generate") << "Generate" << "Générer un niveau d'une difficulté choisie (Ctrl+R)";
    }

    void addedControlsLeaveTheWindowAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        auto* control = form->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->toolTip(), hint);
        // Mapped to the window, because geometry() alone would count from the control's parent and
        // could not be compared with the rectangles below.
        const QRect place(control->mapTo(form.get(), QPoint(0, 0)), control->size());
        QVERIFY(form->rect().contains(place));
        // These are the outer controls, whose geometry() is used directly as window coordinates. A
        // nested one such as New must not be added to the list without mapping it first; its
        // container already stands for it. Stop and GamePanel count even while they are hidden.
        for (const char* original : {"Bkg", "Filename", "Level", "Copyright", "Play", "Stop", "ToolBar1", "Panel",
                                     "ScrollBar", "ToolBar2", "GamePanel"}) {
            const QRect other = form->findChild<QWidget*>(QLatin1String(original))->geometry();
            // Rectangles that only touch at an edge do not intersect. The name is passed as the
            // message so that a failure tells which control is covered.
            QVERIFY2(!place.intersects(other), original);
        }
    }

    void palettePicturesSelectTheirTile_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<char>("code");
        QTest::newRow("flame") << "Calbra" << "CalbraRB" << niv::Flame;
        QTest::newRow("ball") << "Ball" << "BallRB" << niv::Ball;
        QTest::newRow("crate") << "Cube" << "CubeRB" << niv::Crate;
        QTest::newRow("floor") << "Void" << "VoidRB" << niv::Empty;
        QTest::newRow("wall") << "Wall" << "WallRB" << niv::Wall;
    }

    void palettePicturesSelectTheirTile()
    {
        QFETCH(QString, picture);
        QFETCH(QString, radio);
        QFETCH(char, code);
        // A new window starts with WallRB checked, so the wall row first chooses another tile.
        // Otherwise the radio button would be checked whether or not the click worked.
        if (code == niv::Wall) form->VoidRB->setChecked(true);
        auto* tile = form->findChild<TPicture*>(picture);
        // QImage's comparison also looks at the pixel format, so the expected tile is converted to
        // the format of the canvas before the two are compared.
        QCOMPARE(tile->Canvas(), TilePicture(code).convertToFormat(tile->Canvas().format()));
        Click(tile);
        QVERIFY(form->findChild<QRadioButton*>(radio)->isChecked());
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(3, 4));
        // A board is stored row after row, so a cell's index is column + 16 * row: here 3 + 16 * 4
        // = 67.
        QCOMPARE(form->Set.Levels[0][3 + 16 * 4], code);
    }

    // Steps: "<tile> c r" clicks the palette picture then the cell with the
    // left button; "erase c r" clicks it with the right one; "drag <tile> x y
    // x y ..." presses the left button at the first pixel, moves through the
    // others (outside the picture too) and releases there; "rdrag x y ..."
    // does the same with the right button; "shiftdrag" and "ctrlshiftdrag"
    // hold those keys from the press.
    void painting_data()
    {
        // Drag positions are pixels of the board picture, 38 to a cell, and positions outside
        // count as the nearest edge cell: 130 is in cell 3, -40 becomes 0 and 700 becomes column
        // 15. The expected board is written as 12 rows of 16 codes, with a dot for empty floor and
        // a slash between rows.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // A board keeps one ball: painting it at (5, 5) turns its former cell (2, 3) back into
        // floor. The crate follows the same rule in the next row.
        QTest::newRow("second ball moves the ball")
            << QStringList{"B 2 3", "B 5 5"}
            << ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . B . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        QTest::newRow("second crate moves the crate")
            << QStringList{"C 0 0", "C 15 11"}
            << ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . C ";
        // The ball replaces the crate at (4, 4), and the next crate goes to (7, 7). Moving the
        // ball to (9, 1) then leaves floor at (4, 4) and does not touch the new crate.
        QTest::newRow("ball over crate forgets the crate")
            << QStringList{"C 4 4", "B 4 4", "C 7 7", "B 9 1"}
            << ". . . . . . . . . . . . . . . . /. . . . . . . . . B . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . C . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // If the window still took (4, 4) for the ball's place after the crate covered it, the
        // third step would clear that cell and the crate with it.
        QTest::newRow("crate over ball forgets the ball")
            << QStringList{"B 4 4", "C 4 4", "B 7 7"}
            << ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . C . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . B . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // The same rule for a tile that may occur many times: the flame at (1, 1) must survive
        // when the ball is next painted at (2, 2).
        QTest::newRow("a flame over the ball forgets it")
            << QStringList{"B 1 1", "F 1 1", "B 2 2"}
            << ". . . . . . . . . . . . . . . . /. F . . . . . . . . . . . . . . /. . B . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // Between two sampled positions every cell of the line is painted.
        QTest::newRow("drag beyond the edges paints the edge cells")
            << QStringList{"drag W 130 130 -40 -40 700 -90 900 600 -5 470 300 1000"}
            << "W W W W W W W W W W W W W W W W /. W . . . . . . . . . . . . . W /. . W . . . . . . . . . . . . W /"
               ". . . W . . . . . . . . . . . W /. . . . . . . . . . . . . . . W /. . . . . . . . . . . . . . . W /"
               ". . . . . . . . . . . . . . . W /. . . . . . . . . . . . . . . W /. . . . . . . . . . . . . . . W /"
               ". . . . . . . . . . . . . . . W /. . . . . . . . . . . . . . . W /W W W W W W W W W W W W W W W W ";
        // The two positions are cells (0, 0) and (15, 6). The line has one cell in each of the 16
        // columns, at the row nearest to column * 6 / 15: column 4 gives 1.6, so row 2, and column
        // 9 gives 3.6, so row 4.
        QTest::newRow("a fast drag leaves no gap, also along a slope")
            << QStringList{"drag F 19 19 589 247"}
            << "F F . . . . . . . . . . . . . . /. . F F . . . . . . . . . . . . /. . . . F F F . . . . . . . . . /"
               ". . . . . . . F F . . . . . . . /. . . . . . . . . F F F . . . . /. . . . . . . . . . . . F F . . /"
               ". . . . . . . . . . . . . . F F /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // The pixels are cells (1, 1), (2, 2) and (5, 4). While the pointer is at (2, 2) the
        // rectangle includes that cell, yet it ends as floor: each move replaces the previous
        // rectangle instead of adding to it.
        QTest::newRow("shift draws a hollow rectangle of the chosen tile")
            << QStringList{"shiftdrag W 57 57 100 100 209 171"}
            << ". . . . . . . . . . . . . . . . /. W W W W W . . . . . . . . . . /. W . . . W . . . . . . . . . . /"
               ". W . . . W . . . . . . . . . . /. W W W W W . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // The press at cell (5, 4) stays one corner throughout. The pointer goes out to (10, 10)
        // and back to (1, 1), and nothing of the larger rectangle may remain beyond column 5 or
        // row 4.
        QTest::newRow("ctrl and shift fill the rectangle; it follows the pointer back")
            << QStringList{"ctrlshiftdrag F 209 171 400 400 57 57"}
            << ". . . . . . . . . . . . . . . . /. F F F F F . . . . . . . . . . /. F F F F F . . . . . . . . . . /"
               ". F F F F F . . . . . . . . . . /. F F F F F . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // The ball at (1, 2) lies on the left side of the rectangle and becomes wall. Painting the
        // ball at (9, 9) must then leave that wall whole, not clear the ball's old cell.
        QTest::newRow("a rectangle over the ball forgets it")
            << QStringList{"B 1 2", "shiftdrag W 57 57 209 171", "B 9 9"}
            << ". . . . . . . . . . . . . . . . /. W W W W W . . . . . . . . . . /. W . . . W . . . . . . . . . . /"
               ". W . . . W . . . . . . . . . . /. W W W W W . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . B . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // Here the ball at (3, 3) is inside the hollow rectangle and is not painted over. The
        // window must still know its place, since the last step has to clear (3, 3) when the ball
        // moves to (9, 9).
        QTest::newRow("a rectangle around the ball keeps it")
            << QStringList{"B 3 3", "shiftdrag W 57 57 209 171", "B 9 9"}
            << ". . . . . . . . . . . . . . . . /. W W W W W . . . . . . . . . . /. W . . . W . . . . . . . . . . /"
               ". W . . . W . . . . . . . . . . /. W W W W W . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . B . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // Positions about 40 pixels apart fall into neighbouring cells: x = 5, 45, 83 and 121 are
        // columns 0 to 3, and y = 200 is row 5.
        QTest::newRow("dragging the flame paints every cell it passes")
            << QStringList{"drag F 5 200 45 200 83 200 121 200"}
            << ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /F F F F . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        // The right drag visits cells (1, 0), then (0, 0) for the position outside, then (0, 1)
        // where the ball is. Walls remain only at columns 2 and 3 of the top row, so erasing takes
        // the ball like any other tile.
        QTest::newRow("right button erases, also beyond the edge")
            << QStringList{"drag W 5 5 45 5 83 5 121 5", "B 0 1", "rdrag 45 5 -30 -30 20 60"}
            << ". . W W . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
        QTest::newRow("the middle button paints nothing")
            << QStringList{"middle 3 3"}
            << ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /"
               ". . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . /. . . . . . . . . . . . . . . . ";
    }

    void painting()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        // The letters of the steps stand for the palette pictures, so a tile is chosen by clicking
        // its picture, as with the mouse, and not by setting the radio button.
        const QHash<QString, TPicture*> tiles{{"W", form->Wall}, {"F", form->Calbra}, {"B", form->Ball},
                                              {"C", form->Cube}, {"V", form->Void}};
        for (const QString& step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            // Matches all four kinds of drag, since each of their names ends in this word. The
            // prefixes are then read one at a time.
            if (words[0].endsWith(QLatin1String("drag"))) {
                const bool right = words[0] == QLatin1String("rdrag");
                const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
                Qt::KeyboardModifiers held;
                if (words[0].contains(QLatin1String("shift"))) held |= Qt::ShiftModifier;
                if (words[0].contains(QLatin1String("ctrl"))) held |= Qt::ControlModifier;
                // Erasing needs no tile, so an rdrag step has no tile word and its positions start
                // at word 1 instead of word 2.
                if (!right) Click(tiles.value(words[1]));
                QList<QPoint> points;
                // Takes the words in pairs and ignores a last x without its y. A drag step needs
                // at least one full pair, because first() and last() below may not be called on an
                // empty list.
                for (int i = right ? 1 : 2; i + 1 < words.size(); i += 2) {
                    points.append(QPoint(words[i].toInt(), words[i + 1].toInt()));
                }
                // mouseMove takes no keys, so Shift and Ctrl are passed with the press and the
                // release only. The kind of shape has to be settled at the press.
                QTest::mousePress(form->Bkg, button, held, points.first());
                // The last position is also sent as a move, so the pointer has already arrived
                // there when the button is released.
                for (const QPoint& p : points.mid(1)) QTest::mouseMove(form->Bkg, p);
                QTest::mouseRelease(form->Bkg, button, held, points.last());
            } else {
                const QPoint at = CellCentre(words[1].toInt(), words[2].toInt());
                if (words[0] == QLatin1String("erase")) {
                    QTest::mouseClick(form->Bkg, Qt::RightButton, {}, at);
                } else if (words[0] == QLatin1String("middle")) {
                    QTest::mouseClick(form->Bkg, Qt::MiddleButton, {}, at);
                } else {
                    Click(tiles.value(words[0]));
                    QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, at);
                }
            }
        }
        // The slashes only make the tables readable and are taken out before the codes are turned
        // into a board.
        const TBoard want = BoardFrom(QString(expected).remove(QLatin1Char('/')));
        // First the stored level, then the picture drawn from it: a stroke may change one
        // correctly and leave the other behind.
        QCOMPARE(Bytes(form->Set.Levels[0]), Bytes(want));
        QCOMPARE(PictureMismatch(*form, want), QString());
        // Only the first step is looked at. A row that starts with a middle click is expected to
        // leave the set unmodified, so no painting step may follow it in the same row.
        QCOMPARE(form->Set.Modified, !steps.first().startsWith(QLatin1String("middle")));
    }

    void movesAfterReleasePaintNothing()
    {
        QTest::mousePress(form->Bkg, Qt::LeftButton, {}, CellCentre(1, 1));
        QTest::mouseRelease(form->Bkg, Qt::LeftButton, {}, CellCentre(1, 1));
        // The signal is emitted by hand instead of sending a mouse event, so the move reaches the
        // window's handler in any case. The handler itself has to know that the stroke ended with
        // the release.
        emit form->Bkg->MouseMove(CellCentre(6, 6).x(), CellCentre(6, 6).y());
        QCOMPARE(form->Set.Levels[0][1 + 16], niv::Wall);
        QCOMPARE(form->Set.Levels[0][6 + 16 * 6], niv::Empty);
    }

    // Level k of a three-level set holds a wall at cell k; an action on level
    // `current`, answered with `answer`, gives the levels `markers`.
    void levelCommands_data()
    {
        // In markers, "_" is a level without its wall, as a new or cleared one is. The label gives
        // the shown level and the last index, both from 0.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("markers");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("modified");
        // The new level goes right after the shown one and becomes the shown one: from level 0 of
        // three, the label turns to 1 / 3. Adding alone does not mark the set as modified, unlike
        // deleting or clearing.
        QTest::newRow("add after the first") << 3 << 0 << "add" << true << "0 _ 1 2" << "Niveau 1 / 3" << false;
        QTest::newRow("add after the last") << 3 << 2 << "add" << true << "0 1 2 _" << "Niveau 3 / 3" << false;
        // The level that followed takes the place of the deleted one, so the index shown stays 1.
        QTest::newRow("delete a middle level") << 3 << 1 << "delete" << true << "0 2" << "Niveau 1 / 1" << true;
        QTest::newRow("delete the first level") << 3 << 0 << "delete" << true << "1 2" << "Niveau 0 / 1" << true;
        // Nothing follows the last level, so the index shown drops from 2 to 1, the new last
        // level.
        QTest::newRow("delete the last level") << 3 << 2 << "delete" << true << "0 1" << "Niveau 1 / 1" << true;
        // A set never becomes empty: deleting its only level leaves one blank level, and this
        // still counts as a change.
        QTest::newRow("delete the only level") << 1 << 0 << "delete" << true << "_" << "Niveau 0 / 0" << true;
        QTest::newRow("delete answered Non") << 3 << 1 << "delete" << false << "0 1 2" << "Niveau 1 / 2" << false;
        QTest::newRow("clear a level") << 3 << 1 << "erase" << true << "0 _ 2" << "Niveau 1 / 2" << true;
        QTest::newRow("clear answered Non") << 3 << 1 << "erase" << false << "0 1 2" << "Niveau 1 / 2" << false;
    }

    void levelCommands()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, action);
        QFETCH(bool, yes);
        QFETCH(QString, markers);
        QFETCH(QString, label);
        QFETCH(bool, modified);
        OpenMarkedSet(count);
        form->ScrollBar->setValue(current);  // as the author moves the scroll bar
        // The answer must be in place before the click, because the question is asked while the
        // click is being handled. Adding asks nothing and leaves the answer unused.
        prompts->answers = {yes ? TPrompts::Answer::Yes : TPrompts::Answer::No};
        if (action == QLatin1String("add")) QTest::mouseClick(form->Add, Qt::LeftButton);
        else if (action == QLatin1String("delete")) QTest::mouseClick(form->Suppr, Qt::LeftButton);
        else QTest::mouseClick(form->Erase, Qt::LeftButton);

        QCOMPARE(Markers(), markers);
        QCOMPARE(form->Level->text(), label);
        // The bar runs over level indexes, so its maximum has to follow each insertion and
        // deletion.
        QCOMPARE(form->ScrollBar->maximum(), form->Set.Count() - 1);
        QCOMPARE(form->Set.Modified, modified);
        QCOMPARE(PictureMismatch(*form, form->Set.Levels[size_t(form->ScrollBar->value())]), QString());
        const QString question = action == QLatin1String("delete")
                                     ? QStringLiteral("Êtes-vous sûr de vouloir supprimer ce niveau ?")
                                     : QStringLiteral("Êtes-vous sûr de vouloir effacer ce niveau ?");
        // Exactly one question is expected for deleting and clearing, also when the answer is No,
        // and none at all for adding.
        QCOMPARE(prompts->Texts(QStringLiteral("confirm")),
                 action == QLatin1String("add") ? QStringList() : QStringList{question});
    }

    void scrollBarShowsEachLevel()
    {
        OpenMarkedSet(3);
        // Jumps both ways and ends on level 1, so that the painting below can tell the shown level
        // from the first one.
        for (int n : {2, 0, 1}) {
            form->ScrollBar->setValue(n);
            QCOMPARE(form->Level->text(), QStringLiteral("Niveau %1 / 2").arg(n));
            QCOMPARE(PictureMismatch(*form, form->Set.Levels[size_t(n)]), QString());
        }
        // Cell (10, 10) has index 170, well away from the markers at cells 0 to 2, so it is floor
        // in every level before this click.
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(10, 10));
        QCOMPARE(form->Set.Levels[1][10 + 16 * 10], niv::Wall);  // painting goes to the shown level
        QCOMPARE(form->Set.Levels[0][10 + 16 * 10], niv::Empty);
    }

    void checkLevel_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("message");
        // The lines of the message are separated by a carriage return, not by a line feed.
        const QString cr(QChar(13));
        QTest::newRow("nothing") << "" << "Problème au niveau 1 :" + cr + "Il manque la boule." + cr +
                                              "Vous avez oublié de mettre la caisse." + cr + "Il n'y a pas de flamme.";
        // The sentences about the ball and the crate each bring their own carriage return, the one
        // about the flame does not. A message without the flame sentence therefore ends in a
        // return.
        QTest::newRow("no ball") << "CF" << "Problème au niveau 1 :" + cr + "Il manque la boule." + cr;
        QTest::newRow("no crate") << "BF" << "Problème au niveau 1 :" + cr + "Vous avez oublié de mettre la caisse." + cr;
        QTest::newRow("no flame") << "BC" << "Problème au niveau 1 :" + cr + "Il n'y a pas de flamme.";
        // A second ball is no complaint of its own; only the missing crate is reported. The last
        // row confirms it: two of each piece still pass, as at least one of each is all that is
        // asked.
        QTest::newRow("two balls, no crate") << "BBF" << "Problème au niveau 1 :" + cr +
                                                            "Vous avez oublié de mettre la caisse." + cr;
        QTest::newRow("fit for play") << "BCF" << "";
        QTest::newRow("two of each") << "BBCCFF" << "";
    }

    void checkLevel()
    {
        QFETCH(QString, codes);
        QFETCH(QString, message);
        // 192 cells are the 16 * 12 of one board, all of them empty floor.
        std::vector<TBoard> levels(2, BoardFrom(QString(192, QLatin1Char('V'))));
        // Level 0 gets a flame and nothing else. If CheckLevel(1) counted the pieces of level 0,
        // the rows without a flame in level 1 would lose that complaint.
        levels[0][0] = niv::Flame;
        // Spreads the pieces seven cells apart from cell 20: six letters fill 20, 27, 34, 41, 48
        // and 55. Up to 25 letters stay within the 192 cells.
        for (int i = 0; i < codes.size(); ++i) levels[1][size_t(20 + 7 * i)] = codes[i].toLatin1();
        // The levels come from a file because the mouse could not make them: painting a second
        // ball or crate moves the first one.
        const QString path = folder.filePath(QStringLiteral("check.niv"));
        QVERIFY(WriteFile(path, Bytes(levels)));
        QVERIFY(form->OpenFile(path));
        // The argument counts from 0, and the messages name the level by the same number: "niveau
        // 1" is the second level of the file.
        QCOMPARE(form->CheckLevel(1), message.isEmpty());
        QCOMPARE(prompts->Texts(QStringLiteral("error")), message.isEmpty() ? QStringList() : QStringList{message});
    }
};

// The locale chooses the editor's language: French (as written) for French
// and for the C locale, English for any other language.
void EditingTest::languageFollowsTheLocale_data()
{
    // The column english is both the result expected from InstallTranslations and the choice of
    // the texts compared. German is there to show that a language without texts of its own gets
    // the English ones.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("english");
    QTest::newRow("C") << "C" << false;
    QTest::newRow("French of France") << "fr_FR" << false;
    QTest::newRow("French of Canada") << "fr_CA" << false;
    QTest::newRow("English") << "en_GB" << true;
    QTest::newRow("German") << "de_DE" << true;
}

void EditingTest::languageFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, english);
    // The other tests see the texts as written, whatever happens here.
    struct Restore {
        // A destructor also runs when a failed QCOMPARE returns early, so the translations are
        // removed on every way out.
        ~Restore() { RemoveTranslations(); }
    } restore;
    // Comes before the window is built, because the title and hints compared below are those it
    // has from the start.
    QCOMPARE(InstallTranslations(QLocale(locale)), english);
    // Declared outside the block, so that the prompts outlive the window using them. The window is
    // destroyed at the end of the block, before the translations are removed.
    std::unique_ptr<TScriptedPrompts> answers(new TScriptedPrompts);
    {
        TMainForm window(answers.get());
        // A new window holds one empty level, so this check reports all three missing pieces at
        // once and brings every sentence of the message into the comparison.
        window.CheckLevel(0);
        // Without unsaved changes there would be no question to compare. FormCloseQuery is then
        // called directly, and both texts are read from the recorded prompts.
        window.Set.Modified = true;
        window.FormCloseQuery();
        const QChar cr(13);
        if (english) {
            QCOMPARE(window.windowTitle(), "CALBRA - Level editor | " + QString::fromUtf8(CALBRA_HOME_PAGE) + "[*]");
            // The shortcut as Qt names it in that language (Strg+O in German).
            QVERIFY2(window.Open->toolTip().startsWith(QStringLiteral("Open (")), qPrintable(window.Open->toolTip()));
            QCOMPARE(window.Wall->toolTip(), QStringLiteral("Wall (key W)"));
            QCOMPARE(window.Level->text(), QStringLiteral("Level 0 / 0"));
            QCOMPARE(answers->Texts(QStringLiteral("error")),
                     QStringList{"Problem in level 0:" + QString(cr) + "The ball is missing." + cr +
                                 "You forgot to put the crate." + cr + "There is no flame."});
            QCOMPARE(answers->Texts(QStringLiteral("confirm")), QStringList{"Save the last changes to the new level set?"});
        } else {
            QCOMPARE(window.windowTitle(),
                     "CALBRA - Éditeur de niveaux | " + QString::fromUtf8(CALBRA_HOME_PAGE) + "[*]");
            QCOMPARE(window.Open->toolTip(), QStringLiteral("Ouvrir (Ctrl+O)"));
            QCOMPARE(window.Wall->toolTip(), QStringLiteral("Mur (touche W)"));
            QCOMPARE(window.Level->text(), QStringLiteral("Niveau 0 / 0"));
            QCOMPARE(answers->Texts(QStringLiteral("error")),
                     QStringList{"Problème au niveau 0 :" + QString(cr) + "Il manque la boule." + cr +
                                 "Vous avez oublié de mettre la caisse." + cr + "Il n'y a pas de flamme."});
            QCOMPARE(answers->Texts(QStringLiteral("confirm")),
                     QStringList{"Enregistrer les dernières modifications du nouvel ensemble de niveaux ?"});
        }
        // Takes back the flag that was set only to provoke the question, so the window is
        // destroyed with no changes pending.
        window.Set.Modified = false;
    }
}

// Supplies main with the QApplication that widgets need. The .moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(EditingTest)
#include "EditingTest.moc"
