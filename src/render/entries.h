#pragma once
// Catalogue entries as the tab strip stores them: a kind letter, the feature
// number in two digits, then the title.
#include <QByteArray>
#include <QString>
#include <optional>

// The number formed by the 2nd and 3rd characters, when both are digits.
inline std::optional<int> EntryFeatureNumber(const QByteArray &entry)
{
    if (entry.size() < 3) return std::nullopt;
    const char a = entry[1], b = entry[2];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}
