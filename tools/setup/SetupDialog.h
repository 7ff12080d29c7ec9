// SPDX-License-Identifier: GPL-3.0-or-later
// The display-mode dialog of calbra-setup: a size from the display's list,
// window or full screen, and for full screen the colour depth and refresh
// rate; and whether the game opens its manual when it ends. "Play" writes
// the settings and starts the game; "Quit" leaves everything as it was.
#pragma once
#include <QDialog>

#include <functional>
#include <vector>

#include "DisplayModes.h"

class QCheckBox;
class QComboBox;
class QLabel;

class SetupDialog : public QDialog {
public:
    // startGame runs after the setting has been written.
    SetupDialog(std::vector<SetupResolution> sizes, std::function<void()> startGame, QWidget* parent = nullptr);

    // The mode the controls show now.
    SetupMode Chosen() const;
    // Shows mode (a size not in the list is added to it).
    void Show(const SetupMode& mode);

    QComboBox* sizeBox;
    QCheckBox* fullScreenBox;
    QComboBox* depthBox;
    QComboBox* rateBox;
    QLabel* errorLabel;
    QCheckBox* manualBox; // Options.ini's OpenManualOnQuit

    void accept() override;

private:
    void FillRates();

    std::vector<SetupResolution> sizes;
    std::function<void()> startGame;
};
