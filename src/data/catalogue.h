#pragma once
// The section catalogue: one list of entries per section of the tab strip,
// built once from the feature files.
#include "data/controllist.h"

#include <QByteArray>
#include <array>
#include <optional>

// An entry: kind letter, feature number in two digits, then the title.
// Features 0-9 get a leading "0", the others their plain number.
QByteArray EntryNumber(int n);

class Catalogue {
public:
    // Reads the feature files of features 0 .. featureCount-1 and sorts
    // each into its sections. Raises "Cannot open file %s" for a missing
    // feature file; the sections keep the entries made before it.
    void BuildCatalogue(int featureCount);
    // Reads feature n's file and appends its entries to the sections;
    // raises "Cannot open file %s" when it is missing.
    void AddFeature(int n);
    // Empties every list.
    void clear();

    // Section k = 1..5 ("Demos" .. "Xtras").
    ControlList &section(int k);
    const ControlList &section(int k) const;

private:
    // The five sections' entries, in the tab strip's order.
    std::array<ControlList, 5> m_sections{
        ControlList{ControlList::Lenient}, ControlList{ControlList::Lenient},
        ControlList{ControlList::Lenient}, ControlList{ControlList::Lenient},
        ControlList{ControlList::Lenient}};
};

// The feature number of an entry, from its 2nd and 3rd characters when both
// are digits (none for the section captions).
inline std::optional<int> EntryFeatureNumber(const QByteArray &entry)
{
    if (entry.size() < 3) return std::nullopt;
    const char a = entry[1], b = entry[2];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}
