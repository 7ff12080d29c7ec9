// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorFixture.h"

#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Answers the editor's boxes and dialogs from lists a test fills beforehand, turns boards into
// bytes and pictures that can be compared, and builds and tears down the window under test. Each
// prompt records an entry in shown before it takes the front of its list, so an unanswered or
// cancelled prompt is still on record. StartForm has to come before the helpers that use form, and
// EndForm leaves an empty folder for the next test.
TPrompts::Answer TScriptedPrompts::Confirm(QWidget*, const QString& text, bool withCancel)
{
    shown.append({QStringLiteral("confirm"), text, withCancel});
    return answers.isEmpty() ? Answer::No : answers.takeFirst();
}

void TScriptedPrompts::Error(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("error"), text, false});
}

QString TScriptedPrompts::OpenFileName(QWidget*, const QString& folder, const QString&)
{
    shown.append({QStringLiteral("open"), folder, false});
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString TScriptedPrompts::SaveFileName(QWidget*, const QString& folder, const QString&)
{
    shown.append({QStringLiteral("save"), folder, false});
    return files.isEmpty() ? QString() : files.takeFirst();
}

bool TScriptedPrompts::AskLevel(QWidget*, int maximum, int current, int& chosen)
{
    // The text holds current first and maximum second, the reverse of the parameters: maximum 9
    // and current 2 are recorded as "2 9".
    shown.append({QStringLiteral("level"), QStringLiteral("%1 %2").arg(current).arg(maximum), false});
    if (levels.isEmpty()) return false;
    chosen = levels.takeFirst();
    return true;
}

void TScriptedPrompts::Warning(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("warning"), text, false});
}

bool TScriptedPrompts::AskGenerate(QWidget*, double& minimum, double& maximum, bool& newLevel)
{
    shown.append({QStringLiteral("generate"), QStringLiteral("%1 %2").arg(minimum).arg(maximum), false});
    if (generate.isEmpty()) return false;
    const QList<double> answer = generate.takeFirst();
    // value() gives 0 for an entry that is not there, so {1, 5} means minimum 1, maximum 5 and no
    // new level.
    minimum = answer.value(0);
    maximum = answer.value(1);
    newLevel = answer.value(2) != 0;
    return true;
}

QStringList TScriptedPrompts::Texts(const QString& kind) const
{
    QStringList texts;
    for (const Shown& s : shown) {
        if (s.kind == kind) texts.append(s.text);
    }
    return texts;
}

TBoard BoardFrom(const QString& rows)
{
    QByteArray codes;
    for (QChar c : rows) {
        if (c.isSpace()) continue;
        // Other characters keep their Latin-1 byte, so a table may also hold codes that no tile
        // has.
        codes.append(c == QLatin1Char('.') ? 'V' : char(c.toLatin1()));
    }
    Q_ASSERT_X(codes.size() == niv::Cells, "BoardFrom", "a board has 192 codes");
    TBoard board;
    std::copy(codes.begin(), codes.end(), board.begin());
    return board;
}

// The length is given because a board has no terminator and may hold zero bytes.
QByteArray Bytes(const TBoard& board) { return QByteArray(board.data(), niv::Cells); }

QByteArray Bytes(const std::vector<TBoard>& levels)
{
    QByteArray bytes;
    for (const TBoard& board : levels) bytes += Bytes(board);
    return bytes;
}

bool ShownWhole(const QLabel& label)
{
    // The room has the label's width so that the text wraps as it does there, and ten times its
    // height so that a text too tall can still be measured.
    const QRect room(0, 0, label.width(), 10 * label.height());
    return label.fontMetrics().boundingRect(room, int(label.alignment()) | Qt::TextWordWrap, label.text()).height() <=
           label.height();
}

QString PictureMismatch(const TMainForm& form, const TBoard& board)
{
    const QImage canvas = form.Bkg->Canvas();
    for (int cell = 0; cell < niv::Cells; ++cell) {
        const QImage tile = TilePicture(board[size_t(cell)]);
        if (tile.isNull()) continue;
        // Cells run row by row: with 16 columns, cell 35 is column 3, row 2.
        const int column = cell % niv::Columns, row = cell / niv::Columns;
        const QImage shown = canvas.copy(column * TileSize, row * TileSize, TileSize, TileSize);
        // Images of different formats compare as unequal even when they look the same, so the tile
        // takes the canvas's format first.
        if (shown != tile.convertToFormat(shown.format())) {
            return QStringLiteral("%1,%2").arg(column).arg(row);
        }
    }
    return QString();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so tests that care about the difference ask
    // QFile::exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPoint CellCentre(int column, int row)
{
    return QPoint(column * TileSize + TileSize / 2, row * TileSize + TileSize / 2);
}

void TEditorTest::StartForm()
{
    // The editor's settings (recent files) and the player's game folder go
    // to a home of the tests' own, set before the first window reads them.
    static QTemporaryDir home;
    // The initialiser runs at the first call, so all windows of one test program share this home.
    static const bool homeSet = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        return true;
    }();
    QVERIFY(homeSet && home.isValid());
    QVERIFY(folder.isValid());
    prompts = new TScriptedPrompts;
    form = std::make_unique<TMainForm>(prompts);
    form->show();
}

void TEditorTest::EndForm()
{
    form->Set.Modified = false;  // no close question when the window goes
    // The window goes before the prompts it was built with, so it cannot reach a deleted object
    // while closing down.
    form.reset();
    delete prompts;
    prompts = nullptr;
    // This removes the folder itself too; it is made again at the same path because folder
    // outlives the single test.
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
}

void TEditorTest::OpenLevels(const std::vector<TBoard>& levels, const QString& name)
{
    path = folder.filePath(name);
    QVERIFY(WriteFile(path, Bytes(levels)));
    // The path is handed over directly, so no open dialog has to be scripted.
    QVERIFY(form->OpenFile(path));
}

void TEditorTest::OpenMarkedSet(int count)
{
    std::vector<TBoard> levels;
    for (int k = 0; k < count; ++k) {
        TBoard board = BlankBoard();
        // The marker is a cell index, so count may be at most 192.
        board[size_t(k)] = niv::Wall;
        levels.push_back(board);
    }
    OpenLevels(levels, QStringLiteral("marked.niv"));
}

QString TEditorTest::Markers() const
{
    QStringList markers;
    for (const TBoard& board : form->Set.Levels) {
        const auto wall = std::find(board.begin(), board.end(), niv::Wall);
        markers.append(wall == board.end() ? QStringLiteral("_") : QString::number(wall - board.begin()));
    }
    return markers.join(QLatin1Char(' '));
}

QString TEditorTest::Script(const QString& name, const QByteArray& body)
{
    const QString script = folder.filePath(name);
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write("#!/bin/sh\n" + body + "\n");
    // Closing writes the script out and gives up the write handle; Linux refuses to run a file
    // still open for writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}
