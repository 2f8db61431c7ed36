/*
 * Sorts features into section lists by what their files offer; one feature may enter several
 * sections or none. BuildCatalogue empties the lists and adds features in rising number, so each
 * list keeps that order.
 */
#include "data/catalogue.h"

#include "data/discfiles.h"
#include "data/featurekeys.h"

QByteArray EntryNumber(int n)
{
    QByteArray digits = QByteArray::number(n);
    // Feature 7 becomes "07", which keeps the number in the two characters that EntryFeatureNumber
    // reads.
    if (n <= 9) digits.prepend('0');
    return digits;
}

ControlList &Catalogue::section(int k)
{
    // Any other number is the last section.
    return m_sections[static_cast<size_t>(k >= 1 && k <= 4 ? k - 1 : 4)];
}

const ControlList &Catalogue::section(int k) const
{
    // The cast only shares the index mapping; the other overload changes nothing itself.
    return const_cast<Catalogue *>(this)->section(k);
}

void Catalogue::clear()
{
    for (int k = 1; k <= 5; ++k)
        section(k).ClearLines();
}

void Catalogue::BuildCatalogue(int featureCount)
{
    clear();
    for (int n = 0; n < featureCount; ++n)
        AddFeature(n);
}

void Catalogue::AddFeature(int n)
{
    // Lenient, so a key on the last line reads as empty text instead of raising an error.
    ControlList featureFile{ControlList::Lenient};
    featureFile.LoadLines(CatalogueFeatureFile(n));
    const QByteArray nn = EntryNumber(n);
    const auto entry = [&](char kind) {
        return QByteArray(1, kind) + nn + featureFile.ValueOf(kFeatureTitle);
    };

    const auto offers = [&featureFile](const char *key) {
        return featureFile.ValueOf(key) != kNone;
    };

    if (offers(kDemoPath)) section(1).AddLine(entry('D'));
    if (offers(kPatchesPath) || offers(kToolsPath)) section(2).AddLine(entry('U'));
    // A picture without a demo makes a preview unless *NOTPREVIEW is there; *PREVIEWME makes one
    // regardless of the rest.
    const bool preview =
        (!featureFile.HasLine(kNotPreview) && offers(kFeatureImage) && !offers(kDemoPath)) ||
        featureFile.HasLine(kPreviewMe);
    if (preview) section(3).AddLine(entry('P'));
    if (offers(kStrategyGif)) section(4).AddLine(entry('S'));
    if (offers(kAVMoviePath) || offers(kMapsGif)) section(5).AddLine(entry('X'));
}
