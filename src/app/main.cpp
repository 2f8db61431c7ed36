// SPDX-License-Identifier: GPL-2.0-or-later
// qrax [--help] [--version] [--scale N] [--fullscreen] [--shelf | DISC]:
// starts the front-end on the disc in DISC (default: the working directory),
// or the shelf of a folder of discs or of the discs opened before.
#include "app/commandline.h"
#include "app/windowset.h"
#include "data/uifont.h"
#include "data/windowlayout.h"
#include "platform/desktop/application.h"
#include "platform/present/screenscale.h"
#include "shelf/places.h"
#include "shelf/scan.h"
#include "shelf/shelf.h"

#include <QFile>
#include <QProcessEnvironment>
#include <cstdio>
#include <future>

namespace {

// The shelf of a folder, or (--shelf) of the discs opened before and the
// sample disc. A disc opens as this program does, with the same options and
// the environment it was started with.
int runShelf(const CommandLine &command, const QProcessEnvironment &environment)
{
    // The list of fonts is read while the window is made (as the disc's
    // windows do): its text is the first to need it.
    const std::future<void> fonts = ReadFontListAhead();
    ShelfStart start;
    start.program = QCoreApplication::applicationFilePath();
    if (command.scale > 0) start.discOptions << QStringLiteral("--scale=%1").arg(command.scale);
    if (command.fullScreen) start.discOptions << QStringLiteral("--fullscreen");
    start.environment = environment;
    start.fullScreen = command.fullScreen;
    start.thumbnails = ThumbnailFolder();
    start.recent = RecentFile();
    Shelf shelf(start);
    QObject::connect(&shelf, &Shelf::closed, qApp, &QCoreApplication::quit);
    if (command.shelf) {
        const QString sample = SampleDiscFolder();
        shelf.showRecent(sample.isEmpty() ? QStringList() : QStringList{sample});
    } else {
        shelf.showFolder(command.disc);
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    // As the program found it, for the discs the shelf opens.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const CommandLine command = ParseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help: std::fputs(qPrintable(HelpText()), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(qPrintable(VersionText()), stdout); return 0;
    case CommandLine::Action::Usage:
        std::fprintf(stderr, "qrax: %s\n", qPrintable(command.error));
        if (command.hint) std::fputs("Try 'qrax --help' for more information.\n", stderr);
        return 2;
    case CommandLine::Action::Run: break;
    }
    const bool shelf = command.shelf || (!command.disc.isEmpty() && ShelvesFolder(command.disc));
    if (!shelf && !command.disc.isEmpty()) {
        const QString error = EnterDisc(command.disc);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "qrax: %s\n", qPrintable(error));
            return 2;
        }
    }

    // Qt sees only the program name: the disc folder is never taken for one
    // of its own options. Qt is set up through its environment variables.
    ChooseScale(command.scale, QSize(kMainWindowWidth, kMainWindowHeight), command.fullScreen);
    static int qtArgc = 1;
    QraxApplication app(qtArgc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (shelf) return runShelf(command, environment);
    WindowSet windows(command.fullScreen);
    windows.create();
    return QApplication::exec();
}
