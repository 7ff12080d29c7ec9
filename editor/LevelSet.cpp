// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUndoCommand>

TBoard BlankBoard()
{
    TBoard board;
    board.fill(niv::Empty);
    return board;
}

// One step of the undo stack. Each step knows which level to show once it is
// done or undone, and whether it counts as a change worth saving.
class TEdit : public QUndoCommand {
public:
    TEdit(TLevelSet& set, const QString& text, bool marks = true) : QUndoCommand(text), set(set), marks(marks) {}
    const bool& Marks() const { return marks; }

protected:
    std::vector<TBoard>& Levels() { return set.Levels; }
    void Show(int level) { emit set.Changed(level); }

    TLevelSet& set;

private:
    bool marks;
};

namespace {

// A level's board replaced by another: a stroke, a clear, the only level
// deleted. A quiet step does its first redo without asking for a redraw: the
// window painted those cells itself as the mouse moved, and keeps what it
// knows of the pieces it painted.
class TBoardEdit : public TEdit {
public:
    TBoardEdit(TLevelSet& set, const QString& text, int level, const TBoard& before, const TBoard& after,
               bool quiet = false)
        : TEdit(set, text), level(level), before(before), after(after), quiet(quiet) {}
    void redo() override
    {
        if (quiet) {
            quiet = false;
            Levels()[size_t(level)] = after;
            return;
        }
        Put(after);
    }
    void undo() override { Put(before); }

private:
    void Put(const TBoard& board)
    {
        Levels()[size_t(level)] = board;
        Show(level);
    }
    int level;
    TBoard before, after;
    bool quiet;
};

// A board inserted at a place: an added or duplicated level.
class TInsertEdit : public TEdit {
public:
    TInsertEdit(TLevelSet& set, const QString& text, int at, const TBoard& board, bool marks)
        : TEdit(set, text, marks), at(at), board(board) {}
    void redo() override
    {
        Levels().insert(Levels().begin() + at, board);
        Show(at);
    }
    void undo() override
    {
        Levels().erase(Levels().begin() + at);
        Show(at - 1);
    }

private:
    int at;
    TBoard board;
};

// A level taken out of a set of several.
class TRemoveEdit : public TEdit {
public:
    TRemoveEdit(TLevelSet& set, const QString& text, int at) : TEdit(set, text), at(at), board(set.Levels[size_t(at)]) {}
    void redo() override
    {
        Levels().erase(Levels().begin() + at);
        Show(std::min(at, int(Levels().size()) - 1));
    }
    void undo() override
    {
        Levels().insert(Levels().begin() + at, board);
        Show(at);
    }

private:
    int at;
    TBoard board;
};

// Two neighbouring levels exchanged; the moved level stays in view.
class TMoveEdit : public TEdit {
public:
    TMoveEdit(TLevelSet& set, const QString& text, int from, int to) : TEdit(set, text), from(from), to(to) {}
    void redo() override
    {
        std::swap(Levels()[size_t(from)], Levels()[size_t(to)]);
        Show(to);
    }
    void undo() override
    {
        std::swap(Levels()[size_t(from)], Levels()[size_t(to)]);
        Show(from);
    }

private:
    int from, to;
};

}  // namespace

TLevelSet::TLevelSet() : Levels(1, BlankBoard())
{
    connect(&stack, &QUndoStack::indexChanged, this, &TLevelSet::UpdateModified);
    connect(&stack, &QUndoStack::cleanChanged, this, &TLevelSet::UpdateModified);
}

// Modified is true when a step that counts lies between the saved state and
// the present one, either way; or when the saved state can no longer be
// reached (it was undone and other edits replaced it); or while a stroke is
// being painted.
void TLevelSet::UpdateModified()
{
    if (Stroking()) {
        Modified = true;
        return;
    }
    const int clean = stack.cleanIndex(), now = stack.index();
    if (clean < 0) {
        Modified = true;
        return;
    }
    Modified = false;
    for (int i = std::min(clean, now); i < std::max(clean, now); ++i) {
        if (static_cast<const TEdit*>(stack.command(i))->Marks()) Modified = true;
    }
}

void TLevelSet::Push(TEdit* edit)
{
    EndStroke();
    stack.push(edit);
    UpdateModified();
}

void TLevelSet::Reset()
{
    strokeLevel = -1;
    stack.clear();
    Levels.assign(1, BlankBoard());
    Modified = false;
    emit Changed(0);
}

void TLevelSet::BeginStroke(int level)
{
    EndStroke();
    strokeLevel = level;
    strokeBefore = Levels[size_t(level)];
}

void TLevelSet::EndStroke()
{
    if (!Stroking()) return;
    const int level = strokeLevel;
    strokeLevel = -1;
    stack.push(new TBoardEdit(*this, tr("Peindre"), level, strokeBefore, Levels[size_t(level)], true));
    UpdateModified();
}

void TLevelSet::RestoreStroke()
{
    if (Stroking()) Levels[size_t(strokeLevel)] = strokeBefore;
}

void TLevelSet::SetTile(int level, int cell, char code)
{
    if (strokeLevel == level) {
        Levels[size_t(level)][size_t(cell)] = code;
        Modified = true;
        return;
    }
    TBoard after = Levels[size_t(level)];
    after[size_t(cell)] = code;
    Push(new TBoardEdit(*this, tr("Peindre"), level, Levels[size_t(level)], after, true));
}

void TLevelSet::InsertAfter(int after)
{
    Push(new TInsertEdit(*this, tr("Ajouter un niveau"), after + 1, BlankBoard(), false));
}

void TLevelSet::Duplicate(int n)
{
    Push(new TInsertEdit(*this, tr("Dupliquer le niveau"), n + 1, Levels[size_t(n)], true));
}

void TLevelSet::Replace(int n, const TBoard& board, const QString& text)
{
    Push(new TBoardEdit(*this, text, n, Levels[size_t(n)], board));
}

void TLevelSet::InsertBoardAfter(int after, const TBoard& board, const QString& text)
{
    Push(new TInsertEdit(*this, text, after + 1, board, true));
}

void TLevelSet::Remove(int n)
{
    if (Count() > 1) Push(new TRemoveEdit(*this, tr("Supprimer le niveau"), n));
    else Push(new TBoardEdit(*this, tr("Supprimer le niveau"), n, Levels[size_t(n)], BlankBoard()));
}

void TLevelSet::Clear(int n)
{
    Push(new TBoardEdit(*this, tr("Effacer le niveau"), n, Levels[size_t(n)], BlankBoard()));
}

bool TLevelSet::MoveLevel(int n, int delta)
{
    const int to = n + delta;
    if (n < 0 || n >= Count() || to < 0 || to >= Count() || to == n) return false;
    Push(new TMoveEdit(*this, tr("Déplacer le niveau"), n, to));
    return true;
}

void TLevelSet::Undo()
{
    EndStroke();
    stack.undo();
    UpdateModified();
}

void TLevelSet::Redo()
{
    EndStroke();
    stack.redo();
    UpdateModified();
}

TLevelSet::ReadResult TLevelSet::Read(const QString& path, QString& error)
{
    // Opening a fifo would wait for a writer, a device might never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        error = info.isDir() ? tr("C'est un dossier, pas un fichier de niveaux.")
                             : tr("Ce n'est pas un fichier ordinaire (tube, périphérique…) : il n'est pas ouvert.");
        return ReadResult::Failed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return ReadResult::Failed;
    }
    const qint64 size = file.size();
    if (size > MaxFileSize) {
        error = tr("Ce fichier est trop grand pour un ensemble de niveaux (%1 octets ; au plus %2).")
                    .arg(size)
                    .arg(MaxFileSize);
        return ReadResult::TooLarge;
    }
    if (size / niv::Cells <= 0) {
        return ReadResult::NoLevel;
    }
    // Read into a new list so that an error part-way keeps the current set.
    // The list grows with what is read, never from the size alone: the file
    // may change while it is read.
    std::vector<TBoard> levels;
    qint64 trailing = 0;
    for (;;) {
        TBoard board;
        const qint64 got = file.read(board.data(), niv::Cells);
        if (got < 0) {
            error = file.errorString();
            return ReadResult::Failed;
        }
        if (got < niv::Cells) {  // end of the whole records
            trailing = got;
            break;
        }
        if (qint64(levels.size() + 1) * niv::Cells > MaxFileSize) {
            error = tr("Ce fichier est trop grand pour un ensemble de niveaux.");
            return ReadResult::TooLarge;
        }
        levels.push_back(board);
    }
    if (levels.empty()) {
        // The file shrank while it was read: no system error to show.
        error = tr("Fin de fichier inattendue.");
        return ReadResult::Failed;
    }
    Levels = std::move(levels);
    TrailingBytes = trailing;
    strokeLevel = -1;
    stack.clear();
    Modified = false;
    return ReadResult::Ok;
}

bool TLevelSet::Write(const QString& path, QString& error)
{
    EndStroke();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The safe save writes a temporary file beside the target first, so
        // an unwritable folder stops it even when the file itself is writable.
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (folder.isDir() && !folder.isWritable()) {
            error = tr("Le dossier %1 n'est pas accessible en écriture : le fichier ne peut pas y être enregistré.")
                        .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
        } else {
            error = file.errorString();
        }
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
    stack.setClean();
    UpdateModified();
    return true;
}
