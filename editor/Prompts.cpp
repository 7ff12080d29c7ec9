#include "Prompts.h"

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

const QString LevelFilter = QStringLiteral("Fichiers Niveaux (*.niv)");

// Message texts break their lines with carriage returns; the box wants line feeds.
QString Lines(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QChar(13), QChar(10));
    return shown;
}

void Prepare(QFileDialog& dialog, const QString& folder, const QString& fileName)
{
    dialog.setNameFilter(LevelFilter);
    dialog.setSizeGripEnabled(true);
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
    dialog.setDefaultSuffix(QStringLiteral("niv"));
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
    dialog.setIntRange(0, maximum);
    dialog.setIntValue(current);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.intValue();
    return true;
}

void TDialogPrompts::Warning(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Avertissement"), Lines(text), QMessageBox::NoButton,
                    parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool TDialogPrompts::AskGenerate(QWidget* parent, double& minimum, double& maximum, bool& newLevel)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Générer un niveau"));
    auto* layout = new QFormLayout(&dialog);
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
    layout->addRow(QStringLiteral("Difficulté au moins :"), from);
    layout->addRow(QStringLiteral("Difficulté au plus :"), to);
    auto* replace = new QRadioButton(QStringLiteral("Remplacer ce niveau"), &dialog);
    auto* insert = new QRadioButton(QStringLiteral("Dans un nouveau niveau après celui-ci"), &dialog);
    (newLevel ? insert : replace)->setChecked(true);
    layout->addRow(replace);
    layout->addRow(insert);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Générer"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    minimum = std::min(from->value(), to->value());
    maximum = std::max(from->value(), to->value());
    newLevel = insert->isChecked();
    return true;
}
