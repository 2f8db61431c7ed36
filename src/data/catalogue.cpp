#include "app/mainform.h"

namespace {
QByteArray twoDigits(int n)
{
    QByteArray digits = QByteArray::number(n);
    if (n <= 9) digits.prepend('0');
    return digits;
}
} // namespace

void TMainForm::BuildCatalogue()
{
    ControlList &vahe = catalogue.vahe;
    vahe.ClearLines();
    for (int k = 1; k <= 5; ++k)
        catalogue.section(k).ClearLines();

    for (int n = 0; n < settings.FeatureCount; ++n) {
        vahe.ClearLines();
        vahe.LoadLines(QStringLiteral("database/control/featur%1.txt").arg(n));
        const QByteArray nn = twoDigits(n);
        const auto entry = [&](char kind) {
            return QByteArray(1, kind) + nn + vahe.ValueOf("*FeatureTitle");
        };
        const QByteArray none = "*NONE";

        if (vahe.ValueOf("*Demo Path") != none) catalogue.l1.AddLine(entry('D'));
        if (vahe.ValueOf("*Patches Path") != none || vahe.ValueOf("*Tools Path") != none)
            catalogue.l2.AddLine(entry('U'));
        const bool preview =
            (!vahe.HasLine("*NOTPREVIEW") && vahe.ValueOf("*FeatureImage") != none &&
             vahe.ValueOf("*Demo Path") == none) ||
            vahe.HasLine("*PREVIEWME");
        if (preview) catalogue.l3.AddLine(entry('P'));
        if (vahe.ValueOf("*StrategyGif") != none) catalogue.l4.AddLine(entry('S'));
        if (vahe.ValueOf("*AVMoviePath") != none || vahe.ValueOf("*MapsGif") != none)
            catalogue.l5.AddLine(entry('X'));
    }
}
