#pragma once
// What kind of program a file is, read from its first bytes, not from its
// name: the runner that starts it (this machine, DOSBox, Wine) follows from
// the kind.
#include <QByteArray>
#include <QIODevice>
#include <QString>

enum class ProgramKind {
    Document,  // nothing that runs: opened through the desktop
    Native,    // an ELF file or a "#!" script: this machine's program
    Dos,       // a plain MZ file, a DOS extender's LE/LX, a .COM or .BAT file
    Windows16, // MZ with an NE header
    Windows32, // MZ with a PE header for a 32-bit machine
    Windows64, // MZ with a PE header for a 64-bit machine
};

// The kind of a file named `name` (only its suffix counts, and only for .COM
// and .BAT files, which carry no header) whose contents `file` reads: at most
// its first 64 bytes and six bytes where the MZ header points. A short or
// empty file, or a header pointing past the end, is a document or a DOS
// program, never read beyond the end.
ProgramKind ProgramKindOf(QIODevice &file, const QString &name);

// For what lists targets: "DOS program", "Windows program (32-bit)", ...
QString ProgramKindName(ProgramKind kind);

inline bool IsWindowsProgram(ProgramKind kind)
{
    return kind == ProgramKind::Windows16 || kind == ProgramKind::Windows32 ||
           kind == ProgramKind::Windows64;
}
