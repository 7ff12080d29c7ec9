/*
 * Puts the editor's questions, errors and file choices to the user in modal Qt dialogs with French
 * labels. A method builds its dialog on the stack, blocks in exec() and turns the outcome into a
 * plain value, with a dismissed file or level dialog reported as an empty string or false. Message
 * texts pass through Lines and file dialogs through Prepare; no state is kept between calls.
 */
#include "Prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString LevelFilter = QStringLiteral("Fichiers Niveaux (*.niv)");

// Message texts break their lines with carriage returns; the box wants line feeds.
QString Lines(const QString& text)
{
    QString shown = text;
    // Pairs go first; otherwise "a\r\nb" would end up with two line feeds and show a blank line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QChar(13), QChar(10));
    return shown;
}

void Prepare(QFileDialog& dialog, const QString& folder, const QString& fileName)
{
    dialog.setNameFilter(LevelFilter);
    dialog.setSizeGripEnabled(true);
    // The folder is set before the name so that a bare file name is selected inside it. Empty
    // values leave the dialog's own defaults.
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
}

}  // namespace

TPrompts::Answer TDialogPrompts::Confirm(QWidget* parent, const QString& text, bool withCancel)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), Lines(text),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    QPushButton* cancel = withCancel ? box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole)
                                     : nullptr;
    box.setDefaultButton(yes);
    // Escape or closing the box counts as the mildest answer on offer: Annuler if present, else
    // Non.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (cancel && box.clickedButton() != no) return Answer::Cancel;
    return Answer::No;
}

void TDialogPrompts::Error(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), Lines(text), QMessageBox::NoButton,
                    parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

QString TDialogPrompts::OpenFileName(QWidget* parent, const QString& folder, const QString& fileName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Prepare(dialog, folder, fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

QString TDialogPrompts::SaveFileName(QWidget* parent, const QString& folder, const QString& fileName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added when the typed name has no extension: "jeu" becomes "jeu.niv".
    dialog.setDefaultSuffix(QStringLiteral("niv"));
    // Keeps the dialog's own question before an existing file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    Prepare(dialog, folder, fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

bool TDialogPrompts::AskLevel(QWidget* parent, int maximum, int current, int& chosen)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Aller au niveau"));
    dialog.setLabelText(QStringLiteral("Numéro du niveau (de 0 à %1) :").arg(maximum));
    dialog.setInputMode(QInputDialog::IntInput);
    // The range precedes the value, which is held within the limits in force when it is set.
    dialog.setIntRange(0, maximum);
    dialog.setIntValue(current);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // On cancel, chosen keeps the value the caller gave it.
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.intValue();
    return true;
}
