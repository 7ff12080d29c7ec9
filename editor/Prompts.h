// SPDX-License-Identifier: GPL-3.0-or-later
// The questions and file dialogs of the editor window behind one interface,
// so that tests can answer them. TDialogPrompts shows the real boxes: titles
// "Confirmation" and "Erreur", buttons "Oui", "Non", "Annuler" and "OK".
#pragma once
#include <QString>

class QWidget;

class TPrompts {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~TPrompts() = default;

    // A confirmation box: Oui / Non, or Oui / Non / Annuler when withCancel.
    // Closing the box answers Non, or Annuler when that button exists.
    virtual Answer Confirm(QWidget* parent, const QString& text, bool withCancel) = 0;
    // An error box with OK. A carriage return (13) in text starts a new line.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // The open dialog for level-set files (the file must exist), starting at
    // folder with fileName chosen; the full path chosen, empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& fileName) = 0;
    // The save dialog for level-set files: adds ".niv" to a name without an
    // extension and asks before replacing a file; empty when cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& folder, const QString& fileName) = 0;
    // Asks for a level number from 0 to maximum, offering current; false when
    // cancelled.
    virtual bool AskLevel(QWidget* parent, int maximum, int current, int& chosen) = 0;
    // A warning box (title "Avertissement") with OK.
    virtual void Warning(QWidget* parent, const QString& text) = 0;
    // What "Générer" makes: a level whose difficulty figure lies from
    // minimum to maximum, put in place of the shown level or into a new
    // level after it; the values given are offered. False when cancelled.
    virtual bool AskGenerate(QWidget* parent, double& minimum, double& maximum, bool& newLevel) = 0;
};

class TDialogPrompts : public TPrompts {
public:
    Answer Confirm(QWidget* parent, const QString& text, bool withCancel) override;
    void Error(QWidget* parent, const QString& text) override;
    QString OpenFileName(QWidget* parent, const QString& folder, const QString& fileName) override;
    QString SaveFileName(QWidget* parent, const QString& folder, const QString& fileName) override;
    bool AskLevel(QWidget* parent, int maximum, int current, int& chosen) override;
    void Warning(QWidget* parent, const QString& text) override;
    bool AskGenerate(QWidget* parent, double& minimum, double& maximum, bool& newLevel) override;
};
