// SPDX-License-Identifier: GPL-3.0-or-later
#include "Prompts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace {

// The text is looked up on each call, so it follows the translator installed at that moment. The
// part in brackets is the pattern the dialog filters by, so a translation must keep "(*.niv)".
QString LevelFilter() { return QCoreApplication::translate("TPrompts", "Fichiers Niveaux (*.niv)"); }

// Message texts break their lines with carriage returns; the box wants line feeds.
QString Lines(const QString& text)
{
    QString shown = text;
    // The pair goes first: were single returns replaced before it, "a\r\nb" would turn into two
    // line feeds and show an empty line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QChar(13), QChar(10));
    return shown;
}

// Shared by the open and save dialogs, which set their modes before calling it. An empty folder or
// file name leaves the dialog's own default in place.
void Prepare(QFileDialog& dialog, const QString& folder, const QString& fileName)
{
    dialog.setNameFilter(LevelFilter());
    dialog.setSizeGripEnabled(true);
    // The folder is set before the file because a bare file name is looked up in the dialog's
    // current folder.
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
}

}  // namespace

TPrompts::Answer TDialogPrompts::Confirm(QWidget* parent, const QString& text, bool withCancel)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("TPrompts", "Confirmation"), Lines(text),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QCoreApplication::translate("TPrompts", "Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("TPrompts", "Non"), QMessageBox::NoRole);
    // Stays null without a third button; the code below tests this pointer rather than withCancel.
    QPushButton* cancel = withCancel ? box.addButton(QCoreApplication::translate("TPrompts", "Annuler"), QMessageBox::RejectRole)
                                     : nullptr;
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    // Whatever is neither Oui nor Non, even no clicked button at all, counts as Cancel here. In a
    // two-button box it falls through to No, so Yes needs a real click.
    if (cancel && box.clickedButton() != no) return Answer::Cancel;
    return Answer::No;
}

void TDialogPrompts::Error(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("TPrompts", "Erreur"), Lines(text), QMessageBox::NoButton,
                    parent);
    box.addButton(QCoreApplication::translate("TPrompts", "OK"), QMessageBox::AcceptRole);
    box.exec();
}

QString TDialogPrompts::OpenFileName(QWidget* parent, const QString& folder, const QString& fileName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Prepare(dialog, folder, fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    // The path is made absolute and tidied as text: "/a/b/../c.niv" becomes "/a/c.niv". Symbolic
    // links are not resolved.
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

QString TDialogPrompts::SaveFileName(QWidget* parent, const QString& folder, const QString& fileName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Given without the dot. "level" is returned as "level.niv", while "level.txt" keeps its own
    // extension.
    dialog.setDefaultSuffix(QStringLiteral("niv"));
    // The option is a negative one: false keeps the question before overwriting.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    Prepare(dialog, folder, fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

bool TDialogPrompts::AskLevel(QWidget* parent, int maximum, int current, int& chosen)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("TPrompts", "Aller au niveau"));
    dialog.setLabelText(QCoreApplication::translate("TPrompts", "Numéro du niveau (de 0 à %1) :").arg(maximum));
    dialog.setInputMode(QInputDialog::IntInput);
    // The range comes before the value, since the spin box clips a value to the range in force.
    // With maximum 9, a current of 12 is offered as 9.
    dialog.setIntRange(0, maximum);
    dialog.setIntValue(current);
    dialog.setOkButtonText(QCoreApplication::translate("TPrompts", "OK"));
    dialog.setCancelButtonText(QCoreApplication::translate("TPrompts", "Annuler"));
    if (dialog.exec() != QDialog::Accepted) return false;
    // Written on acceptance only; after a cancel the caller's variable is unchanged.
    chosen = dialog.intValue();
    return true;
}

void TDialogPrompts::Warning(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("TPrompts", "Avertissement"), Lines(text), QMessageBox::NoButton,
                    parent);
    box.addButton(QCoreApplication::translate("TPrompts", "OK"), QMessageBox::AcceptRole);
    box.exec();
}

// The three references carry the offered values in and the chosen ones out. They are written after
// acceptance, so a cancel leaves them as they were.
bool TDialogPrompts::AskGenerate(QWidget* parent, double& minimum, double& maximum, bool& newLevel)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("TPrompts", "Générer un niveau"));
    auto* layout = new QFormLayout(&dialog);
    // Makes one difficulty field, owned by the dialog and freed with it. Decimals and range are
    // set before the value, which is then rounded and clipped to them: 3.14 shows as 3.1 and 120
    // as 99.9.
    auto spin = [&dialog](double value) {
        auto* box = new QDoubleSpinBox(&dialog);
        box->setDecimals(1);
        box->setRange(0.0, 99.9);
        box->setSingleStep(0.5);
        box->setValue(value);
        return box;
    };
    QDoubleSpinBox* from = spin(minimum);
    QDoubleSpinBox* to = spin(maximum);
    layout->addRow(QCoreApplication::translate("TPrompts", "Difficulté au moins :"), from);
    layout->addRow(QCoreApplication::translate("TPrompts", "Difficulté au plus :"), to);
    // Both radio buttons have the dialog as parent, which makes them exclusive, so reading insert
    // alone at the end tells the choice.
    auto* replace = new QRadioButton(QCoreApplication::translate("TPrompts", "Remplacer ce niveau"), &dialog);
    auto* insert = new QRadioButton(QCoreApplication::translate("TPrompts", "Dans un nouveau niveau après celui-ci"), &dialog);
    (newLevel ? insert : replace)->setChecked(true);
    layout->addRow(replace);
    layout->addRow(insert);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QCoreApplication::translate("TPrompts", "Générer"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate("TPrompts", "Annuler"), QDialogButtonBox::RejectRole);
    // The button box merely emits signals; without these two connections its buttons would not end
    // exec().
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The bounds may be entered in either order: 7.5 and 3.0 give minimum 3.0 and maximum 7.5.
    // Both lines read the fields, not the references, so writing minimum first does not disturb
    // maximum.
    minimum = std::min(from->value(), to->value());
    maximum = std::max(from->value(), to->value());
    newLevel = insert->isChecked();
    return true;
}
