// SPDX-License-Identifier: GPL-2.0-or-later
// The frames of a disc drive's control socket.
#include "platform/disc/discdriveprotocol.h"

#include <QtEndian>

namespace {
constexpr char kRequestMagic[] = "QRXR";
constexpr char kAnswerMagic[] = "QRXA";
// Four bytes of magic, then the length of the body in four bytes; that length does not count the
// head.
constexpr qsizetype kHead = 8;

// Little-endian whatever the machine; frameState and FieldReader read it back the same way.
void putNumber(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// The length goes first, so the text needs no terminator and may hold any byte: "abc" becomes 3,
// 0, 0, 0 and the three letters.
void putString(QByteArray &out, const QByteArray &text)
{
    putNumber(out, quint32(text.size()));
    out.append(text);
}

void putList(QByteArray &out, const QList<QByteArray> &list)
{
    putNumber(out, quint32(list.size()));
    for (const QByteArray &item : list)
        putString(out, item);
}

QByteArray framed(const char *magic, const QByteArray &body)
{
    QByteArray frame(magic, 4);
    putNumber(frame, quint32(body.size()));
    return frame + body;
}

// Judges what has arrived so far, so that a reader knows whether to wait for more. The magic is
// compared as far as it is there: nothing or "QR" is Incomplete, "QX" is Damaged at once.
DriveFrame frameState(const QByteArray &bytes, const char *magic)
{
    if (!QByteArray(magic, 4).startsWith(bytes.left(4))) return DriveFrame::Damaged;
    if (bytes.size() < kHead) return DriveFrame::Incomplete;
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 4);
    // Refused from the head alone, before a reader waits for a body that long. The limit covers
    // head and body together.
    if (length > quint32(kDriveFrameLimit - kHead)) return DriveFrame::Damaged;
    if (bytes.size() < kHead + qsizetype(length)) return DriveFrame::Incomplete;
    // Bytes past the end are damage, not the start of another frame: with a length of 5, 12 bytes
    // are Incomplete, 13 Whole and 14 Damaged.
    return bytes.size() == kHead + qsizetype(length) ? DriveFrame::Whole : DriveFrame::Damaged;
}

// Reads the fields of a frame's body in turn; once a read runs past the end,
// every later one fails too.
class FieldReader {
public:
    // Starts behind the head, which frameState must have found whole. The frame is held by
    // reference and has to outlive the reader.
    explicit FieldReader(const QByteArray &frame) : m_bytes(frame), m_at(kHead) {}

    bool number(quint32 *value)
    {
        if (m_bytes.size() - m_at < 4) return fail();
        *value = qFromLittleEndian<quint32>(m_bytes.constData() + m_at);
        m_at += 4;
        return true;
    }
    bool string(QByteArray *text)
    {
        quint32 length = 0;
        // number() has already moved past the length, so this compares it with what is left.
        // Comparing in 64 bits keeps a huge length from turning negative.
        if (!number(&length) || quint64(m_bytes.size() - m_at) < length) return fail();
        *text = m_bytes.mid(m_at, qsizetype(length));
        m_at += qsizetype(length);
        return true;
    }
    bool list(QList<QByteArray> *items)
    {
        quint32 count = 0;
        // Each item takes four bytes at least: a count past that is damage,
        // refused before anything is reserved for it.
        if (!number(&count) || quint64(m_bytes.size() - m_at) / 4 < count) return fail();
        items->reserve(qsizetype(count));
        for (quint32 i = 0; i < count; ++i) {
            QByteArray item;
            if (!string(&item)) return false;
            items->append(item);
        }
        return true;
    }
    bool byte(char *value)
    {
        if (m_at >= m_bytes.size()) return fail();
        *value = m_bytes[m_at++];
        return true;
    }
    // m_ok is needed here because fail() also moves the position to the end.
    bool atEnd() const { return m_ok && m_at == m_bytes.size(); }

private:
    bool fail()
    {
        m_ok = false;
        // With nothing left, every later read finds too few bytes and fails as well.
        m_at = m_bytes.size();
        return false;
    }
    const QByteArray &m_bytes;
    qsizetype m_at;
    bool m_ok = true;
};
} // namespace

// The fields carry no names or tags, so their order here must match the order in which
// DecodeDriveRequest reads them.
QByteArray EncodeDriveRequest(const DriveRunRequest &request)
{
    QByteArray body;
    putString(body, request.folder);
    putList(body, request.arguments);
    putList(body, request.environment);
    return framed(kRequestMagic, body);
}

QByteArray EncodeDriveAnswer(const DriveRunAnswer &answer)
{
    // The body is one flag byte, the pid and the reason: with an empty reason that is 1 + 4 + 4 =
    // 9 bytes, in a frame of 17.
    QByteArray body(1, answer.started ? '\1' : '\0');
    putNumber(body, quint32(answer.pid));
    putString(body, answer.reason);
    return framed(kAnswerMagic, body);
}

DriveFrame DriveRequestFrame(const QByteArray &bytes)
{
    return frameState(bytes, kRequestMagic);
}

// The two magics differ in their fourth byte, so a request read as an answer is Damaged.
DriveFrame DriveAnswerFrame(const QByteArray &bytes)
{
    return frameState(bytes, kAnswerMagic);
}

std::optional<DriveRunRequest> DecodeDriveRequest(const QByteArray &frame)
{
    if (DriveRequestFrame(frame) != DriveFrame::Whole) return std::nullopt;
    FieldReader fields(frame);
    DriveRunRequest request;
    // Fields left over refuse the request just as missing ones do.
    if (!fields.string(&request.folder) || !fields.list(&request.arguments) ||
        !fields.list(&request.environment) || !fields.atEnd())
        return std::nullopt;
    // The first argument must be there and not be empty; an empty folder or an empty environment
    // passes.
    if (request.arguments.isEmpty() || request.arguments[0].isEmpty()) return std::nullopt;
    // What the kernel takes: no NUL inside a string, "=" in each variable.
    if (request.folder.contains('\0')) return std::nullopt;
    for (const QByteArray &argument : std::as_const(request.arguments))
        if (argument.contains('\0')) return std::nullopt;
    // Refuses a variable without "=" (-1) and one without a name (0), while "A=" with an empty
    // value passes.
    for (const QByteArray &variable : std::as_const(request.environment))
        if (variable.contains('\0') || variable.indexOf('=') <= 0) return std::nullopt;
    return request;
}

std::optional<DriveRunAnswer> DecodeDriveAnswer(const QByteArray &frame)
{
    if (DriveAnswerFrame(frame) != DriveFrame::Whole) return std::nullopt;
    FieldReader fields(frame);
    DriveRunAnswer answer;
    char started = 0;
    quint32 pid = 0;
    // A flag other than 0 or 1 is refused rather than read as true.
    if (!fields.byte(&started) || !fields.number(&pid) || !fields.string(&answer.reason) ||
        !fields.atEnd() || (started != 0 && started != 1))
        return std::nullopt;
    answer.started = started == 1;
    answer.pid = pid;
    return answer;
}

// Builds the null-ended array that the exec functions take; an empty list gives just the null. The
// pointers lead into the list's own bytes, so the list must outlive the result and stay unchanged,
// and nobody may write through them.
std::vector<char *> ExecPointers(const QList<QByteArray> &list)
{
    std::vector<char *> out;
    for (const QByteArray &item : list)
        out.push_back(const_cast<char *>(item.constData()));
    out.push_back(nullptr);
    return out;
}
