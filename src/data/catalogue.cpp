/*
 * Sorts features into five section lists by what their files offer. AddFeature loads one file at a
 * time into vahe, tests its keys and appends a line to each matching section, so one feature can
 * appear in several.
 */
#include "data/catalogue.h"

#include "data/discfiles.h"
#include "data/featurekeys.h"

QByteArray EntryNumber(int n)
{
    QByteArray digits = QByteArray::number(n);
    if (n <= 9) digits.prepend('0');
    return digits;
}

ControlList &Catalogue::section(int k)
{
    switch (k) {
    case 1: return l1;
    case 2: return l2;
    case 3: return l3;
    case 4: return l4;
    default: return l5;
    }
}

const ControlList &Catalogue::section(int k) const
{
    return const_cast<Catalogue *>(this)->section(k);
}

void Catalogue::clear()
{
    for (int k = 1; k <= 5; ++k)
        section(k).ClearLines();
    vahe.ClearLines();
}

void Catalogue::BuildCatalogue(int featureCount)
{
    clear();
    for (int n = 0; n < featureCount; ++n)
        AddFeature(n);
}

void Catalogue::AddFeature(int n)
{
    // LoadLines keeps the old lines when it fails; clearing first means the previous feature's
    // lines don't linger.
    vahe.ClearLines();
    vahe.LoadLines(CatalogueFeatureFile(n));
    const QByteArray nn = EntryNumber(n);
    const auto entry = [&](char kind) {
        return QByteArray(1, kind) + nn + vahe.ValueOf(kFeatureTitle);
    };

    // The comparison with "*NONE" is case-sensitive, unlike the key lookup.
    const auto offers = [this](const char *key) { return vahe.ValueOf(key) != kNone; };

    if (offers(kDemoPath)) l1.AddLine(entry('D'));
    if (offers(kPatchesPath) || offers(kToolsPath)) l2.AddLine(entry('U'));
    // *PREVIEWME makes a preview by itself, overriding *NOTPREVIEW and a demo path.
    const bool preview =
        (!vahe.HasLine(kNotPreview) && offers(kFeatureImage) && !offers(kDemoPath)) ||
        vahe.HasLine(kPreviewMe);
    if (preview) l3.AddLine(entry('P'));
    if (offers(kStrategyGif)) l4.AddLine(entry('S'));
    if (offers(kAVMoviePath) || offers(kMapsGif)) l5.AddLine(entry('X'));
}
