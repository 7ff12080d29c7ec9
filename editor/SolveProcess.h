// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the level solver, calbra-solve, about levels. The editor links nothing
// of the game, so the solver runs as a separate program: the levels go to it
// in a temporary .niv file, its report is read from its output, and a time
// limit ends it. Nothing here waits: the answer comes with Finished.
#pragma once
#include "LevelSet.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class QTemporaryFile;

struct TSolveAnswer {
    enum class Outcome {
        Solved,      // a solution with the fewest pushes is known
        Unsolvable,  // every position was searched: no solution
        Unfit,       // not a playable level (no ball, two crates ...)
        GaveUp,      // too many positions, or the time limit
        Unknown,     // the solver did not report on this level
    };
    Outcome outcome = Outcome::Unknown;
    int pushes = 0;
    int moves = 0;
    // The keys of the solution: "left", "up", "right", "down", "switch".
    QStringList actions;
    // The solver's reason for an unfit level.
    QString reason;
    // From the figures line, when asked for: the positions from which the
    // level can no longer be solved (-1 when not given) and the difficulty
    // figure (empty when the solver gives none).
    long long deadEnds = -1;
    QString difficulty;
};

class TSolveProcess : public QObject {
    Q_OBJECT
public:
    // The environment variable that names the solver program to use instead
    // of looking for it.
    static constexpr const char* ProgramVariable = "CALBRA_SOLVE";

    // The solver program: the one named by CALBRA_SOLVE when it is set (even
    // when that file does not exist), else calbra-solve beside the editor or
    // in ../lib/calbra from it, else on the PATH. Empty when none is found.
    static QString Program();
    // The same search for any of the game's programs: the one named by the
    // environment variable when it is set, else name beside the editor, in
    // ../lib/calbra from it, or on the PATH. Empty when none is found.
    static QString FindProgram(const QString& name, const char* variable);
    // The name pattern of the temporary level files this editor makes
    // (removed by RemoveStaleFiles once it no longer runs).
    static QString TemporaryPattern();

    explicit TSolveProcess(QObject* parent = nullptr);
    ~TSolveProcess() override;

    enum class Status { Done, NotFound, Failed, TimedOut, Cancelled };

    // Starts the solver on these levels. Any search under way is cancelled
    // first. maxStates bounds each level's search; timeLimitMs the whole run;
    // figures asks for the dead ends and the difficulty figure as well.
    void Start(const std::vector<TBoard>& levels, int timeLimitMs, long long maxStates, bool figures = false);
    bool Running() const;
    // Ends a search under way; Finished follows with Cancelled.
    void Cancel();

    // The answers of the last run, one per level (Unknown where none came).
    const std::vector<TSolveAnswer>& Answers() const { return answers; }
    // The program tried last, for messages.
    const QString& ProgramTried() const { return program; }
    // The system's or the solver's own words when the run failed.
    const QString& Detail() const { return detail; }

    // Reads the solver's report into one answer per level.
    static std::vector<TSolveAnswer> ParseReport(const QString& report, int count);

    // The most the solver may write for a run of count levels: a report is
    // a few lines per level, so more means a broken program, which is ended
    // before it fills the editor's memory.
    static qint64 MaxReport(int count) { return qint64(1) << 20 | qint64(count) * 8192; }

    // Removes the temporary level files that editors no longer running left
    // behind (an editor killed outright cannot remove its own).
    static void RemoveStaleFiles();

signals:
    void Finished(TSolveProcess::Status status);

private:
    void Done(Status status);
    void ReadOutput();

    QProcess* process = nullptr;
    std::unique_ptr<QTemporaryFile> file;
    QTimer limit;
    QString program;
    QString detail;
    std::vector<TSolveAnswer> answers;
    int count = 0;
    QByteArray report, errors;
};
