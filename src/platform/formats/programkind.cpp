/*
 * Sorts a file by its leading signature; an MZ file is then judged by the newer header its offset
 * field points to, and a PE file by its machine field. The name's suffix is consulted only when no
 * signature matches. Reads that come up short lead to a plainer kind instead of an error.
 */
#include "platform/formats/programkind.h"

#include <QtEndian>

namespace {
constexpr qint64 kMzHeader = 64;      // the DOS header up to e_lfanew
constexpr qint64 kNewHeaderAt = 0x3c; // e_lfanew: where the newer header starts

QByteArray readAt(QIODevice &file, qint64 offset, qint64 count)
{
    if (offset < 0 || !file.seek(offset)) return {};
    return file.read(count);
}

ProgramKind peKind(const QByteArray &pe)
{
    // Four signature bytes and the two-byte machine field must both be there.
    if (pe.size() < 6) return ProgramKind::Dos;
    switch (qFromLittleEndian<quint16>(pe.constData() + 4)) {
    case 0x8664: // x86-64
    case 0xaa64: // ARM64
    case 0x0200: // Itanium
        return ProgramKind::Windows64;
    default: return ProgramKind::Windows32;
    }
}

ProgramKind mzKind(QIODevice &file, const QByteArray &head)
{
    if (head.size() < kMzHeader) return ProgramKind::Dos;
    const quint32 at = qFromLittleEndian<quint32>(head.constData() + kNewHeaderAt);
    // An offset inside the DOS header itself or past the end of the file points to no newer
    // header. It is widened before comparing, so large values don't turn negative.
    if (at < kMzHeader || qint64(at) >= file.size()) return ProgramKind::Dos;
    const QByteArray next = readAt(file, at, 6);
    // The literal macro keeps both null bytes in the comparison; a plain string would end at the
    // first.
    if (next.startsWith(QByteArrayLiteral("PE\0\0"))) return peKind(next);
    if (next.startsWith("NE")) return ProgramKind::Windows16;
    return ProgramKind::Dos; // "LE"/"LX" (a DOS extender), or an old MZ file
}
} // namespace

ProgramKind ProgramKindOf(QIODevice &file, const QString &name)
{
    const QByteArray head = readAt(file, 0, kMzHeader);
    // The string is split because the E would otherwise be read as another hex digit of the
    // escape.
    if (head.startsWith("\x7f"
                        "ELF") ||
        head.startsWith("#!"))
        return ProgramKind::Native;
    if (head.startsWith("MZ") || head.startsWith("ZM")) return mzKind(file, head);
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".com")) || lower.endsWith(QLatin1String(".bat")))
        return ProgramKind::Dos;
    return ProgramKind::Document;
}

QString ProgramKindName(ProgramKind kind)
{
    switch (kind) {
    case ProgramKind::Native: return QStringLiteral("program of this machine");
    case ProgramKind::Dos: return QStringLiteral("DOS program");
    case ProgramKind::Windows16: return QStringLiteral("Windows program (16-bit)");
    case ProgramKind::Windows32: return QStringLiteral("Windows program (32-bit)");
    case ProgramKind::Windows64: return QStringLiteral("Windows program (64-bit)");
    case ProgramKind::Document: break;
    }
    return QStringLiteral("document");
}
