// calbra-editor: the level editor of Calbra. Its only window edits one level
// set; a .niv file named on the command line is opened at start.
#include "MainForm.h"
#include "Pictures.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("calbra-editor"));
    QApplication::setApplicationVersion(QStringLiteral(CALBRA_EDITOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("calbra-editor"));

    // Qt's own texts (file dialogs, context menus) in French like the rest,
    // when the translations are installed.
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtFrench);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Éditeur de niveaux pour le jeu CALBRA"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("fichier"), QStringLiteral("Ensemble de niveaux à ouvrir (.niv)"),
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
