#include "platform/desktop/runners.h"

#include "platform/base/xdgfolders.h"
#include "platform/disc/discid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// SETUP.EXE passes; README.HTML fails on its four-letter extension, and "." and ".." fail because
// a name must start with one of the listed characters.
bool isDosName(const QString &name)
{
    // Letters, digits and the marks DOS allows that mean nothing to its
    // command line; eight characters, a dot and three at most.
    static const QRegularExpression dos(
        QStringLiteral("^[A-Z0-9_~!#$'(){}@^-]{1,8}(\\.[A-Z0-9_~!#$'(){}@^-]{1,3})?$"),
        QRegularExpression::CaseInsensitiveOption);
    return dos.match(name).hasMatch();
}

// A path DOSBox takes whole between double quotes: no quote to end it, no
// "%" (DOSBox expands %...% in its -c lines) and no control character.
bool quotable(const QString &path)
{
    for (const QChar c : path)
        if (c == QLatin1Char('"') || c == QLatin1Char('%') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    return true;
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// A volume label DOSBox takes as one word: letters, digits and "_", at most
// eleven.
QString dosLabel(const QString &label)
{
    // Other characters are dropped, not replaced: "My Disc 1" becomes MYDISC1. The result may be
    // empty, and mountCommand then leaves out -label.
    QString out;
    for (const QChar c : label.toUpper())
        if (out.size() < 11 &&
            ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')))
            out += c;
    return out;
}

// The reason is a clause without a full stop, since the sentence supplies it.
QString refused(const QString &why)
{
    return QStringLiteral("The program cannot be handed to DOSBox: %1.").arg(why);
}

QString mountCommand(const DosDisc &disc)
{
    // The image wins when both image and folder are set.
    if (!disc.image.isEmpty())
        return QStringLiteral("imgmount d %1 -t iso").arg(quoted(disc.image));
    QString command = QStringLiteral("mount d %1 -t cdrom").arg(quoted(disc.folder));
    const QString label = dosLabel(disc.label);
    if (!label.isEmpty()) command += QStringLiteral(" -label ") + label;
    return command;
}
} // namespace

RunnerCall DosBoxCall(const DosDisc &disc, const QStringList &dosPath, const QString &cDrive)
{
    // The user's DOSBox configuration applies, but not its [autoexec]: lines
    // there that mount drives would come before the disc's own.
    RunnerCall call{{QStringLiteral("-noautoexec")}, DosDrivesRoot(), {}};
    for (const QString &name : dosPath)
        if (!isDosName(name)) {
            call.refusal = refused(QStringLiteral("\"%1\" is not a name DOS can hold").arg(name));
            return call;
        }
    for (const QString &path : {disc.folder, disc.image, cDrive})
        if (!quotable(path)) {
            call.refusal = refused(QStringLiteral("the path \"%1\" cannot be quoted").arg(path));
            return call;
        }
    if (dosPath.isEmpty() || (disc.folder.isEmpty() && disc.image.isEmpty())) {
        call.refusal = refused(dosPath.isEmpty() ? QStringLiteral("no program is named")
                                                 : QStringLiteral("the disc is no file here"));
        return call;
    }
    const QStringList folders = dosPath.mid(0, dosPath.size() - 1);
    const QString program = dosPath.last().toUpper();
    // Once the two drives are mounted DOSBox is locked: nothing on the disc
    // can mount a folder of this machine (MOUNT, IMGMOUNT and BOOT refuse).
    QStringList commands{QStringLiteral("mount c %1").arg(quoted(cDrive)), mountCommand(disc),
                         QStringLiteral("config -securemode"), QStringLiteral("d:"),
                         QStringLiteral("cd \\") + folders.join(QLatin1Char('\\')).toUpper()};
    // A batch file started without CALL would never come back to "exit".
    commands << (program.endsWith(QLatin1String(".BAT")) ? QStringLiteral("call ") + program
                                                         : program);
    commands << QStringLiteral("exit");
    for (const QString &command : commands)
        call.arguments << QStringLiteral("-c") << command;
    return call;
}

RunnerCall WineCall(const QString &programFile)
{
    // The path is made absolute because Wine starts in the program's folder, where a relative path
    // would point elsewhere.
    const QFileInfo info(programFile);
    return {{info.absoluteFilePath()}, info.absolutePath(), {}};
}

QString DosDrivesRoot()
{
    return xdgFolder(XdgFolder::Data) + QStringLiteral("/qrax/dos");
}

QString DosDriveFolder(const QString &imageId, const QString &discFolder)
{
    return DosDrivesRoot() + QLatin1Char('/') +
           (imageId.isEmpty() ? FolderDiscId(discFolder) : imageId);
}

bool WineRuns32Bit(const QString &wine)
{
    // Links are followed first, since both tests below depend on where the real file lies.
    const QString real = QFileInfo(wine).canonicalFilePath();
    QFile file(real);
    if (file.open(QIODevice::ReadOnly)) {
        // Four bytes of ELF magic and the class byte. A wrapper script fails this test and is
        // judged by the one below.
        const QByteArray head = file.read(5);
        // ELFCLASS32: the loader itself is a 32-bit program.
        if (head.size() == 5 &&
            head.startsWith("\x7f"
                            "ELF") &&
            head[4] == 1)
            return true;
    }
    // For /usr/bin/wine this is /usr/lib/wine/wine.
    const QFileInfo debian(QFileInfo(real).absolutePath() + QStringLiteral("/../lib/wine/wine"));
    return debian.isFile() && debian.isExecutable();
}

QString MissingRunnerMessage(const QString &fileName, ProgramKind kind, bool wineWithout32)
{
    switch (kind) {
    case ProgramKind::Dos:
        return QStringLiteral("\"%1\" is a DOS program. It runs in DOSBox: install the package "
                              "dosbox.")
            .arg(fileName);
    case ProgramKind::Windows64:
        return QStringLiteral("\"%1\" is a Windows program. It runs in Wine: install the package "
                              "wine.")
            .arg(fileName);
    case ProgramKind::Windows16:
    case ProgramKind::Windows32: {
        const QString bits =
            kind == ProgramKind::Windows16 ? QStringLiteral("16-bit") : QStringLiteral("32-bit");
        if (wineWithout32)
            return QStringLiteral(
                       "\"%1\" is a %2 Windows program, and the Wine installed here "
                       "runs 64-bit programs only: install the package wine32:i386 (after "
                       "dpkg --add-architecture i386).")
                .arg(fileName, bits);
        // Both values go into one arg() call, so a "%2" inside the file name is not replaced.
        return QStringLiteral("\"%1\" is a %2 Windows program. It runs in Wine: install the "
                              "packages wine and wine32:i386 (after dpkg --add-architecture i386).")
            .arg(fileName, bits);
    }
    // These kinds need no runner, so the text is empty.
    case ProgramKind::Native:
    case ProgramKind::Document: break;
    }
    return {};
}
