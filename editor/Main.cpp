// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-editor: the level editor of Calbra. Its only window edits one level
// set; a .niv file named on the command line is opened at start.
#include "MainForm.h"
#include "Pictures.h"
#include "Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>
#include <QPixmap>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {

// SIGTERM, SIGINT and SIGHUP end the editor through its event loop, so that
// the window's members go as on a close: a solver under way is ended and its
// temporary file removed. The handler only notes the signal and wakes the
// loop through a pipe.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

void OnSignal(int number)
{
    signalled = number;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void EndOnSignals(QApplication& app)
{
    if (::pipe(signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);  // the loop ends: the byte need not be read
        QCoreApplication::exit(128 + int(signalled));
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    EndOnSignals(app);
    QApplication::setApplicationName(QStringLiteral("calbra-editor"));
    QApplication::setApplicationVersion(QStringLiteral(CALBRA_EDITOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("calbra-editor"));

    // French, or English for a locale of another language.
    InstallTranslations(QLocale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main", "Éditeur de niveaux pour le jeu CALBRA"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("fichier"), QCoreApplication::translate("main", "Ensemble de niveaux à ouvrir (.niv)"),
                                 QStringLiteral("[fichier]"));
    parser.process(app);

    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(AppIcon(size)));
    QApplication::setWindowIcon(icon);

    TMainForm form;
    form.show();
    if (!parser.positionalArguments().isEmpty()) form.OpenFile(parser.positionalArguments().first());
    return app.exec();
}
