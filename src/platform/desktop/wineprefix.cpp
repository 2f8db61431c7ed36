/*
 * Describes the commands that make a Wine prefix, and reads or changes the state of that prefix on
 * disk. Nothing here starts Wine: the steps are returned as data, to be run in order, and the
 * ready marker belongs after the last of them. No state is kept in memory, so each question is
 * answered afresh from the file system: readiness is a marker file, D: is a symbolic link under
 * dosdevices, and a running server is found by its socket. Reading a mounted CD's label and
 * trimming a program's output need no prefix at all.
 */
#include "platform/desktop/wineprefix.h"

#include "platform/base/xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const char kReadyMarker[] = "/.qrax-ready";

// A mountinfo field with its octal escapes (\040 for a space) undone.
QByteArray unescaped(const QByteArray &field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        const QByteArray digits = field.mid(i + 1, 3);
        bool octal = false;
        const int code = digits.toInt(&octal, 8);
        // Fewer than three characters after a backslash, or digits that are not octal, leave the
        // backslash as it stands. For "a\040b" the digits "040" give 32, a space, and skipping
        // three more characters goes on at "b".
        if (field[i] == '\\' && digits.size() == 3 && octal) {
            out += char(code);
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}
} // namespace

QString WinePrefixFolder()
{
    return xdgFolder(XdgFolder::Data) + QStringLiteral("/qrax/wine");
}

QStringList WineEnvironment(const QString &prefix)
{
    return {QStringLiteral("WINEPREFIX=") + prefix};
}

QList<WineStep> WinePrefixSteps(const QString &prefix)
{
    // Each step gets the same environment, so that all of them reach the same prefix and the same
    // server.
    const QStringList environment = WineEnvironment(prefix)
                                    << QStringLiteral("WINEDLLOVERRIDES=mscoree,mshtml=");
    const QString wine = QStringLiteral("wine");
    // The order matters: the registry can be written only once wineboot has made the prefix, and
    // "wineserver -w" returns when the server has ended. "/f" keeps reg from asking before it
    // overwrites a value, so the step can be repeated.
    return {
        {wine, {QStringLiteral("wineboot"), QStringLiteral("--init")}, environment},
        {wine,
         {QStringLiteral("reg"), QStringLiteral("add"),
          QStringLiteral("HKLM\\Software\\Wine\\Drives"), QStringLiteral("/v"),
          QStringLiteral("d:"), QStringLiteral("/t"), QStringLiteral("REG_SZ"),
          QStringLiteral("/d"), QStringLiteral("cdrom"), QStringLiteral("/f")},
         environment},
        {wine, {QStringLiteral("wineboot"), QStringLiteral("--shutdown")}, environment},
        {QStringLiteral("wineserver"), {QStringLiteral("-w")}, environment},
    };
}

bool WinePrefixReady(const QString &prefix)
{
    return QFileInfo(prefix + QLatin1String(kReadyMarker)).isFile();
}

bool MarkWinePrefixReady(const QString &prefix)
{
    // Opening does not make folders, so this fails when the prefix folder is missing.
    QFile marker(prefix + QLatin1String(kReadyMarker));
    return marker.open(QIODevice::WriteOnly) && marker.write("made by qrax\n") > 0;
}

QString SetDriveD(const QString &prefix, const QString &folder)
{
    const QString devices = prefix + QStringLiteral("/dosdevices");
    if (!QDir().mkpath(devices))
        return QStringLiteral("The folder \"%1\" cannot be made.").arg(devices);
    const QString link = devices + QStringLiteral("/d:");
    // A device link would make Wine read D: from a device instead.
    QFile::remove(devices + QStringLiteral("/d::"));
    // Made beside it and renamed over it, so that D: is never missing.
    const QString fresh = devices + QStringLiteral("/.d:.new");
    // symlink() refuses a name that exists, so a link left by an interrupted call has to go first.
    QFile::remove(fresh);
    // rename() replaces the link itself, not the folder it points at. When either call fails, the
    // old D: link is still in place.
    if (::symlink(QFile::encodeName(folder).constData(), QFile::encodeName(fresh).constData()) !=
            0 ||
        ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) != 0) {
        QFile::remove(fresh);
        return QStringLiteral("The drive D: of the Windows programs cannot be set in \"%1\".")
            .arg(devices);
    }
    return {};
}

QString DriveDFolder(const QString &prefix)
{
    // Gives the target even when that folder no longer exists; anything but a link gives an empty
    // string.
    return QFileInfo(prefix + QStringLiteral("/dosdevices/d:")).symLinkTarget();
}

bool WineRunsIn(const QString &prefix)
{
    // Wine's server listens on a socket named after the prefix folder's
    // device and inode; one that refuses is left over from a server gone.
    struct stat st {};
    if (::stat(QFile::encodeName(prefix).constData(), &st) != 0) return false;
    // Device and inode are in hexadecimal, the user id in decimal: user 1000, device 0x801 and
    // inode 0x1234 give "/tmp/.wine-1000/server-801-1234/socket".
    const QByteArray path = QByteArray("/tmp/.wine-") + QByteArray::number(::getuid()) +
                            "/server-" + QByteArray::number(qulonglong(st.st_dev), 16) + "-" +
                            QByteArray::number(qulonglong(st.st_ino), 16) + "/socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that just fills sun_path is refused too, which leaves room for the closing NUL the
    // zeroed address supplies.
    if (size_t(path.size()) >= sizeof address.sun_path) return false;
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

QString WindowsPathOnD(const QStringList &names)
{
    return QStringLiteral("D:\\") + names.join(QLatin1Char('\\'));
}

QString MountedCdLabel(const QString &folder, const QByteArray &mountInfo)
{
    // Mount points are listed with their links resolved, so the folder must be resolved as well
    // before they can be compared.
    const QByteArray top = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    if (top.isEmpty()) return {};
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const int dash = fields.indexOf("-");
        // Six fixed fields come before the optional ones, which end at "-"; the file system type
        // and the device follow it. A shorter line, such as the empty one after the last line
        // break, is skipped.
        if (dash < 6 || dash + 2 >= fields.size()) continue;
        const QByteArray type = fields[dash + 1];
        // A root other than "/" means that only a folder of the disc is mounted there, not its
        // top.
        if (fields[3] != "/" || unescaped(fields[4]) != top || (type != "iso9660" && type != "udf"))
            continue;
        // The primary volume descriptor: sector 16, its volume identifier
        // 32 bytes from offset 40.
        QFile device(QFile::decodeName(unescaped(fields[dash + 2])));
        if (!device.open(QIODevice::ReadOnly) || !device.seek(16 * 2048)) return {};
        // 72 bytes reach just to the end of the identifier, 40 + 32. The identifier is padded with
        // spaces, hence the trimming.
        const QByteArray descriptor = device.read(72);
        if (descriptor.size() < 72 || descriptor.mid(1, 5) != "CD001") return {};
        return QString::fromLatin1(descriptor.mid(40, 32)).trimmed();
    }
    return {};
}

QString LastLines(const QByteArray &output, int count)
{
    QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Blank lines at the end are already gone and do not use up the count. Ten lines with a count
    // of 4 start at index 6; three lines start at 0 and are all kept.
    return lines.mid(std::max(0, int(lines.size()) - count)).join(QLatin1Char('\n'));
}
