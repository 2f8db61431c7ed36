// SPDX-License-Identifier: GPL-2.0-or-later
// qrax [--help] [--version] [--scale N] [--fullscreen] [DISC]: starts the
// front-end on the disc in DISC (default: the working directory).
#include "app/commandline.h"
#include "app/windowset.h"
#include "data/windowlayout.h"
#include "platform/desktop/application.h"
#include "platform/present/screenscale.h"

#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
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
    if (!command.disc.isEmpty()) {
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
    WindowSet windows(command.fullScreen);
    windows.create();
    return QApplication::exec();
}
