// SPDX-License-Identifier: GPL-3.0-or-later
// Level-set files: open, save, save as, new and the unsaved-changes question,
// checked by the bytes that land on disk and the boxes the author sees.
#include "EditorFixture.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A level fit for play whose first cell tells it apart.
TBoard Playable(char first = 'W')
{
    TBoard board = BlankBoard();
    // Tests pass digits here to number their levels, and rely on saving to keep that byte as it
    // is.
    board[0] = first;
    // Ball, crate and flame are the three things the check before saving asks for. Cells 20, 40
    // and 60 are (4, 1), (8, 2) and (12, 3), away from the marker in cell 0.
    board[20] = niv::Ball;
    board[40] = niv::Crate;
    board[60] = niv::Flame;
    return board;
}

// The question names the set's file, or says the set is new.
const QString NewSetQuestion = QStringLiteral("Enregistrer les dernières modifications du nouvel ensemble de niveaux ?");
const QString MineQuestion = QStringLiteral("Enregistrer les dernières modifications de mine.niv ?");
// The number in brackets is the length of the refused name, so this text fits the 33-character row
// and no other length.
const QString TooLong =
    QStringLiteral("Le nom du fichier est trop long : 32 caractères au plus, extension comprise (ici 33).");

}  // namespace

// The tests act as the author does, mostly with mouse clicks on the window's own buttons and
// board, then look at the disk, the labels and the recorded prompts. Dialogs are answered while
// the click is being handled, so prompts->files and prompts->answers have to be filled before it.
// A slot whose name ends in _data supplies the rows for the slot of the same name without that
// ending.
class FilesTest : public TEditorTest {
    Q_OBJECT

private:

    // The name may contain a subfolder, as in "sets/mine.niv"; the path is merely joined, so the
    // test has to make that subfolder itself.
    QString Path(const QString& name) const { return folder.filePath(name); }

    // A click paints with the checked radio button, so the button comes first. Wall stays checked
    // afterwards, and later clicks on the board go on painting walls until another button is
    // chosen.
    void PaintWall(int column, int row)
    {
        form->WallRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(column, row));
    }

    // Makes the shown level of a new set fit for play with the mouse.
    void PaintPlayable()
    {
        // The three cells differ, so no stroke paints over an earlier one and the level ends up
        // with all the pieces the check wants.
        const struct { QRadioButton* radio; int column, row; } strokes[] = {
            {form->BallRB, 1, 1}, {form->CubeRB, 4, 4}, {form->CalbraRB, 8, 8}};
        for (const auto& s : strokes) {
            s.radio->setChecked(true);
            QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(s.column, s.row));
        }
    }

private slots:
    // QtTest runs init and cleanup around each data row as well as each plain test, so a row
    // starts with a new window, an empty folder and no recorded prompts.
    void init() { StartForm(); }
    void cleanup() { EndForm(); }

    void saveAsWritesEveryLevelAsOneRecord()
    {
        PaintPlayable();
        QTest::mouseClick(form->Add, Qt::LeftButton);
        PaintPlayable();
        // Cell (15, 11) is 15 + 16 * 11 = 191, the last of its level. The wall there makes the two
        // levels differ and puts a known change in the very last byte of the file.
        PaintWall(15, 11);
        const QString path = Path(QStringLiteral("two.niv"));
        prompts->files = {path};
        QTest::mouseClick(form->SaveAs, Qt::LeftButton);
        QCOMPARE(ReadFile(path), Bytes(form->Set.Levels));
        QCOMPARE(ReadFile(path).size(), 384);
        QVERIFY(!form->Set.Modified);
        QCOMPARE(form->Filename->text(), QStringLiteral("two.niv"));
        // Saving under a name makes it the starting point of both dialogs, not just of the one
        // that was used.
        QCOMPARE(form->SaveDialogFileName, path);
        QCOMPARE(form->OpenDialogFileName, path);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"two.niv"});  // no temporary left
        // Level 1 begins at byte 192 and cell (1, 1) is 1 + 16 * 1 = 17 bytes further. Finding the
        // ball there also shows that Add had moved the window to the new level before the second
        // painting.
        QCOMPARE(ReadFile(path).mid(192 + 17, 1), QByteArray("B"));  // the ball painted at (1, 1)

        // Save then writes to the same file without a dialog.
        PaintWall(0, 11);
        QTest::mouseClick(form->Save, Qt::LeftButton);
        QCOMPARE(ReadFile(path), Bytes(form->Set.Levels));
        // The count covers both saves, so 1 means that the second went without a dialog.
        QCOMPARE(prompts->Texts(QStringLiteral("save")).size(), 1);
    }

    void fileNameLength_data()
    {
        QTest::addColumn<int>("length");  // of the whole file name with ".niv"
        QTest::addColumn<bool>("accepted");
        // The two rows on either side of the limit fix it at 32 inclusive; the 5-character row is
        // the shortest name that still has a letter before ".niv".
        QTest::newRow("32 characters") << 32 << true;
        QTest::newRow("33 characters") << 33 << false;
        QTest::newRow("5 characters") << 5 << true;
    }

    void fileNameLength()
    {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        PaintPlayable();
        // The extension takes 4 of the characters: a length of 33 gives 29 times "n" and ".niv".
        const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".niv");
        const QString shorter = Path(QStringLiteral("short.niv"));
        // A refused name brings the dialog back; the second answer is then used.
        prompts->files = {Path(name), shorter};
        QTest::mouseClick(form->SaveAs, Qt::LeftButton);
        QCOMPARE(QFile::exists(Path(name)), accepted);
        // When the first name is accepted the second answer stays in the list, so short.niv must
        // not appear.
        QCOMPARE(QFile::exists(shorter), !accepted);
        QCOMPARE(prompts->Texts(QStringLiteral("error")), accepted ? QStringList() : QStringList{TooLong});
        QCOMPARE(prompts->Texts(QStringLiteral("save")).size(), accepted ? 1 : 2);
        QCOMPARE(form->Filename->text(), accepted ? name : QStringLiteral("short.niv"));
    }

    void tooLongThenCancelledWritesNothing()
    {
        PaintPlayable();
        // The first name has 44 characters and is refused; the empty string then cancels the
        // dialog that comes back.
        prompts->files = {Path(QString(40, QLatin1Char('x')) + QStringLiteral(".niv")), QString()};
        QTest::mouseClick(form->SaveAs, Qt::LeftButton);
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
        // Giving up must leave the set as unsaved as before, or the author could close the window
        // and lose the painting without a question.
        QVERIFY(form->Set.Modified);
        QCOMPARE(form->Filename->text(), QString());
    }

    // After a refused name the dialog opens again in the folder the author
    // had chosen, with that name to shorten.
    void tooLongNameReopensWhereTheAuthorWas()
    {
        PaintPlayable();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("elsewhere")));
        // The name has to be too long by itself, as the limit is on the file name and not on the
        // whole path.
        const QString longName = QString(40, QLatin1Char('x')) + QStringLiteral(".niv");
        prompts->files = {Path(QStringLiteral("elsewhere/") + longName), Path(QStringLiteral("elsewhere/ok.niv"))};
        QTest::mouseClick(form->SaveAs, Qt::LeftButton);
        // For file dialogs the recorded text is the starting folder, so the second entry tells
        // where the dialog came back.
        const QStringList folders = prompts->Texts(QStringLiteral("save"));
        QCOMPARE(folders.size(), 2);
        QCOMPARE(folders[1], Path(QStringLiteral("elsewhere")));
        QVERIFY(QFile::exists(Path(QStringLiteral("elsewhere/ok.niv"))));
    }

    // A file too large to be a level set is refused before anything is read
    // (a sparse file takes no room on disk); the set stays as it was.
    void hugeFileIsRefused_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("opens");
        // The cast on the first factor makes the whole product 64-bit; in plain int it would
        // overflow. The type must also match the column's, because QtTest does not convert row
        // values.
        QTest::newRow("64 GB") << qint64(64) * 1024 * 1024 * 1024 << false;
        // The message checked below gives the limit as 19200000 bytes, which is 100000 records of
        // 192 bytes.
        QTest::newRow("one byte over the limit") << TLevelSet::MaxFileSize + 1 << false;
        QTest::newRow("at the limit") << TLevelSet::MaxFileSize << true;
    }

    void hugeFileIsRefused()
    {
        QFETCH(qint64, size);
        QFETCH(bool, opens);
        const QString first = Path(QStringLiteral("first.niv"));
        QVERIFY(WriteFile(first, Bytes(std::vector<TBoard>{Playable('1'), Playable('2')})));
        QVERIFY(form->OpenFile(first));
        // The second level is brought up so that the label can show afterwards whether the refusal
        // left the view alone; a reset would read "Niveau 0".
        form->ScrollBar->setValue(1);
        const QString huge = Path(QStringLiteral("huge.niv"));
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize sets the length without writing any data, and the added bytes read as zeros.
        QVERIFY(file.resize(size));
        file.close();
        prompts->files = {huge};
        QTest::mouseClick(form->Open, Qt::LeftButton);
        if (opens) {
            // Only errors are compared: the zero bytes are not tile codes, and the window reports
            // such codes in a warning, not an error.
            QCOMPARE(prompts->Texts(QStringLiteral("error")), QStringList());
            QCOMPARE(form->Set.Count(), int(size / 192));
            return;
        }
        // The box starts with the path in the system's own notation, then character 13 as the line
        // break, then the reason.
        QCOMPARE(prompts->Texts(QStringLiteral("error")),
                 QStringList{QDir::toNativeSeparators(huge) + QChar(13) +
                             QStringLiteral("Ce fichier est trop grand pour un ensemble de niveaux (%1 octets ; au plus "
                                            "19200000).")
                                 .arg(size)});
        QCOMPARE(form->Set.Count(), 2);
        QCOMPARE(form->Level->text(), QStringLiteral("Niveau 1 / 1"));
        QCOMPARE(form->Filename->text(), QStringLiteral("first.niv"));
        // Still usable: a change saves to the first file.
        form->WallRB->setChecked(true);
        QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(9, 9));
        QTest::mouseClick(form->Save, Qt::LeftButton);
        // The comparison is with the set in memory, which now holds the new wall, so it fails if
        // the save went elsewhere or did not happen.
        QCOMPARE(ReadFile(first), Bytes(form->Set.Levels));
    }

    // The safe save needs a temporary file beside the target: in a folder
    // that cannot be written the message names the folder.
    void unwritableFolderIsNamed()
    {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("locked")));
        const QString locked = Path(QStringLiteral("locked"));
        const QString target = Path(QStringLiteral("locked/set.niv"));
        QVERIFY(WriteFile(target, Bytes(Playable('1'))));
        QVERIFY(form->OpenFile(target));
        // Read and execute rights remain, so the folder can still be entered and the file in it
        // read; what is taken away is making new files.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // For root the folder stays writable whatever its permissions say, and then the save would
        // succeed and there would be no message to check.
        const bool writable = QFileInfo(locked).isWritable();
        if (!writable) {
            // No radio button is chosen because the kind of tile does not matter; the stroke is
            // there to modify the set.
            QTest::mouseClick(form->Bkg, Qt::LeftButton, {}, CellCentre(9, 9));
            QTest::mouseClick(form->Save, Qt::LeftButton);
        }
        // The rights come back before any check that could leave the function early, since cleanup
        // has to be able to delete what is inside the folder.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        if (writable) QSKIP("permissions do not stop this user (root)");
        QCOMPARE(prompts->Texts(QStringLiteral("error")),
                 QStringList{QDir::toNativeSeparators(target) + QChar(13) + QStringLiteral("Le dossier ") +
                             QDir::toNativeSeparators(locked) +
                             QStringLiteral(" n'est pas accessible en écriture : le fichier ne peut pas y être "
                                            "enregistré.") +
                             QChar(13) +
                             QStringLiteral("Utilisez « Enregistrer sous » pour choisir un autre dossier ou un autre "
                                            "nom.")});
        // The old file must be intact although the set in memory has changed and still counts as
        // modified.
        QCOMPARE(ReadFile(target), Bytes(Playable('1')));
        QVERIFY(form->Set.Modified);
    }

    // Files of any size open as their whole records; the next save drops the rest.
    void openWholeRecordsOnly_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("levels");
        // 1000 bytes are 5 records of 192 (960 bytes) and 40 bytes over; 193 bytes are one record
        // and a single byte over.
        QTest::newRow("1000 bytes") << 1000 << 5;
        QTest::newRow("3 whole records") << 576 << 3;
        QTest::newRow("193 bytes") << 193 << 1;
    }

    void openWholeRecordsOnly()
    {
        QFETCH(int, size);
        QFETCH(int, levels);
        QByteArray bytes;
        // Whole records are added until there are enough bytes and the surplus is then cut: for
        // 1000 bytes, 6 records make 1152 and the last loses 152. The first cell numbers the
        // records, so a shifted or swapped one would show.
        for (int k = 0; bytes.size() < size; ++k) bytes += Bytes(Playable(char('0' + k)));
        bytes.truncate(size);
        const QString path = Path(QStringLiteral("odd.niv"));
        QVERIFY(WriteFile(path, bytes));
        prompts->files = {path};
        QTest::mouseClick(form->Open, Qt::LeftButton);
        QCOMPARE(form->Set.Count(), levels);
        QCOMPARE(form->Level->text(), QStringLiteral("Niveau 0 / %1").arg(levels - 1));
        QCOMPARE(form->Filename->text(), QStringLiteral("odd.niv"));
        // Leaving out the incomplete end does not count as a change by the author, so closing now
        // would ask nothing.
        QVERIFY(!form->Set.Modified);
        QCOMPARE(PictureMismatch(*form, form->Set.Levels[0]), QString());
        QTest::mouseClick(form->Save, Qt::LeftButton);
        // The file shrinks to its whole records: the 1000-byte file is 960 bytes long after the
        // save.
        QCOMPARE(ReadFile(path), bytes.left(levels * 192));
        QVERIFY(prompts->Texts(QStringLiteral("error")).isEmpty());
    }

    // A damaged file opens with a warning that says what is wrong and what a
    // save will do; the file itself is left as it was.
    void damagedFilesAreSaidAloud_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("said");  // parts of the warning; empty: no warning
        QByteArray unknown = Bytes(Playable()) + Bytes(Playable());
        // Both cells lie in the second record, hence "niveaux 1" in the warning. The first of them
        // takes the place of the ball, the second that of an empty floor cell; the zero byte
        // checks that a code does not end the data early.
        unknown[192 + 20] = 'x';
        unknown[192 + 21] = '\0';
        QTest::newRow("sound") << Bytes(std::vector<TBoard>(2, Playable())) << QStringList{};
        QTest::newRow("cut short") << Bytes(std::vector<TBoard>(2, Playable())) + QByteArray(100, 'W')
                                   << QStringList{"Le fichier se termine par 100 octets qui ne forment pas un niveau "
                                                  "complet",
                                                  "Seuls les 2 niveaux complets sont ouverts, et le prochain "
                                                  "enregistrement supprimera ces 100 octets."};
        QTest::newRow("unknown codes") << unknown
                                       << QStringList{"2 case(s) des niveaux 1 portent un code autre que les cinq",
                                                      "Un enregistrement les écrit telles quelles"};
        QByteArray noise(192 * 3 + 7, '\0');
        // A formula stands in for a random generator so that the bytes are the same in each run.
        // They begin 13, 151 and stay within 0 to 250; the size, 583, is three records and 7
        // bytes.
        for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << noise
                                      << QStringList{"Le fichier se termine par 7 octets",
                                                     "ce fichier n'est sans doute pas un ensemble de niveaux."};
    }

    void damagedFilesAreSaidAloud()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, said);
        const QString path = Path(QStringLiteral("damaged.niv"));
        QVERIFY(WriteFile(path, bytes));
        prompts->files = {path};
        QTest::mouseClick(form->Open, Qt::LeftButton);
        QCOMPARE(form->Filename->text(), QStringLiteral("damaged.niv"));
        const QStringList warnings = prompts->Texts(QStringLiteral("warning"));
        // The count is checked before the loop below reads the first warning; with no expected
        // parts the loop does not run, so an empty list is not touched.
        QCOMPARE(warnings.size(), said.isEmpty() ? 0 : 1);
        for (const QString& part : said) QVERIFY2(warnings.first().contains(part), qPrintable(warnings.first()));
        if (!said.isEmpty()) {
            QVERIFY(warnings.first().startsWith(QStringLiteral("Ce fichier semble abîmé : ") + QDir::toNativeSeparators(path)));
            QVERIFY(warnings.first().endsWith(QStringLiteral("Rien n'est modifié sur le disque tant que vous n'enregistrez pas.")));
        }
        // Every cell shows its own picture, unknown codes the "unknown" tile.
        for (int n = 0; n < form->Set.Count(); ++n) {
            // Moving the scroll bar shows level n, and the picture is then compared with that same
            // level. Going through them all catches tiles left over from the level shown before.
            form->ScrollBar->setValue(n);
            QCOMPARE(PictureMismatch(*form, form->Set.Levels[size_t(n)]), QString());
        }
        // Opening and browsing must not write to the file, even after a warning about its
        // contents.
        QCOMPARE(ReadFile(path), bytes);
        QVERIFY(!form->Set.Modified);
    }

    // The unknown tile is plain to see: no tile picture is like it.
    void unknownTileStandsOut()
    {
        // Both pictures are brought to one format so that equal colours give equal pixel values.
        const QImage unknown = UnknownTilePicture().convertToFormat(QImage::Format_RGB32);
        for (char code : {niv::Wall, niv::Flame, niv::Ball, niv::Crate, niv::Empty}) {
            const QImage tile = TilePicture(code).convertToFormat(QImage::Format_RGB32);
            int differ = 0;
            for (int y = 0; y < TileSize; ++y) {
                // The comparison counts as 1 for a pixel that differs, so the sum is the number of
                // differing pixels, and more than nine tenths of the tile must differ.
                for (int x = 0; x < TileSize; ++x) differ += unknown.pixel(x, y) != tile.pixel(x, y);
            }
            QVERIFY2(differ > TileSize * TileSize * 9 / 10, &code);
        }
        // Its question mark: bright magenta in the middle of a dark slab.
        const QColor middle = unknown.pixelColor(19, 24), corner = unknown.pixelColor(5, 5);
        // A colour's value is its largest channel, so below 80 means that red, green and blue are
        // all dark.
        QVERIFY(corner.value() < 80);
        QVERIFY2(middle.red() > 150 && middle.blue() > 150 && middle.green() < 100, qPrintable(middle.name()));
    }

    // Vérifier names the cells with unknown codes, level by level.
    void checkNamesUnknownCodes()
    {
        TBoard board = Playable();
        // Three cells hold two different unknown codes. The message is expected to count the cells
        // but to name each code once, a printable one as a character and the other by its number.
        board[30] = 'x';
        board[31] = '\x01';
        board[32] = 'x';
        // Level 0 is in order, so a single error that speaks of level 1 shows that good levels are
        // passed over.
        OpenLevels({Playable(), board});
        form->CheckClick();
        const QStringList errors = prompts->Texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("Niveau 1 : 3 case(s) de code inconnu (octet 1, « x »).")),
                 qPrintable(errors.first()));
    }

    void unknownCodesSurviveASave()
    {
        TBoard board = Playable();
        // The space after \xff ends the hex escape, which would otherwise take in the b. The
        // lower-case w and b are there to show that they are not turned into the real codes W and
        // B.
        const QByteArray odd("xyz?w\x01\xff b");
        // The nine bytes go to cells 100 to 108, clear of the pieces that make the level fit to be
        // saved.
        for (int i = 0; i < odd.size(); ++i) board[size_t(100 + i)] = odd[i];
        const QString path = Path(QStringLiteral("odd.niv"));
        QVERIFY(WriteFile(path, Bytes(board)));
        QVERIFY(form->OpenFile(path));
        // Their cells show the "unknown" tile, never what was drawn there before.
        QCOMPARE(PictureMismatch(*form, board), QString());
        QCOMPARE(prompts->Texts(QStringLiteral("warning")).size(), 1);
        PaintWall(15, 0);
        QTest::mouseClick(form->Save, Qt::LeftButton);
        // The expected bytes are built without the form's set, so a code altered on loading would
        // be noticed as well as one altered on saving. Byte 15 is the wall painted at (15, 0).
        QByteArray expected = Bytes(Playable());
        expected.replace(100, odd.size(), odd);
        expected[15] = 'W';
        QCOMPARE(ReadFile(path), expected);
    }

    void saveAfterOpenWritesTheOpenedFileWhateverTheCurrentFolder()
    {
        QDir(folder.path()).mkdir(QStringLiteral("sets"));
        QDir(folder.path()).mkdir(QStringLiteral("elsewhere"));
        const QString path = Path(QStringLiteral("sets/mine.niv"));
        QVERIFY(WriteFile(path, Bytes(Playable())));
        prompts->files = {path};
        QTest::mouseClick(form->Open, Qt::LeftButton);
        const QString previous = QDir::currentPath();
        // From here a relative file name would lead into "elsewhere", so the save below succeeds
        // only if the window kept the full path.
        QVERIFY(QDir::setCurrent(Path(QStringLiteral("elsewhere"))));
        PaintWall(9, 9);
        QTest::mouseClick(form->Save, Qt::LeftButton);
        // The current folder belongs to the whole process, so it is put back before the checks,
        // which may leave the function early.
        QDir::setCurrent(previous);
        QCOMPARE(ReadFile(path), Bytes(form->Set.Levels));
        QCOMPARE(ReadFile(path)[9 + 16 * 9], 'W');
        QVERIFY(QDir(Path(QStringLiteral("elsewhere"))).isEmpty());
        // Save As starts in the opened file's folder.
        prompts->files = {QString()};
        QTest::mouseClick(form->SaveAs, Qt::LeftButton);
        QCOMPARE(prompts->Texts(QStringLiteral("save")), QStringList{QFileInfo(path).absolutePath()});
    }

    // Files that cannot be a set are refused and the set in memory stays.
    void refusedOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");      // "file", or what else stands at the path
        // 191 bytes are one short of a record, the largest file that holds no level at all.
        QTest::newRow("no whole record") << QByteArray(191, 'W')
                                         << "Ce fichier ne contient aucun niveau complet : 191 octets, alors qu'un "
                                            "niveau en occupe 192."
                                         << "file";
        // QByteArray("") is empty but not null, while QByteArray() is null. The test tells them
        // apart with isNull: the first makes an empty file, the second makes none.
        QTest::newRow("empty file") << QByteArray("") << "Ce fichier est vide : il ne contient aucun niveau." << "file";
        // The empty message means that the reason is the system's own text, which is not compared
        // word for word.
        QTest::newRow("missing file") << QByteArray() << "" << "file";
        // A fifo would block the window in open() until some writer came.
        QTest::newRow("fifo") << QByteArray() << "Ce n'est pas un fichier ordinaire (tube, périphérique…) : il n'est "
                                                 "pas ouvert."
                              << "fifo";
        QTest::newRow("folder") << QByteArray() << "C'est un dossier, pas un fichier de niveaux." << "folder";
    }

    void refusedOpen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        const QString first = Path(QStringLiteral("first.niv"));
        QVERIFY(WriteFile(first, Bytes(std::vector<TBoard>{Playable('1'), Playable('2')})));
        QVERIFY(form->OpenFile(first));
        form->ScrollBar->setValue(1);
        const QString path = Path(QStringLiteral("bad.niv"));
        if (!bytes.isNull()) QVERIFY(WriteFile(path, bytes));
        // The fifo and folder rows have null bytes, so no plain file was written and the path is
        // still free for them.
        if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == QLatin1String("folder")) QVERIFY(QDir().mkdir(path));
        prompts->files = {path};
        QTest::mouseClick(form->Open, Qt::LeftButton);
        QCOMPARE(form->Set.Count(), 2);
        // Count alone would not show that the old levels survived; the '2' in the first cell
        // identifies the second of them.
        QCOMPARE(form->Set.Levels[1][0], '2');
        QCOMPARE(form->Level->text(), QStringLiteral("Niveau 1 / 1"));
        QCOMPARE(form->Filename->text(), QStringLiteral("first.niv"));
        const QStringList errors = prompts->Texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QDir::toNativeSeparators(path) + QChar(13)), qPrintable(errors.first()));
        if (!message.isEmpty()) QVERIFY(errors.first().endsWith(message));
        else QVERIFY(errors.first().size() > path.size() + 1);  // the system's own message follows
        // This save must go to first.niv, which shows that the refused path did not become the
        // file of the set.
        QTest::mouseClick(form->Save, Qt::LeftButton);
        QCOMPARE(ReadFile(first), Bytes(form->Set.Levels));
    }

    // A failed save reports the system's error, keeps the old file whole, leaves
    // no temporary file and keeps the set marked as modified.
    void failedSaveKeepsTheOldFile_data()
    {
        // The rows stop the save at different stages: the folder is gone, the data cannot be
        // written to the end, or the chosen name belongs to a folder.
        QTest::addColumn<QString>("how");
        QTest::newRow("folder removed") << "folder";
        QTest::newRow("file size limit reached mid-write") << "limit";
        QTest::newRow("target is a folder") << "directory";
    }

    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, how);
        QDir(folder.path()).mkdir(QStringLiteral("sets"));
        const QString path = Path(QStringLiteral("sets/old.niv"));
        const QByteArray old = Bytes(Playable('1'));
        QVERIFY(WriteFile(path, old));
        QVERIFY(form->OpenFile(path));
        // Four more levels bring the set to 5 * 192 = 960 bytes, so that the write runs into the
        // 500-byte limit of one row. They are painted fit for play because a failing check would
        // stop the save before it reached the disk.
        for (int k = 0; k < 4; ++k) {
            QTest::mouseClick(form->Add, Qt::LeftButton);
            PaintPlayable();
        }
        QString target = path;
        struct rlimit saved {};
        if (how == QLatin1String("folder")) {
            QVERIFY(QDir(folder.path()).rename(QStringLiteral("sets"), QStringLiteral("moved")));
        } else if (how == QLatin1String("limit")) {
            // Writes past 500 bytes fail with EFBIG, for root too.
            std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            // Only the soft limit is lowered. The hard limit stays where it was, so the old value
            // can be set again without special rights.
            struct rlimit small = saved;
            small.rlim_cur = 500;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        } else {
            target = Path(QStringLiteral("sets/folder.niv"));
            QVERIFY(QDir().mkpath(target));
            prompts->files = {target};
        }
        if (how == QLatin1String("directory")) QTest::mouseClick(form->SaveAs, Qt::LeftButton);
        else QTest::mouseClick(form->Save, Qt::LeftButton);
        // The limit holds for all files the process writes, so it is lifted right after the click,
        // ahead of the checks and the second save.
        if (how == QLatin1String("limit")) QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);

        QVERIFY(form->Set.Modified);
        const QStringList errors = prompts->Texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QDir::toNativeSeparators(target) + QChar(13)), qPrintable(errors.first()));
        QVERIFY(errors.first().size() > target.size() + 1);
        // The way out is named, and where the folder went.
        QVERIFY2(errors.first().endsWith(QStringLiteral("Utilisez « Enregistrer sous » pour choisir un autre dossier ou "
                                                        "un autre nom.")),
                 qPrintable(errors.first()));
        // The sentence about the missing folder must be there in the "folder" row and must be
        // absent in the two others, so it cannot be a fixed part of the message.
        QCOMPARE(errors.first().contains(QStringLiteral("Le dossier %1 n'existe plus.")
                                             .arg(QDir::toNativeSeparators(Path(QStringLiteral("sets"))))),
                 how == QLatin1String("folder"));
        // In the "folder" row the old file went along with the renamed folder and has to be looked
        // for there.
        const QString kept = how == QLatin1String("folder") ? Path(QStringLiteral("moved/old.niv")) : path;
        QCOMPARE(ReadFile(kept), old);
        // Listing plain files leaves out folder.niv, which is a directory; a temporary file left
        // by the failed save would appear here.
        QCOMPARE(QDir(QFileInfo(kept).absolutePath()).entryList(QDir::Files), QStringList{"old.niv"});
        QCOMPARE(form->Filename->text(), QStringLiteral("old.niv"));
        QCOMPARE(form->SaveDialogFileName, path);  // a failed Save As does not move the set's file

        // Once the cause is gone, the same command saves.
        if (how == QLatin1String("folder")) QVERIFY(QDir(folder.path()).rename(QStringLiteral("moved"), QStringLiteral("sets")));
        // Save is used in all rows, also after the failed Save As, and must write to the path the
        // set was opened from.
        QTest::mouseClick(form->Save, Qt::LeftButton);
        QVERIFY(!form->Set.Modified);
        QCOMPARE(ReadFile(path).size(), 5 * 192);
    }

    void saveChecksEveryLevelFirst()
    {
        const QString path = Path(QStringLiteral("set.niv"));
        QVERIFY(WriteFile(path, Bytes(std::vector<TBoard>{Playable('1'), Playable('2')})));
        QVERIFY(form->OpenFile(path));
        QTest::mouseClick(form->Add, Qt::LeftButton);  // an empty level 1
        // The added level went in behind the shown level 0, so the former level 1 is now level 2.
        // Showing it makes sure the fault is found in a level that is not on screen.
        form->ScrollBar->setValue(2);
        QTest::mouseClick(form->Save, Qt::LeftButton);
        const QString cr(QChar(13));
        QCOMPARE(prompts->Texts(QStringLiteral("error")),
                 QStringList{"Problème au niveau 1 :" + cr + "Il manque la boule." + cr +
                             "Vous avez oublié de mettre la caisse." + cr + "Il n'y a pas de flamme."});
        // The file still has its two records; a save of the three levels would have made it 576
        // bytes.
        QCOMPARE(ReadFile(path).size(), 384);
        QCOMPARE(form->Level->text(), QStringLiteral("Niveau 2 / 2"));  // the shown level stays
        // This empties the record of prompts, so the counts below are for Save As alone.
        prompts->Clear();
        QTest::mouseClick(form->SaveAs, Qt::LeftButton);
        QCOMPARE(prompts->Texts(QStringLiteral("error")).size(), 1);
        QVERIFY(prompts->Texts(QStringLiteral("save")).isEmpty());  // no dialog after a failed check
    }

    // The question before closing: (modified, answer, level fit, file dialog
    // answer) -> (window closes, file written).
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<bool>("dialogAccepted");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        const int yes = int(TPrompts::Answer::Yes), no = int(TPrompts::Answer::No),
                  cancel = int(TPrompts::Answer::Cancel);
        // An answer of -1 means that none is scripted, as no question is expected in this row.
        QTest::newRow("no changes: no question") << false << -1 << true << false << true << false;
        QTest::newRow("Annuler keeps the window") << true << cancel << true << true << false << false;
        QTest::newRow("Non closes without saving") << true << no << true << true << true << false;
        // The level check comes before the file dialog, so the path scripted for this row is not
        // used and no file appears.
        QTest::newRow("Oui with a failing level keeps the window") << true << yes << false << true << false << false;
        QTest::newRow("Oui, saved") << true << yes << true << true << true << true;
        // Choosing Oui and then cancelling the dialog saves nothing, so the window has to stay
        // open.
        QTest::newRow("Oui, dialog cancelled") << true << yes << true << false << false << false;
    }

    void closeQuestion()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, fit);
        QFETCH(bool, dialogAccepted);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        if (fit) PaintPlayable();
        else PaintWall(2, 2);
        // Painting has already marked the set as modified, so the value of the row is put in
        // afterwards.
        form->Set.Modified = modified;
        if (answer >= 0) prompts->answers = {TPrompts::Answer(answer)};
        const QString path = Path(QStringLiteral("closing.niv"));
        prompts->files = {dialogAccepted ? path : QString()};
        QCOMPARE(form->close(), closes);
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(QFile::exists(path), written);
        QCOMPARE(prompts->Texts(QStringLiteral("confirm")), modified ? QStringList{NewSetQuestion} : QStringList());
        // The one row with an unfit level answers Oui, so its check gives one error box; the rows
        // with a fit level give none.
        QCOMPARE(prompts->Texts(QStringLiteral("error")).size(), fit ? 0 : 1);
        for (const auto& shown : prompts->shown) {
            if (shown.kind == QLatin1String("confirm")) QVERIFY(shown.withCancel);  // Oui / Non / Annuler
        }
    }

    void questionBeforeOpenAndNew_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        const int yes = int(TPrompts::Answer::Yes), no = int(TPrompts::Answer::No),
                  cancel = int(TPrompts::Answer::Cancel);
        QTest::newRow("open, Annuler") << true << cancel << false;
        QTest::newRow("open, Non") << true << no << true;
        // Oui asks for a save, the save is refused because of the level, and the open or new
        // command must then be given up as well.
        QTest::newRow("open, Oui with a failing level") << true << yes << false;
        QTest::newRow("new, Annuler") << false << cancel << false;
        QTest::newRow("new, Non") << false << no << true;
        QTest::newRow("new, Oui with a failing level") << false << yes << false;
    }

    void questionBeforeOpenAndNew()
    {
        QFETCH(bool, open);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        const QString other = Path(QStringLiteral("other.niv"));
        QVERIFY(WriteFile(other, Bytes(std::vector<TBoard>(3, Playable()))));
        const QString mine = Path(QStringLiteral("mine.niv"));
        QVERIFY(WriteFile(mine, Bytes(std::vector<TBoard>(2, Playable()))));
        QVERIFY(form->OpenFile(mine));
        QTest::mouseClick(form->Add, Qt::LeftButton);
        QVERIFY(!form->Set.Modified);  // adding alone asks nothing
        PaintWall(3, 3);               // level 2 now has a wall only
        prompts->answers = {TPrompts::Answer(answer)};
        // The path serves the rows that open; for New it stays in the list unused.
        prompts->files = {other};
        QTest::mouseClick(open ? form->Open : form->New, Qt::LeftButton);
        QCOMPARE(prompts->Texts(QStringLiteral("confirm")), QStringList{MineQuestion});
        // mine.niv has 2 levels and Add makes 3, a new set has 1, and other.niv also has 3. The
        // count is therefore the same for a kept set and an opened one, and the file name checked
        // below tells them apart.
        const int count = goesOn ? (open ? 3 : 1) : 3;
        QCOMPARE(form->Set.Count(), count);
        QCOMPARE(form->Set.Modified, !goesOn);
        QCOMPARE(form->Filename->text(), goesOn ? (open ? QStringLiteral("other.niv") : QString()) : QStringLiteral("mine.niv"));
        QCOMPARE(ReadFile(mine).size(), 384);  // never saved: level 2 fails its check
        if (goesOn && !open) {
            QCOMPARE(form->Level->text(), QStringLiteral("Niveau 0 / 0"));
            // A new set has no file yet, so neither dialog may keep the path of the previous one.
            QVERIFY(form->SaveDialogFileName.isEmpty());
            QVERIFY(form->OpenDialogFileName.isEmpty());
            QCOMPARE(PictureMismatch(*form, BlankBoard()), QString());
        }
    }

    void addedLevelAloneAsksNothing()
    {
        QTest::mouseClick(form->Add, Qt::LeftButton);
        QTest::mouseClick(form->New, Qt::LeftButton);
        QVERIFY(form->close());
        // With no scripted answer a question would be answered Non and both commands would go on
        // just the same, so the proof lies in the empty record of questions.
        QVERIFY(prompts->Texts(QStringLiteral("confirm")).isEmpty());
    }

    void ouiSavesBeforeOpening()
    {
        const QString mine = Path(QStringLiteral("mine.niv"));
        QVERIFY(WriteFile(mine, Bytes(Playable())));
        QVERIFY(form->OpenFile(mine));
        PaintWall(14, 10);
        const QString other = Path(QStringLiteral("other.niv"));
        QVERIFY(WriteFile(other, Bytes(std::vector<TBoard>(2, Playable()))));
        prompts->answers = {TPrompts::Answer::Yes};
        // One path is enough: mine.niv is saved under the name it already has, and the answer goes
        // to the open dialog. A save that asked for a name would use it up.
        prompts->files = {other};
        QTest::mouseClick(form->Open, Qt::LeftButton);
        // The wall at (14, 10) is byte 174. It must be in mine.niv, which shows that the save took
        // place before the other set replaced the levels in memory.
        QCOMPARE(ReadFile(mine)[14 + 16 * 10], 'W');
        QCOMPARE(form->Filename->text(), QStringLiteral("other.niv"));
        QCOMPARE(form->Set.Count(), 2);
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs the private slots as
// tests. The class is declared in a .cpp file, so its moc output has to be included here as well.
QTEST_MAIN(FilesTest)
#include "FilesTest.moc"
