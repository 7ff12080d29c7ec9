// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-setup: the setting it writes, from its command line and from its
// dialog (on Qt's offscreen platform).
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QtTest>

#include "DisplayModes.h"
#include "SetupDialog.h"
#include "Settings.h"
#include "TempGameFolder.h"

// Exercises the setup code two ways: the parsing, grouping and dialog code is called in this
// process, while the command line runs as a child process whose exit code and written
// Ini/Options.ini are compared. Qt Test runs the private slots as tests, once per row where a
// matching _data slot supplies rows. Tests that touch the file make their own TempGameFolder. The
// dialog and the Read functions are handed no path, so the folder must exist, with its file
// written, before they are used.
class SetupTest : public QObject {
    Q_OBJECT

private slots:
    void parsesOnlyWholeSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("written");
        QTest::newRow("window") << "640x480:0@0" << true << "640x480:0@0";
        QTest::newRow("full screen") << "1024x768:32@85" << true << "1024x768:32@85";
        QTest::newRow("any refresh") << "1920x1080:16@0" << true << "1920x1080:16@0";
        // Zeros in front are accepted but do not survive: the text becomes the numbers 800 and
        // 600, which are written back plainly.
        QTest::newRow("leading zeros") << "0800x0600:0@0" << true << "800x600:0@0";
        QTest::newRow("size alone: a window") << "1280x720" << true << "1280x720:0@0";
        // The part after the size is all or nothing: a depth without its "@rate" is refused,
        // although the size alone is accepted.
        QTest::newRow("no refresh") << "1024x768:32" << false << "";
        QTest::newRow("size and a colon") << "1024x768:" << false << "";
        QTest::newRow("size, blank after") << "1280x720 " << false << "";
        QTest::newRow("height missing") << "1280x" << false << "";
        QTest::newRow("width 0") << "0x0:0@0" << false << "";
        QTest::newRow("too wide") << "20000x480:0@0" << false << "";
        // Depths 0, 16 and 32 pass in the rows above, so a depth is checked against known values
        // and not merely for being a number.
        QTest::newRow("odd depth") << "640x480:15@0" << false << "";
        QTest::newRow("sign") << "-640x480:0@0" << false << "";
        QTest::newRow("blank") << "640x480:0@0 " << false << "";
        QTest::newRow("upper-case X") << "640X480:0@0" << false << "";
        // The setting becomes one line of an ini file, so text after a line break would become
        // further lines there; the whole text has to match, not just its start.
        QTest::newRow("line break") << "640x480:0@0\n[Evil]" << false << "";
        // This width exceeds a 32-bit int (at most 2147483647) and must be refused, not wrapped
        // into some other number.
        QTest::newRow("huge number") << "99999999999x480:0@0" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void parsesOnlyWholeSettings()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, written);
        SetupMode mode;
        // QCOMPARE leaves the test when it fails, so the mode is formatted only after a successful
        // parse; nothing is expected of it after a refused one.
        QCOMPARE(ParseResolution(text.toStdString(), mode), valid);
        if (valid)
            QCOMPARE(QString::fromStdString(FormatResolution(mode)), written);
    }

    void groupsModesBySizeWithTheirRates()
    {
        // Order, duplicates and depth are mixed on purpose. 1024x768 at 60 Hz appears with depths
        // 24 and 16 but must give a single 60, and the rate 0 of 640x480 must give no entry at
        // all.
        std::vector<SetupMode> modes = {{1024, 768, 24, 60}, {1920, 1080, 24, 60}, {1024, 768, 24, 75},
                                        {1024, 768, 16, 60}, {640, 480, 24, 0},    {1920, 1080, 24, 50}};
        std::vector<SetupResolution> sizes = GroupModes(modes);
        QCOMPARE(sizes.size(), size_t(3));
        QCOMPARE(sizes[0].width, 1920);
        // Sizes come largest first but rates ascend: 60 was listed before 50 and still ends up
        // after it.
        QCOMPARE(sizes[0].rates, (std::vector<int>{50, 60}));
        QCOMPARE(sizes[1].width, 1024);
        QCOMPARE(sizes[1].rates, (std::vector<int>{60, 75}));
        QCOMPARE(sizes[2].height, 480);
        QVERIFY(sizes[2].rates.empty());

        std::vector<SetupMode> fallback = FallbackModes(1366, 768);
        QVERIFY(!fallback.empty());
        for (const SetupMode& m : fallback)
            QVERIFY(m.width <= 1366 && m.height <= 768);
        // The display's own size must be among the fallback modes even when it is an unusual one
        // such as 1366x768.
        QCOMPARE(GroupModes(fallback).front().width, 1366);
    }

    void offersFirstAWindowThatFitsTheDesktop_data()
    {
        QTest::addColumn<int>("availableWidth");
        QTest::addColumn<int>("availableHeight");
        QTest::addColumn<QString>("window");
        QTest::newRow("full HD less a panel") << 1920 << 1048 << "1600x900";
        // The 1920x1080 mode would fill this area exactly, yet the next smaller window is
        // expected; a window as large as the whole area is not offered.
        QTest::newRow("full HD, no panel") << 1920 << 1080 << "1600x900";
        QTest::newRow("1366 x 768 laptop") << 1366 << 740 << "1280x600";
        // The width alone may equal the available width: 1024 of 1024 is accepted because the
        // height, 600 of 768, leaves room.
        QTest::newRow("4:3 screen") << 1024 << 768 << "1024x600";
        // Nothing fits into 300x200, so the smallest size is the answer although it is too large;
        // the last check of the test makes an exception for it.
        QTest::newRow("tiny: the smallest") << 300 << 200 << "640x480";
    }

    void offersFirstAWindowThatFitsTheDesktop()
    {
        QFETCH(int, availableWidth);
        QFETCH(int, availableHeight);
        QFETCH(QString, window);
        // What the tool lists on a 1920 x 1080 display that reports its own
        // mode only.
        std::vector<SetupMode> modes = {{1920, 1080, 24, 60}, {1024, 600, 0, 0}, {1280, 600, 0, 0}};
        for (const SetupMode& mode : FallbackModes(1920, 1080))
            modes.push_back(mode);
        SetupMode mode = FittingWindow(GroupModes(modes), availableWidth, availableHeight);
        QCOMPARE(QStringLiteral("%1x%2").arg(mode.width).arg(mode.height), window);
        // Depth 0 marks a window, even if the same size is also listed as a full screen mode with
        // a depth.
        QCOMPARE(mode.depth, 0);
        QVERIFY(mode.width <= availableWidth || window == "640x480");
    }

    void commandLineWritesTheSettingAndKeepsTheRest()
    {
        TempGameFolder folder;
        QDir(QString::fromStdString(folder.Path())).removeRecursively(); // a folder without Ini/
        QDir().mkpath(QString::fromStdString(folder.Path()));
        QCOMPARE(Run(folder, {"--resolution", "800x600:0@0"}), 0);
        // Trimmed because only the content matters for a new file; the later comparisons are
        // exact, down to the final line break.
        QCOMPARE(QString::fromStdString(folder.Read("Ini/Options.ini")).trimmed(),
                 QStringLiteral("[Options]\nResolution=800x600:0@0\nFullScreen=0"));

        // Options sits between two sections that share the key Volume, which shows that only its
        // own lines change and that FullScreen is added inside it, not at the end of the file.
        folder.Write("Ini/Options.ini", "[Music]\nVolume=3\n[Options]\nResolution=640x480:0@0\n[Sound]\nVolume=7\n");
        QCOMPARE(Run(folder, {"--resolution", "1024x768:32@85"}), 0);
        QCOMPARE(QString::fromStdString(folder.Read("Ini/Options.ini")),
                 QStringLiteral("[Music]\nVolume=3\n[Options]\nResolution=1024x768:32@85\nFullScreen=1\n[Sound]\nVolume=7\n"));

        // A size alone is a window of that size; "FullScreen" follows, as
        // the game's F11 writes it.
        QCOMPARE(Run(folder, {"--resolution", "1280x720"}), 0);
        QCOMPARE(QString::fromStdString(folder.Read("Ini/Options.ini")),
                 QStringLiteral("[Music]\nVolume=3\n[Options]\nResolution=1280x720:0@0\nFullScreen=0\n[Sound]\nVolume=7\n"));

        std::string before = folder.Read("Ini/Options.ini");
        // Bad values, a missing value and an unknown option all end with code 2 and must leave the
        // file exactly as it was.
        for (QStringList bad : {QStringList{"--resolution", "1024x768:32"}, QStringList{"--resolution"},
                                QStringList{"--resolution", "640x480:0@0\n[Options]"}, QStringList{"--other"}}) {
            QCOMPARE(Run(folder, bad), 2);
            QCOMPARE(folder.Read("Ini/Options.ini"), before);
        }
    }

    void dialogWritesTheChosenModeThenStartsTheGame()
    {
        TempGameFolder folder;
        int started = 0;
        // Three modes make two entries, largest first: index 0 is 1024x768 with two rates, index 1
        // is 800x600.
        SetupDialog dialog(GroupModes({{1024, 768, 24, 60}, {1024, 768, 24, 75}, {800, 600, 24, 60}}),
                           [&] { ++started; });
        QCOMPARE(dialog.sizeBox->count(), 2);
        QVERIFY(!dialog.depthBox->isEnabled());

        // A window: depth and refresh rate are 0 whatever their boxes show.
        dialog.sizeBox->setCurrentIndex(1);
        dialog.accept();
        QCOMPARE(started, 1);
        QCOMPARE(Setting(folder), QStringLiteral("800x600:0@0"));

        // Full screen at 16 bits and 75 Hz.
        dialog.sizeBox->setCurrentIndex(0);
        dialog.fullScreenBox->setChecked(true);
        QVERIFY(dialog.depthBox->isEnabled());
        // Depth and rate are picked by their stored value, so the test does not depend on the
        // order of the entries.
        dialog.depthBox->setCurrentIndex(dialog.depthBox->findData(16));
        QCOMPARE(dialog.rateBox->count(), 3); // Default, 60, 75
        dialog.rateBox->setCurrentIndex(dialog.rateBox->findData(75));
        dialog.accept();
        QCOMPARE(started, 2);
        QCOMPARE(Setting(folder), QStringLiteral("1024x768:16@75"));
    }

    void quittingTheDialogChangesNothing()
    {
        TempGameFolder folder;
        folder.Write("Ini/Options.ini", "[Music]\nVolume=3\n");
        int started = 0;
        SetupDialog dialog(GroupModes({{1024, 768, 24, 60}}), [&] { ++started; });
        dialog.reject();
        QCOMPARE(started, 0);
        // The file has no Options section, so even an empty one added by the dialog would show
        // here.
        QCOMPARE(QString::fromStdString(folder.Read("Ini/Options.ini")), QStringLiteral("[Music]\nVolume=3\n"));
    }

    void theStoredSettingIsShownAgain()
    {
        TempGameFolder folder;
        folder.Write("Ini/Options.ini", "[Options]\nResolution=1280x720:24@50\n");
        SetupMode current;
        QVERIFY(ReadResolution(current));
        SetupDialog dialog(GroupModes({{1024, 768, 24, 60}}), nullptr);
        dialog.Show(current); // a size the display did not list is added
        QCOMPARE(dialog.sizeBox->currentText(), QStringLiteral("1280 x 720"));
        QVERIFY(dialog.fullScreenBox->isChecked());
        QCOMPARE(dialog.depthBox->currentData().toInt(), 24);
        QCOMPARE(dialog.rateBox->currentData().toInt(), 50);
        QCOMPARE(QString::fromStdString(FormatResolution(dialog.Chosen())), QStringLiteral("1280x720:24@50"));
    }

    // The game's choice to open its manual when it ends: the box shows the
    // stored key (1 when missing), Play writes what the box shows.
    void theManualChoiceIsShownAndWritten_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no key: the manual opens") << QString() << true;
        QTest::newRow("1") << QStringLiteral("OpenManualOnQuit=1\n") << true;
        QTest::newRow("0: it stays closed") << QStringLiteral("OpenManualOnQuit=0\n") << false;
        QTest::newRow("another number") << QStringLiteral("OpenManualOnQuit=7\n") << true;
    }

    void theManualChoiceIsShownAndWritten()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        TempGameFolder folder;
        // The stored line comes last so that it falls under Options.
        folder.Write("Ini/Options.ini", "[Music]\nVolume=3\n[Options]\n" + stored.toStdString());
        SetupDialog dialog(GroupModes({{800, 600, 24, 60}}), nullptr);
        QCOMPARE(dialog.manualBox->isChecked(), shown);

        // The box is flipped before accepting, so the value read back must differ from the one
        // shown; an unwritten choice cannot pass.
        dialog.manualBox->setChecked(!shown);
        dialog.accept();
        QCOMPARE(ReadOpenManualOnQuit(), !shown);
        const QString written = QString::fromStdString(folder.Read("Ini/Options.ini"));
        QVERIFY2(written.contains(shown ? QStringLiteral("OpenManualOnQuit=0\n") : QStringLiteral("OpenManualOnQuit=1\n")),
                 qPrintable(written));
        // Accepting writes the resolution along with the manual choice, here the only listed size
        // as a window.
        QVERIFY(written.contains(QStringLiteral("Resolution=800x600:0@0\n")));
        QVERIFY(written.startsWith(QStringLiteral("[Music]\nVolume=3\n")));
    }

private:
    // Returns the program's exit code, or -1 if it does not start, crashes or runs longer than 20
    // seconds; -1 cannot be mistaken for the expected 0 or 2. Arguments go as a list without a
    // shell, so one holding a line break arrives whole.
    static int Run(const TempGameFolder& folder, const QStringList& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(folder.Path()));
        process.start(QStringLiteral(CALBRA_SETUP_PROGRAM), arguments);
        if (!process.waitForFinished(20000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Gives the stored setting in its written form, or a null string when none can be read, which
    // then fails the comparison.
    static QString Setting(const TempGameFolder&)
    {
        SetupMode mode;
        return ReadResolution(mode) ? QString::fromStdString(FormatResolution(mode)) : QString();
    }
};

// Supplies main with the application object that widgets need before they are created.
QTEST_MAIN(SetupTest)
#include "SetupTest.moc"
