// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the editor's tests: prompts answered from a script, boards
// written as text, and checks of what the board picture shows.
#pragma once
#include "LevelSet.h"
#include "MainForm.h"
#include "Prompts.h"

#include <QByteArray>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Records every box and dialog the window shows and answers them in order.
class TScriptedPrompts : public TPrompts {
public:
    struct Shown {
        QString kind;  // "confirm", "error", "warning", "open", "save", "level", "generate"
        QString text;  // message, or the dialog's starting folder
        bool withCancel = false;
    };
    QList<Shown> shown;
    QList<Answer> answers;  // for Confirm; when none is left the answer is Non
    QStringList files;      // for the dialogs; an empty entry, or none left, cancels
    QList<int> levels;      // for AskLevel; none left cancels
    // For AskGenerate: minimum, maximum and 1 for a new level; none left cancels.
    QList<QList<double>> generate;

    Answer Confirm(QWidget*, const QString& text, bool withCancel) override;
    void Error(QWidget*, const QString& text) override;
    QString OpenFileName(QWidget*, const QString& folder, const QString& fileName) override;
    QString SaveFileName(QWidget*, const QString& folder, const QString& fileName) override;
    bool AskLevel(QWidget*, int maximum, int current, int& chosen) override;
    void Warning(QWidget*, const QString& text) override;
    bool AskGenerate(QWidget*, double& minimum, double& maximum, bool& newLevel) override;

    QStringList Texts(const QString& kind) const;
    void Clear() { shown.clear(); }
};

// A board from 12 rows of 16 codes; whitespace is ignored and '.' stands
// for empty floor, so tables of levels stay readable.
TBoard BoardFrom(const QString& rows);
QByteArray Bytes(const TBoard& board);
QByteArray Bytes(const std::vector<TBoard>& levels);

// Empty when every cell of the board picture shows the picture of its code
// in board (cells with other codes are skipped); else the first cell that
// does not, as "column,row".
QString PictureMismatch(const TMainForm& form, const TBoard& board);

// True when the label's text, wrapped to its width, fits its height: the
// author reads it whole.
bool ShownWhole(const QLabel& label);

// Writes bytes to path; false on failure.
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// The centre of a cell of the board picture, in its own coordinates.
QPoint CellCentre(int column, int row);

// The set-up every editor test shares: a window answered by scripted prompts,
// made afresh for each test function, and a temporary folder for its files.
// A test class derives from it and calls StartForm from init and EndForm from
// cleanup.
class TEditorTest : public QObject {
protected:
    TScriptedPrompts* prompts = nullptr;
    std::unique_ptr<TMainForm> form;
    QTemporaryDir folder;
    QString path;  // the file OpenLevels wrote

    void StartForm();
    // Closes the window without its question and empties the folder.
    void EndForm();

    // Writes the levels to a file of the folder and opens it in the window.
    void OpenLevels(const std::vector<TBoard>& levels, const QString& name = QStringLiteral("test.niv"));
    // Opens a set of levels where level k holds a single wall at cell k, so
    // that each level can be told from the others.
    void OpenMarkedSet(int count);
    // The levels as their markers: "0 _ 1" for level 0, a blank level, level 1.
    QString Markers() const;
    // A stand-in program made in the folder from the body of a shell script,
    // run directly (no shell is asked to start it); its path.
    QString Script(const QString& name, const QByteArray& body);
};
