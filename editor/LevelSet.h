// The level set being edited: the document of the editor window. It owns the
// boards and the flag that says whether they differ from the file on disk; the
// window shows them and mirrors the flag. Reading and writing follow the .niv
// format: a plain sequence of 192-byte records, one per level, nothing else.
#pragma once
#include <QString>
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

class TLevelSet {
public:
    TLevelSet();

    // The boards in level order. Never empty.
    std::vector<TBoard> Levels;
    // True when the set has changes that are not saved.
    bool Modified = false;

    int Count() const { return int(Levels.size()); }

    enum class ReadResult { Ok, Failed, NoLevel };
    // Replaces the set with the whole records of the file; a trailing part
    // record is ignored. On any failure, or when the file holds no whole
    // record, the set is left exactly as it was and error says why (the
    // system's message for input/output errors). Modified becomes false on
    // success.
    ReadResult Read(const QString& path, QString& error);

    // Writes every level in order as one record, through a temporary file in
    // the target's folder that replaces the target only once every byte is
    // written and flushed: a failed write leaves the old file whole. Modified
    // becomes false on success and is left as it was on failure, when error
    // holds the system's message.
    bool Write(const QString& path, QString& error);
};
