#include "app/mainform.h"
#include "page/pagetext.h"
#include "platform/timers.h"
#include "render/entries.h"

void TMainForm::BeginPageChange()
{
    if (scene.PagePanel.X >= 30) {
        frame.PageClosing = true;
        frame.PageOpen = false;
    } else {
        EnableTimer(bouncer2);
    }
}

void TMainForm::bouncer2Timer()
{
    if (scene.PagePanel.X >= -scene.PagePanel.width()) return;
    bouncer2.stop();
    frame.SpritesAway = true;
    frame.PageOpen = true;
    frame.PageClosing = false;
    LoadPageData();
}

void TMainForm::bouncerTimer()
{
    if (scene.PagePanel.X >= -scene.PagePanel.width()) return;
    bouncer.stop();
    frame.SpritesAway = true;
    scene.PageBanner.Picture = scene.BannerList.at(strip.SelectedFeature);
    frame.PageOpen = true;
    frame.PageClosing = false;
    LoadPageData();

    const QByteArray &entry = strip.SelectedEntry;
    const char kind = entry.isEmpty() ? '\0' : entry[0];
    const QByteArray none = "*NONE";
    switch (kind) {
    case 'D':
        frame.OpenedFromSprite = false;
        LoadPageText("demos");
        strip.PendingLauncher = 0;
        EnableTimer(tabber);
        break;
    case 'P':
        frame.OpenedFromSprite = false;
        LoadPageText("init");
        break;
    case 'S':
        LoadPageText("strategy");
        strip.PendingLauncher = 5;
        EnableTimer(tabber);
        break;
    case 'U': {
        frame.OpenedFromSprite = false;
        ControlList &vahe = catalogue.vahe;
        vahe.ClearLines();
        // The "Utilities" caption carries no feature number: no launcher.
        const std::optional<int> n = EntryFeatureNumber(entry);
        if (!n) break;
        vahe.LoadLines(QStringLiteral("database/control/featur%1.txt").arg(*n));
        if (vahe.ValueOf("*Patches Path") != none) {
            LoadPageText("patches");
            strip.PendingLauncher = 1;
            EnableTimer(tabber);
        } else if (vahe.ValueOf("*Tools Path") != none) {
            LoadPageText("tools");
            strip.PendingLauncher = 2;
            EnableTimer(tabber);
        }
        break;
    }
    case 'X':
        frame.OpenedFromSprite = false;
        // Without an AV movie the maps text is the one such a feature carries.
        LoadPageText(page.fbox.ValueOf("*AVMoviePath") != none ? QByteArray("av")
                                                               : QByteArray("maps"));
        break;
    default: break;
    }
}

void TMainForm::decelleratorTimer()
{
    if (frame.PointerOffView && frame.DriftSpeed > 0)
        --frame.DriftSpeed;
    else if (frame.PointerOffView && frame.DriftSpeed < 0)
        ++frame.DriftSpeed;
    else
        decellerator.stop();
}

void TMainForm::texterTimer()
{
    texter.stop();
    textbox2->setVerticalScrollBarPolicy(TextBoxLineCount(textbox2) < 5 ? Qt::ScrollBarAlwaysOff
                                                                        : Qt::ScrollBarAlwaysOn);
    textbox2->move(121, 359);
    textbox2->show();
}
