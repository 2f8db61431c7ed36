/*
 * Loads a disc file into lines, looks them up by key and parses whole numbers from text. A value
 * is the line after its key, so a lookup is FindLine plus one, and the position of lines matters
 * as much as their text. Failures go out through the raise functions.
 */
#include "data/controllist.h"

#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"

QList<QByteArray> ControlList::splitLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.append(text.mid(start, i - start));
            // CR LF is consumed as one break; "a\r\n\nb" gives "a", an empty line and "b".
            if (c == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < end) lines.append(text.mid(start, end - start));
    return lines;
}

void ControlList::LoadLines(const QString &path)
{
    const std::unique_ptr<QIODevice> file = DiscPath::open(path);
    if (!file) raiseCannotOpen(path);
    // Read to the end: a read that fails part way (a damaged image) fails the
    // whole list.
    QByteArray text;
    while (!file->atEnd()) {
        const QByteArray part = file->read(1 << 16);
        // An empty read before the end means failure, and stopping here also keeps the loop from
        // spinning. m_lines is replaced only after the last read.
        if (part.isEmpty()) raiseCannotOpen(path);
        text += part;
    }
    m_lines = splitLines(text);
}

int ControlList::FindLine(const QByteArray &text) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (equalsIgnoreCase(m_lines[i], text)) return i;
    return -1;
}

QByteArray ControlList::LineAt(int index) const
{
    if (index < 0 || index >= m_lines.size()) {
        if (m_mode == Strict) raiseListIndex(index);
        return {};
    }
    return m_lines[index];
}

void ControlList::SetValue(const QByteArray &key, const QByteArray &text)
{
    const int index = FindLine(key) + 1;
    // Raises in Lenient mode too, since there is no line to replace when the key is the last one.
    if (index >= m_lines.size()) raiseListIndex(index);
    m_lines[index] = text;
}

qint32 StrToInt(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i >= text.size()) raiseInvalidInteger(text);

    quint64 value = 0;
    // The negative limit is one larger, so "-2147483648" is accepted and "2147483648" is not.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            raiseInvalidInteger(text);
        value = value * (hex ? 16 : 10) + static_cast<quint64>(digit);
        // Checked after each digit, so value stays within 32 bits before the next multiplication
        // and cannot overflow 64.
        if (value > limit) raiseInvalidInteger(text);
    }
    // Hex digits give the 32-bit pattern as written ("$FFFFFFFF" is -1).
    const auto bits = static_cast<quint32>(negative ? (0 - value) : value);
    return static_cast<qint32>(bits);
}
