#pragma once
// The command line: qrax [--help] [--version] [--scale N] [--fullscreen]
// [--shelf | DISC]. Read before the application object exists, so that help, version
// and a bad disc folder need no display.
#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    // The disc folder or image; empty: the working directory.
    QString disc;
    // With Usage: what is wrong, as one line without the program name.
    QString error;
    // Whether a Usage error is followed by the hint to --help (not for a bad
    // value of a known option, which the line itself explains).
    bool hint = true;
    // --scale N: the whole scale the windows open at; 0 when not given.
    int scale = 0;
    // --fullscreen: the main window fills the screen from the hand-over on.
    bool fullScreen = false;
    // --shelf: the shelf of the discs opened before (no DISC then).
    bool shelf = false;
};

// Parses the arguments after the program name, GNU style: the first
// "--help" or "--version" wins, "--" ends the options, one DISC at most.
// "--scale N" or "--scale=N" takes a whole number from 1 to 4; "--shelf"
// takes no DISC.
CommandLine ParseCommandLine(const QStringList &arguments);

QString HelpText();
QString VersionText();

// Makes `disc` the disc: a folder becomes the working directory, a file is
// read as a disc image. Returns an empty string, or one line saying why it
// cannot be used (without the program name).
QString EnterDisc(const QString &disc);
