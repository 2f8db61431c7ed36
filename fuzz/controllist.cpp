// SPDX-License-Identifier: GPL-2.0-or-later
// Control files: line breaking and the lookups on the lines it gives.
#include "data/controllist.h"
#include "check.h"
#include "platform/base/errors.h"

#include <cstdint>

namespace {

// The text the lines must stand for: everything before the first NUL, every
// CR LF, lone CR and lone LF written as one LF, and a final break dropped.
QByteArray expectedJoin(const QByteArray &data)
{
    QByteArray text = data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0'));
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    if (out.endsWith('\n')) out.chop(1);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    const QList<QByteArray> lines = ControlList::splitLines(data);

    const QByteArray text = data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0'));
    FUZZ_CHECK(lines.isEmpty() == text.isEmpty());
    for (const QByteArray &line : lines)
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n') && !line.contains('\0'));
    FUZZ_CHECK(lines.join('\n') == expectedJoin(data));

    // Lookups: every line is found at or before its own index, and reading
    // one past it either gives the next line or, at the end, the list's rule.
    for (const ControlList::Mode mode : {ControlList::Strict, ControlList::Lenient}) {
        ControlList list(mode);
        list.setLines(lines);
        FUZZ_CHECK(list.LineCount() == lines.size());
        const int probes = qMin<int>(list.LineCount(), 64);
        for (int i = 0; i < probes; ++i) {
            const int found = list.FindLine(lines[i]);
            FUZZ_CHECK(found >= 0 && found <= i);
            try {
                const QByteArray value = list.ValueOf(lines[i]);
                FUZZ_CHECK(found + 1 < list.LineCount() || mode == ControlList::Lenient);
                FUZZ_CHECK(found + 1 < list.LineCount() ? value == lines[found + 1]
                                                        : value.isEmpty());
            } catch (const QraxError &e) {
                FUZZ_CHECK(mode == ControlList::Strict && found + 1 == list.LineCount());
                FUZZ_CHECK(e.message() ==
                           QStringLiteral("List index out of bounds (%1)").arg(found + 1));
            }
            // Numbers may be anything here: only QraxError may come out.
            try {
                (void)StrToInt(lines[i]);
            } catch (const QraxError &) {
            }
        }
        try {
            if (!lines.isEmpty()) list.SetValue(lines.back(), "x");
            FUZZ_CHECK(list.LineCount() == lines.size());
        } catch (const QraxError &e) {
            FUZZ_CHECK(e.message().startsWith(QStringLiteral("List index out of bounds (")));
        }
    }
    return 0;
}
