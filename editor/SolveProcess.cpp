// SPDX-License-Identifier: GPL-3.0-or-later
#include "SolveProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The temporary level files are named after the editor's process, so that
// one left by an editor that was killed can be told from a live one's.
const QString FilePrefix = QStringLiteral("calbra-editor-");

// For process 4321 the name part is "calbra-editor-4321-XXXXXX.niv", and QTemporaryFile replaces
// the X's with characters that make it unique. RemoveStaleFiles reads the number back from between
// the prefix and the next hyphen, so the two must change together.
QString FilePattern()
{
    return QDir::tempPath() + QLatin1Char('/') + FilePrefix + QString::number(QCoreApplication::applicationPid()) +
           QStringLiteral("-XXXXXX.niv");
}

}  // namespace

void TSolveProcess::RemoveStaleFiles()
{
    const QDir temp(QDir::tempPath());
    const QStringList names = temp.entryList({FilePrefix + QStringLiteral("*-*.niv")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        // "calbra-editor-4321-Ab12Cd.niv" loses its prefix, and the part before the first hyphen
        // gives 4321.
        const qint64 pid = name.mid(FilePrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        // Zero and negative numbers must not reach kill(), where they stand for groups of
        // processes instead of one.
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid()) continue;
        // kill(pid, 0) fails with ESRCH only when no such process exists.
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH && QFileInfo(temp.filePath(name)).isWritable()) {
            QFile::remove(temp.filePath(name));
        }
    }
}

QString TSolveProcess::Program() { return FindProgram(QStringLiteral("calbra-solve"), ProgramVariable); }

QString TSolveProcess::FindProgram(const QString& name, const char* variable)
{
    // A variable that is set wins outright, even if it is empty or names a missing file: the
    // places below are not tried, and Start then reports NotFound.
    if (qEnvironmentVariableIsSet(variable)) return qEnvironmentVariable(variable);
    // Beside the editor in the game's folder; from an installed editor in
    // bin, in the programs' folder lib/calbra beside it; else on the PATH.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& place : {here + QLatin1Char('/') + name, here + QStringLiteral("/../lib/calbra/") + name}) {
        const QFileInfo program(place);
        if (program.isFile() && program.isExecutable()) return program.canonicalFilePath();
    }
    // Empty when nothing is found, which Start checks for.
    return QStandardPaths::findExecutable(name);
}

QString TSolveProcess::TemporaryPattern() { return FilePattern(); }

TSolveProcess::TSolveProcess(QObject* parent) : QObject(parent)
{
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, [this] {
        // The timer can be armed without a run: if process->start() reports its failure before
        // returning, Done has already stopped the limit when Start sets it going.
        if (!Running()) return;
        ReadOutput();
        answers = ParseReport(QString::fromUtf8(report), count);
        Done(Status::TimedOut);
    });
}

TSolveProcess::~TSolveProcess()
{
    if (process) {
        // Disconnected first, because waitForFinished can emit finished, and its handler must not
        // run on an object being destroyed. The QProcess is a child of this object and is deleted
        // with it.
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

// The pointer is the run's state: set in Start, cleared in Done.
bool TSolveProcess::Running() const { return process != nullptr; }

void TSolveProcess::Start(const std::vector<TBoard>& levels, int timeLimitMs, long long maxStates, bool figures)
{
    // The earlier run's Finished(Cancelled) is emitted here, before the fields are reset for the
    // new one.
    if (Running()) Done(Status::Cancelled);
    // The initialiser of a static runs once, so stale files are cleared at the first Start of the
    // program and not at later ones.
    static const bool cleaned = (RemoveStaleFiles(), true);
    Q_UNUSED(cleaned);
    count = int(levels.size());
    // One default answer per level from the outset, so answers has the right length even if the
    // run fails early.
    answers.assign(levels.size(), TSolveAnswer());
    detail.clear();
    report.clear();
    errors.clear();
    program = Program();
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        // Reported from the event loop, as every other answer is.
        QMetaObject::invokeMethod(this, [this] { emit Finished(Status::NotFound); }, Qt::QueuedConnection);
        return;
    }
    file = std::make_unique<QTemporaryFile>(FilePattern());
    bool written = file->open();
    for (const TBoard& board : levels) {
        // Boards are written end to end, niv::Cells bytes each, in the order of levels. After one
        // failed write, written stays false and the rest are skipped.
        written = written && file->write(board.data(), niv::Cells) == niv::Cells;
    }
    // Flushing brings out write errors still hidden by the buffer, such as a full disk, before the
    // solver is started.
    written = written && file->flush();
    if (!written) {
        detail = file->errorString();
        file.reset();
        QMetaObject::invokeMethod(this, [this] { emit Finished(Status::Failed); }, Qt::QueuedConnection);
        return;
    }
    // Closing keeps the file on disk; it is removed when the QTemporaryFile is destroyed, so file
    // must live until the solver has ended.
    file->close();

    process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // The solver ends with the editor, even one killed outright.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    connect(process, &QProcess::readyReadStandardOutput, this, &TSolveProcess::ReadOutput);
    connect(process, &QProcess::readyReadStandardError, this, &TSolveProcess::ReadOutput);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;  // the others end with finished
        detail = process->errorString();
        Done(QFileInfo(program).exists() ? Status::Failed : Status::NotFound);
    });
    connect(process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus exitStatus) {
        // Collects output still unread when the solver ended, before the report is parsed.
        ReadOutput();
        if (!Running()) return;  // ended for writing too much
        answers = ParseReport(QString::fromUtf8(report), count);
        // Exit codes 0 and 1 both count as a finished report; a crash or a code of 2 or more is a
        // failure.
        if (exitStatus != QProcess::NormalExit || exitCode > 1) {
            const QString words = QString::fromUtf8(errors).trimmed();
            detail = words.isEmpty() ? process->errorString() : words;
            Done(Status::Failed);
        } else {
            Done(Status::Done);
        }
    });
    QStringList arguments{QStringLiteral("--pushes"), QStringLiteral("--max-states"), QString::number(maxStates)};
    if (figures) arguments.append(QStringLiteral("--figures"));
    process->start(program, arguments + QStringList{QStringLiteral("--"), file->fileName()});
    limit.start(timeLimitMs);
}

// Takes what the solver wrote so far. Its report is kept up to MaxReport and
// its error output up to a screenful; a solver that writes more is ended.
void TSolveProcess::ReadOutput()
{
    // Done clears the pointer, so a late call has nothing to read.
    if (!process) return;
    report += process->readAllStandardOutput();
    const QByteArray more = process->readAllStandardError();
    // Keeps 4096 bytes in all: with 4000 held, 96 more are taken. The excess is read from the pipe
    // and dropped.
    errors += more.left(std::max<qsizetype>(0, 4096 - errors.size()));
    if (report.size() > MaxReport(count)) {
        report.clear();
        detail = tr("Le programme de résolution a écrit plus de %1 octets : il a été arrêté.")
                     .arg(MaxReport(count));
        Done(Status::Failed);
    }
}

void TSolveProcess::Cancel()
{
    if (Running()) Done(Status::Cancelled);
}

// Ends a run that has a process, whatever the reason, and announces it.
void TSolveProcess::Done(Status status)
{
    limit.stop();
    if (process) {
        QProcess* ended = process;
        // Cleared before the kill and the signal, so Running() is already false for whoever
        // receives Finished.
        process = nullptr;
        // Without this, the wait below could emit finished and report the same run twice.
        ended->disconnect(this);
        if (ended->state() != QProcess::NotRunning) {
            ended->kill();
            ended->waitForFinished(1000);  // SIGKILL: the wait is short
        }
        // Done may be running inside a signal of this very process, so it cannot be deleted on the
        // spot.
        ended->deleteLater();
    }
    file.reset();
    // Emitted last, when all is released, so that a receiver may call Start again.
    emit Finished(status);
}

// Goes through the report line by line, filling the answer whose index the level line names.
// Levels not mentioned keep the default answer, and a negative count gives an empty result.
std::vector<TSolveAnswer> TSolveProcess::ParseReport(const QString& report, int count)
{
    std::vector<TSolveAnswer> result(size_t(std::max(count, 0)));
    static const QRegularExpression line(QStringLiteral("^\\s*level (\\d+): (.*)$"));
    // "12 moves (3 pushes, 1 switch) in 5 ms: R R D" gives 12 moves, 3 pushes and the actions R,
    // R, D.
    static const QRegularExpression solved(QStringLiteral(
        "^(\\d+) moves? \\((\\d+) push(?:es)?, \\d+ switch(?:es)?\\).*? ms:(.*)$"));
    // Takes a whole entry between commas: "40 states, 7 dead, difficulty 2.5" gives 7, and the
    // next pattern takes 2.5 from the end of the line.
    static const QRegularExpression dead(QStringLiteral("(?:^|, )(\\d+) dead(?:,|$)"));
    static const QRegularExpression difficulty(QStringLiteral("(?:^|, )difficulty (\\d+(?:\\.\\d+)?)\\s*$"));
    int last = -1;  // the level the figures lines that follow belong to
    for (const QString& text : report.split(QLatin1Char('\n'))) {
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1String("figures: "))) {
            if (last < 0) continue;
            const QString figures = trimmed.mid(9);
            TSolveAnswer& answer = result[size_t(last)];
            if (const QRegularExpressionMatch d = dead.match(figures); d.hasMatch()) {
                answer.deadEnds = d.captured(1).toLongLong();
            }
            if (const QRegularExpressionMatch d = difficulty.match(figures); d.hasMatch()) {
                answer.difficulty = d.captured(1);
            }
            continue;
        }
        // Any line other than figures breaks the link, so figures after an unknown line or a level
        // out of range are not credited to an earlier level.
        last = -1;
        const QRegularExpressionMatch m = line.match(trimmed);
        if (!m.hasMatch()) continue;
        bool ok = false;
        const int level = m.captured(1).toInt(&ok);
        // toInt also fails on a number too large for int, which is skipped like one outside 0 to
        // count - 1.
        if (!ok || level < 0 || level >= count) continue;
        last = level;
        TSolveAnswer& answer = result[size_t(level)];
        const QString rest = m.captured(2);
        if (const QRegularExpressionMatch s = solved.match(rest); s.hasMatch()) {
            answer.outcome = TSolveAnswer::Outcome::Solved;
            answer.moves = s.captured(1).toInt();
            answer.pushes = s.captured(2).toInt();
            answer.actions = s.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (rest.startsWith(QLatin1String("no solution"))) {
            answer.outcome = TSolveAnswer::Outcome::Unsolvable;
        } else if (rest.startsWith(QLatin1String("not fit for play"))) {
            answer.outcome = TSolveAnswer::Outcome::Unfit;
            // All the text after the first colon, later colons included; empty when there is none.
            answer.reason = rest.section(QLatin1Char(':'), 1).trimmed();
        } else if (rest.startsWith(QLatin1String("given up"))) {
            answer.outcome = TSolveAnswer::Outcome::GaveUp;
        }
    }
    return result;
}
