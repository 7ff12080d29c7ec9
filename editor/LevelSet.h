// SPDX-License-Identifier: GPL-3.0-or-later
// The level set being edited: the document of the editor window. It owns the
// boards, every edit made to them (each one a step of its undo stack) and the
// flag that says whether they differ from the file on disk; the window calls
// the edits, shows the level each one names and mirrors the flag. Reading and
// writing follow the .niv format: a plain sequence of 192-byte records, one
// per level, nothing else.
#pragma once
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <array>
#include <vector>

namespace niv {
constexpr int Columns = 16;
constexpr int Rows = 12;
constexpr int Cells = Columns * Rows;  // bytes in one record
constexpr char Wall = 'W';
constexpr char Flame = 'F';
constexpr char Ball = 'B';
constexpr char Crate = 'C';
constexpr char Empty = 'V';
}  // namespace niv

// One level: 192 tile codes, cell = column + 16 * row. Codes other than the
// five letters are kept as they are.
using TBoard = std::array<char, niv::Cells>;

// A board of 192 empty floor codes.
TBoard BlankBoard();

class TEdit;

class TLevelSet : public QObject {
    Q_OBJECT
public:
    TLevelSet();

    // The boards in level order. Never empty.
    std::vector<TBoard> Levels;
    // True when the set has changes that are not saved. It follows the undo
    // stack: undoing back to the saved state clears it. Adding an empty level
    // alone does not set it (an empty level holds nothing worth a question).
    bool Modified = false;

    int Count() const { return int(Levels.size()); }

    // The steps of every edit, for Undo, Redo and their texts.
    QUndoStack* Stack() { return &stack; }

    // Files larger than this are refused before anything is read: no set of
    // that size is a level set, and reading it would exhaust memory.
    static constexpr qint64 MaxFileSize = qint64(niv::Cells) * 100000;

    enum class ReadResult { Ok, Failed, NoLevel, TooLarge };
    // Replaces the set with the whole records of the file; a trailing part
    // record is ignored. On any failure, when the file holds no whole record
    // or is larger than MaxFileSize, the set is left exactly as it was and
    // error says why (the system's message for input/output errors). On
    // success the undo stack is emptied and Modified becomes false.
    // A path that is not a regular file (a folder, a fifo, a device) is
    // refused before it is opened. TrailingBytes tells how many bytes after
    // the last whole record the last read left out.
    ReadResult Read(const QString& path, QString& error);
    qint64 TrailingBytes = 0;

    // Writes every level in order as one record, through a temporary file in
    // the target's folder that replaces the target only once every byte is
    // written and flushed: a failed write leaves the old file whole. On
    // success the present state becomes the saved one (Modified false); on
    // failure Modified is left as it was and error holds the system's message,
    // or names the folder when the temporary file cannot be made there.
    bool Write(const QString& path, QString& error);

    // A new set of one empty level, with nothing to undo and Modified false.
    void Reset();

    // Edits. Each is one undo step; after it is done, undone or redone the
    // set emits Changed with the level to show.
    // Paints one cell. Between BeginStroke and EndStroke the cells painted on
    // that level make a single step (a stroke of the mouse, press to release).
    void SetTile(int level, int cell, char code);
    void BeginStroke(int level);
    void EndStroke();
    // Puts the stroke's level back as it was when the stroke began (a
    // rectangle follows the pointer by being drawn afresh on each move).
    void RestoreStroke();
    const TBoard& StrokeStart() const { return strokeBefore; }
    bool Stroking() const { return strokeLevel >= 0; }
    // An empty level inserted after level `after`.
    void InsertAfter(int after);
    // A copy of level n inserted after it.
    void Duplicate(int n);
    // Level n replaced by another board, or a board inserted after level
    // `after`; text names the step.
    void Replace(int n, const TBoard& board, const QString& text);
    void InsertBoardAfter(int after, const TBoard& board, const QString& text);
    // Removes level n; the only level is emptied instead.
    void Remove(int n);
    // Fills level n with empty floor.
    void Clear(int n);
    // Exchanges level n with level n + delta (delta -1 or +1); false, and no
    // step, when that place lies outside the set.
    bool MoveLevel(int n, int delta);

    void Undo();
    void Redo();

signals:
    // The boards changed: the window redraws, showing level `show`.
    void Changed(int show);

private:
    friend class TEdit;
    void Push(TEdit* edit);
    void UpdateModified();

    QUndoStack stack;
    int strokeLevel = -1;
    TBoard strokeBefore{};
};
