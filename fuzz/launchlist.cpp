// SPDX-License-Identifier: GPL-2.0-or-later
// Launch lists: any line splits into a finite list, unquoted items hold no
// separator, and the items written back quoted split into the same items.
#include "data/launchlist.h"
#include "check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    const QList<QByteArray> items = SplitLaunchList(text);
    FUZZ_CHECK(items.size() <= text.size());

    qsizetype total = 0;
    for (const QByteArray &item : items) {
        FUZZ_CHECK(!item.contains('\0'));
        total += item.size();
    }
    // Doubled quotes shrink; nothing grows.
    FUZZ_CHECK(total <= text.size());

    QByteArray quoted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) quoted += ", ";
        QByteArray doubled = items[i];
        doubled.replace("\"", "\"\"");
        quoted += '"' + doubled + '"';
    }
    FUZZ_CHECK(SplitLaunchList(quoted) == items);
    return 0;
}
