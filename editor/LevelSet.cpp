#include "LevelSet.h"

#include <QFile>
#include <QSaveFile>

TBoard BlankBoard()
{
    TBoard board;
    board.fill(niv::Empty);
    return board;
}

TLevelSet::TLevelSet() : Levels(1, BlankBoard()) {}

TLevelSet::ReadResult TLevelSet::Read(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return ReadResult::Failed;
    }
    const qint64 count = file.size() / niv::Cells;
    if (count <= 0) {
        return ReadResult::NoLevel;
    }
    // Read into a new list so that an error part-way keeps the current set.
    std::vector<TBoard> levels(static_cast<size_t>(count));
    for (TBoard& board : levels) {
        if (file.read(board.data(), niv::Cells) != niv::Cells) {
            // The file shrank while it was read: no system error to show.
            error = file.error() != QFileDevice::NoError ? file.errorString()
                                                         : QStringLiteral("Fin de fichier inattendue.");
            return ReadResult::Failed;
        }
    }
    Levels = std::move(levels);
    Modified = false;
    return ReadResult::Ok;
}

bool TLevelSet::Write(const QString& path, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    for (const TBoard& board : Levels) {
        if (file.write(board.data(), niv::Cells) != niv::Cells) {
            error = file.errorString();
            file.cancelWriting();  // the temporary file goes, the target stays
            return false;
        }
    }
    // QSaveFile only notices errors of the writes it is handed; the buffered
    // bytes written out when the file closes could fail unseen and a short
    // file would then replace the old one. Flush them first and check.
    if (!file.flush()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    Modified = false;
    return true;
}
