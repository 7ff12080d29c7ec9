// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "Settings.h"
#include "Translate.h"

namespace {

// A text of the dialog in the player's language, from the game's catalogue.
QString TrQ(const char* english) { return QString::fromUtf8(Tr(english)); }

} // namespace

// Builds the controls, connects them and then sets the starting state. Entry i of sizeBox stands
// for sizes[i] throughout the class, so the two lists must grow together and keep the same order.
SetupDialog::SetupDialog(std::vector<SetupResolution> sizes, std::function<void()> startGame, QWidget* parent)
    : QDialog(parent), sizes(std::move(sizes)), startGame(std::move(startGame))
{
    setWindowTitle(TrQ("Calbra setup"));
    sizeBox = new QComboBox(this);
    // The parameter of the same name has been moved from by now; this-> reaches the member that
    // holds the list.
    for (const SetupResolution& size : this->sizes)
        sizeBox->addItem(QStringLiteral("%1 x %2").arg(size.width).arg(size.height));
    fullScreenBox = new QCheckBox(TrQ("Full screen"), this);
    depthBox = new QComboBox(this);
    // The number travels as item data; Chosen and Show work with that, so the visible text can
    // change freely.
    for (int depth : kSetupDepths)
        depthBox->addItem(QStringLiteral("%1 bits").arg(depth), depth);
    // Starts on the last depth of the list, 32 bits.
    depthBox->setCurrentIndex(depthBox->count() - 1);
    rateBox = new QComboBox(this);
    errorLabel = new QLabel(this);
    errorLabel->hide();

    auto* form = new QFormLayout;
    form->addRow(TrQ("Resolution"), sizeBox);
    form->addRow(QString(), fullScreenBox);
    form->addRow(TrQ("Colour depth"), depthBox);
    form->addRow(TrQ("Refresh rate"), rateBox);
    manualBox = new QCheckBox(TrQ("Open the manual in the browser when the game ends"), this);
    manualBox->setChecked(ReadOpenManualOnQuit());
    form->addRow(QString(), manualBox);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(TrQ("Play"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(TrQ("Quit"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(errorLabel);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &SetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SetupDialog::reject);
    connect(sizeBox, &QComboBox::currentIndexChanged, this, [this] { FillRates(); });
    connect(fullScreenBox, &QCheckBox::toggled, this, [this](bool on) {
        depthBox->setEnabled(on);
        rateBox->setEnabled(on);
    });
    // A window is the safe first choice: it never changes the display.
    fullScreenBox->setChecked(false);
    // The box starts unchecked, so the call above emits no toggled signal and the two lists have
    // to be disabled by hand.
    depthBox->setEnabled(false);
    rateBox->setEnabled(false);
    // The size list was filled before its signal was connected, so the first set of rates needs
    // this call.
    FillRates();
}

// Rebuilds the rates for the selected size. Clearing drops the earlier choice, and the selection
// falls back to "Default", whose data is 0.
void SetupDialog::FillRates()
{
    rateBox->clear();
    rateBox->addItem(TrQ("Default"), 0);
    int index = sizeBox->currentIndex();
    if (index >= 0 && index < static_cast<int>(sizes.size()))
        for (int rate : sizes[index].rates)
            rateBox->addItem(QStringLiteral("%1 Hz").arg(rate), rate);
}

SetupMode SetupDialog::Chosen() const
{
    SetupMode mode;
    int index = sizeBox->currentIndex();
    // With no size selected the result keeps width 0, which accept refuses to write.
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        return mode;
    mode.width = sizes[index].width;
    mode.height = sizes[index].height;
    // For a window, depth and refresh stay 0 whatever the disabled lists show; depth 0 is what
    // marks a window.
    if (fullScreenBox->isChecked()) {
        mode.depth = depthBox->currentData().toInt();
        mode.refresh = rateBox->currentData().toInt();
    }
    return mode;
}

void SetupDialog::Show(const SetupMode& mode)
{
    auto it = std::find_if(sizes.begin(), sizes.end(), [&](const SetupResolution& r) {
        return r.width == mode.width && r.height == mode.height;
    });
    if (it == sizes.end()) {
        // Goes into sizes before the combo box: adding the first item to an empty box selects it
        // and runs FillRates, which reads sizes.
        sizes.push_back({mode.width, mode.height, {}});
        sizeBox->addItem(QStringLiteral("%1 x %2").arg(mode.width).arg(mode.height));
        // push_back may have moved the elements, so the iterator is renewed before use.
        it = sizes.end() - 1;
    }
    if (mode.refresh >= 2 && std::find(it->rates.begin(), it->rates.end(), mode.refresh) == it->rates.end()) {
        it->rates.push_back(mode.refresh);
        std::sort(it->rates.begin(), it->rates.end());
    }
    sizeBox->setCurrentIndex(static_cast<int>(it - sizes.begin()));
    // setCurrentIndex signals only a change of index. If the size was already selected, a rate
    // added above would otherwise not appear.
    FillRates();
    fullScreenBox->setChecked(mode.depth != 0);
    if (mode.depth != 0) {
        int depth = depthBox->findData(mode.depth);
        if (depth >= 0)
            depthBox->setCurrentIndex(depth);
        // A refresh of 0 or 1 selects "Default"; 60 selects "60 Hz", which is present by now
        // because missing rates were added above.
        int rate = rateBox->findData(mode.refresh >= 2 ? mode.refresh : 0);
        if (rate >= 0)
            rateBox->setCurrentIndex(rate);
    }
}

void SetupDialog::accept()
{
    SetupMode mode = Chosen();
    // The tests run left to right and stop at the first failure. The dialog then stays open with
    // the message, and the game is not started.
    if (mode.width == 0 || !WriteResolution(mode) || !WriteOpenManualOnQuit(manualBox->isChecked())) {
        errorLabel->setText(TrQ("The setting could not be written to Ini/Options.ini."));
        errorLabel->show();
        return;
    }
    // The dialog is closed as accepted before the callback runs, which may be empty.
    QDialog::accept();
    if (startGame)
        startGame();
}
