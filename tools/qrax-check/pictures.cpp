// The pictures start-up loads: those of the scene, in the order the scene
// set-up loads them, and those of the windows beside the main view.
#include "passes.h"
#include "reading.h"

#include "data/discfiles.h"
#include "data/scenepictures.h"
#include "data/startlayout.h"

#include <QHash>

namespace {

// A picture the page slides out with must be narrow enough to leave the view.
void checkSlidesOut(Findings &findings, const QString &name, const std::optional<QSize> &size)
{
    if (size && !SlidesWhollyOut(size->width()))
        findings.warning(shown(name), 0,
                         QStringLiteral("%1 px wide: the page slides out only %2 px, so the page "
                                        "never leaves the view and no other page can open")
                             .arg(size->width())
                             .arg(kPageSlideOutRoom));
}

} // namespace

void checkScenePictures(CheckContext &c)
{
    // Each file once, in the order the start-up loads them.
    QHash<QString, std::optional<QSize>> sizes;
    for (const QString &name : ScenePictureFiles(c.spriteCount, c.settings.useGrid()))
        if (!sizes.contains(name)) sizes.insert(name, picture(c.findings, name, true));
    for (int n = 0; n < c.spriteCount; ++n)
        c.normalSizes[static_cast<size_t>(n)] = sizes.value(SpritePictureFile(n)).value_or(QSize());
    for (int n = 0; n < 3; ++n)
        c.bgSizes[static_cast<size_t>(n)] = sizes.value(BackgroundSpriteFile(n)).value_or(QSize());
    for (int e = 0; e < kPagePictureCount; ++e)
        if (PagePictureSlidesOut(e))
            checkSlidesOut(c.findings, QLatin1String(kPagePictureFiles[e]),
                           sizes.value(QLatin1String(kPagePictureFiles[e])));
    for (int n = 0; n < c.spriteCount; ++n)
        checkSlidesOut(c.findings, TitleBannerFile(n), sizes.value(TitleBannerFile(n)));
}

void checkWindows(CheckContext &c)
{
    c.findings.setInStartup(false);
    picture(c.findings, QLatin1String(kLauncherBackgroundFile), true);
    picture(c.findings, QLatin1String(kCreditsPictureFile), true);
}
