// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers of the control files, against a reference reading of the grammar:
// spaces, an optional sign, then decimal digits or "$" and hex digits, to the
// end; decimal within the signed 32-bit range, hex within 32 bits.
#include "check.h"
#include "data/controllist.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"

#include <cstdint>
#include <optional>

namespace {

std::optional<int32_t> reference(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    int sign = 1;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    const QByteArray digits = text.mid(i);
    if (digits.isEmpty()) return std::nullopt;
    for (const char c : digits) {
        const bool ok =
            hex ? ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                : (c >= '0' && c <= '9');
        if (!ok) return std::nullopt;
    }
    // Leading zeros do not count towards the range.
    QByteArray significant = digits;
    while (significant.size() > 1 && significant[0] == '0')
        significant.remove(0, 1);
    if (significant.size() > (hex ? 8 : 10)) return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = significant.toULongLong(&ok, hex ? 16 : 10);
    if (!ok) return std::nullopt;
    if (hex)
        return static_cast<int32_t>(static_cast<uint32_t>(sign * static_cast<int64_t>(magnitude)));
    const int64_t value = sign * static_cast<int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    const std::optional<int32_t> expected = reference(text);
    try {
        const qint32 value = StrToInt(text);
        FUZZ_CHECK(expected.has_value());
        FUZZ_CHECK(value == *expected);
    } catch (const QraxError &e) {
        FUZZ_CHECK(!expected.has_value());
        FUZZ_CHECK(e.message() ==
                   QStringLiteral("'%1' is not a valid integer value").arg(fromCp1252(text)));
    }
    return 0;
}
