#include "data/catalogue.h"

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
    vahe.ClearLines();
    vahe.LoadLines(QStringLiteral("database/control/featur%1.txt").arg(n));
    const QByteArray nn = EntryNumber(n);
    const auto entry = [&](char kind) {
        return QByteArray(1, kind) + nn + vahe.ValueOf("*FeatureTitle");
    };
    const QByteArray none = "*NONE";

    if (vahe.ValueOf("*Demo Path") != none) l1.AddLine(entry('D'));
    if (vahe.ValueOf("*Patches Path") != none || vahe.ValueOf("*Tools Path") != none)
        l2.AddLine(entry('U'));
    const bool preview = (!vahe.HasLine("*NOTPREVIEW") && vahe.ValueOf("*FeatureImage") != none &&
                          vahe.ValueOf("*Demo Path") == none) ||
                         vahe.HasLine("*PREVIEWME");
    if (preview) l3.AddLine(entry('P'));
    if (vahe.ValueOf("*StrategyGif") != none) l4.AddLine(entry('S'));
    if (vahe.ValueOf("*AVMoviePath") != none || vahe.ValueOf("*MapsGif") != none)
        l5.AddLine(entry('X'));
}
