/*
 * Runs the passes in turn over one shared context, so a later pass can use what an earlier one
 * stored: the control file check sets the feature count that bounds the catalogue loop. Call run()
 * first, as the other methods read what it gathered.
 */
#include "checker.h"

#include "passes.h"

#include "platform/disc/discpath.h"

bool DiscChecker::isDisc()
{
    for (const char *folder : {"Engine", "Database"})
        if (DiscPath::folderExists(QLatin1String(folder))) return true;
    return false;
}

void DiscChecker::run()
{
    DiscPath::clearCache();
    // Start-up, in the front-end's order.
    m_context.findings.setInStartup(true);
    checkSettings(m_context);
    checkControlFile(m_context);
    checkCatalogue(m_context);
    checkScenePictures(m_context);
    checkBanners(m_context);
    placeStartLayout(m_context, m_layout);
    checkWindows(m_context);
    // What the pages, the strip and the music read later.
    checkPages(m_context);
    // The start-up flag is still off from checkPages, so nothing reported here becomes the
    // start-up stop.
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
