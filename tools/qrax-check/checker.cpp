/*
 * Runs the disc checks as one fixed sequence over a shared context and then hands out what they
 * gathered. Later passes read the feature count, picture sizes and banner lists that earlier ones
 * stored there, so the order of calls matters. The findings, counts and listing are filled by the
 * run and mean nothing before it.
 */
#include "checker.h"

#include "passes.h"

#include "platform/disc/discpath.h"

#include <QFileInfo>

namespace {
// What the image reader left out of the disc's tree.
void checkImage(CheckContext &c)
{
    const DiscFileSystem &disc = DiscPath::disc();
    if (const int repeated = disc.repeatedFolders(); repeated > 0)
        c.findings.note(QFileInfo(disc.imagePath()).fileName(), 0,
                        QStringLiteral("%1 folder record%2 that repeat%3 another folder %4 left "
                                       "out: each folder of the image is read once")
                            .arg(repeated)
                            .arg(repeated == 1 ? "" : "s")
                            .arg(repeated == 1 ? "s" : "")
                            .arg(repeated == 1 ? "was" : "were"));
}
} // namespace

void DiscChecker::run()
{
    DiscPath::clearCache();
    // Start-up, in the front-end's order.
    checkImage(m_context);
    m_context.findings.setInStartup(true);
    checkSettings(m_context);
    checkControlFile(m_context);
    checkCatalogue(m_context);
    checkScenePictures(m_context);
    checkBanners(m_context);
    // Needs the sprite sizes and banner lists in the context, so it follows the passes for scene
    // pictures and banners.
    placeStartLayout(m_context, m_layout);
    checkWindows(m_context);
    // What the pages, the strip and the music read later.
    checkPages(m_context);
    checkStrip(m_context);
    checkMusic(m_context);
}

const QList<Finding> &DiscChecker::findings() const
{
    return m_context.findings.all();
}

int DiscChecker::count(Finding::Severity severity) const
{
    return m_context.findings.count(severity);
}

QStringList DiscChecker::listing() const
{
    return ::listing(m_context, m_layout);
}
