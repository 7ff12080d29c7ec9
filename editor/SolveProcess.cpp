/*
 * Runs the external solver on a set of boards and turns its text output into one answer per board.
 * Start writes the boards to a temporary file, launches the process and arms the time limit; from
 * then on the process signals, the timer or Cancel end the run through Done. Done clears the
 * process and the file before it emits Finished, while the parsed answers and the error detail
 * stay readable until the next Start. A non-null process pointer is what marks a run as under way.
 */
#include "SolveProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

// The environment value is returned unchecked, so a set but empty variable yields an empty path,
// which Start reports as NotFound. The path found beside the editor comes back canonical, with
// ".." and symbolic links resolved.
QString TSolveProcess::Program()
{
    if (qEnvironmentVariableIsSet(ProgramVariable)) return qEnvironmentVariable(ProgramVariable);
    // Beside the editor in the game's folder; from an installed editor in
    // bin, in the programs' folder lib/calbra beside it; else on the PATH.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& place : {here + QStringLiteral("/calbra-solve"), here + QStringLiteral("/../lib/calbra/calbra-solve")}) {
        const QFileInfo program(place);
        if (program.isFile() && program.isExecutable()) return program.canonicalFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("calbra-solve"));
}

TSolveProcess::TSolveProcess(QObject* parent) : QObject(parent)
{
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, [this] {
        // If start reports its failure before it returns, Done has already run when Start arms the
        // timer; the later timeout then finds no process and must do nothing.
        if (!Running()) return;
        // Output must be read before Done lets go of the process; levels reported before the limit
        // keep their answers.
        answers = ParseReport(QString::fromUtf8(process->readAllStandardOutput()), count);
        Done(Status::TimedOut);
    });
}

TSolveProcess::~TSolveProcess()
{
    if (process) {
        // Disconnecting first keeps the kill from calling back into an object that is being
        // destroyed.
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

bool TSolveProcess::Running() const { return process != nullptr; }

void TSolveProcess::Start(const std::vector<TBoard>& levels, int timeLimitMs, long long maxStates)
{
    // This emits Finished before the new run touches any field, so a directly connected slot still
    // sees the previous answers.
    if (Running()) Done(Status::Cancelled);
    count = int(levels.size());
    answers.assign(levels.size(), TSolveAnswer());
    detail.clear();
    program = Program();
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        // Reported from the event loop, as every other answer is.
        QMetaObject::invokeMethod(this, [this] { emit Finished(Status::NotFound); }, Qt::QueuedConnection);
        return;
    }
    file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/calbra-editor-XXXXXX.niv"));
    bool written = file->open();
    for (const TBoard& board : levels) {
        // A short write counts as a failure, and after the first one no further board is written.
        written = written && file->write(board.data(), niv::Cells) == niv::Cells;
    }
    written = written && file->flush();
    if (!written) {
        detail = file->errorString();
        file.reset();
        QMetaObject::invokeMethod(this, [this] { emit Finished(Status::Failed); }, Qt::QueuedConnection);
        return;
    }
    // Closing keeps the file on disk under its name; it is removed when the object is reset in
    // Done.
    file->close();

    process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that fails to start never emits finished, so this is the only handler that can
        // end such a run.
        if (error != QProcess::FailedToStart) return;  // the others end with finished
        detail = process->errorString();
        Done(QFileInfo(program).exists() ? Status::Failed : Status::NotFound);
    });
    connect(process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus exitStatus) {
        const QString report = QString::fromUtf8(process->readAllStandardOutput());
        const QString errors = QString::fromUtf8(process->readAllStandardError()).trimmed();
        answers = ParseReport(report, count);
        // Exit codes 0 and 1 both count as a completed run; a crash or a higher code is a failure,
        // though whatever was parsed stays in answers.
        if (exitStatus != QProcess::NormalExit || exitCode > 1) {
            detail = errors.isEmpty() ? process->errorString() : errors;
            Done(Status::Failed);
        } else {
            Done(Status::Done);
        }
    });
    process->start(program, {QStringLiteral("--pushes"), QStringLiteral("--max-states"),
                             QString::number(maxStates), QStringLiteral("--"), file->fileName()});
    limit.start(timeLimitMs);
}

void TSolveProcess::Cancel()
{
    if (Running()) Done(Status::Cancelled);
}

void TSolveProcess::Done(Status status)
{
    limit.stop();
    if (process) {
        QProcess* ended = process;
        // Cleared before Finished goes out, so Running is false in its slots and they may call
        // Start again.
        process = nullptr;
        ended->disconnect(this);
        if (ended->state() != QProcess::NotRunning) {
            ended->kill();
            ended->waitForFinished(1000);  // SIGKILL: the wait is short
        }
        // Done can run inside a signal of this very process, so deletion waits for the event loop.
        ended->deleteLater();
    }
    // Must come before the signal: a slot that starts a new run stores its own file here.
    file.reset();
    emit Finished(status);
}

// With count 3, "level 2: 14 moves (5 pushes, 1 switch), 8 ms: left up" sets result[2] to Solved
// with 14 moves, 5 pushes and the actions left and up. With count 2 the same line is skipped,
// since levels count from 0.
std::vector<TSolveAnswer> TSolveProcess::ParseReport(const QString& report, int count)
{
    std::vector<TSolveAnswer> result(size_t(std::max(count, 0)));
    static const QRegularExpression line(QStringLiteral("^\\s*level (\\d+): (.*)$"));
    static const QRegularExpression solved(QStringLiteral(
        "^(\\d+) moves? \\((\\d+) push(?:es)?, \\d+ switch(?:es)?\\).*? ms:(.*)$"));
    for (const QString& text : report.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text.trimmed());
        if (!m.hasMatch()) continue;
        bool ok = false;
        const int level = m.captured(1).toInt(&ok);
        if (!ok || level < 0 || level >= count) continue;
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
            // Takes everything after the first colon, so later colons stay in the reason; without
            // a colon it is empty.
            answer.reason = rest.section(QLatin1Char(':'), 1).trimmed();
        } else if (rest.startsWith(QLatin1String("given up"))) {
            answer.outcome = TSolveAnswer::Outcome::GaveUp;
        }
    }
    return result;
}
