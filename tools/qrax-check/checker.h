#pragma once
// qrax-check: reads a disc the way the front-end reads it, through the same
// control lists, path resolution, parsers and layout code, and reports every
// place where the front-end would stop with an error or do something the disc
// author did not mean.
#include "data/catalogue.h"
#include "data/settings.h"
#include "platform/formats/bitmaps.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct Finding {
    enum Severity { Note, Warning, Error };
    QString file; // as found on the disc (or as named when missing)
    int line = 0; // 1-based; 0 when the finding is about the whole file
    Severity severity = Error;
    QString message;

    // "file:line: severity: message", the form compilers use.
    QString text() const;
};

class DiscChecker {
public:
    // True when the working directory looks like a disc: it has an "Engine"
    // or a "Database" folder (any letter case).
    static bool isDisc();

    // Checks the disc in the working directory. Reads files only. Measures
    // launch captions in the launcher's font, so a QGuiApplication must exist.
    void run();

    const QList<Finding> &findings() const { return m_findings; }
    int count(Finding::Severity severity) const;
    // The catalogue and the start layout, as --list prints them.
    QStringList listing() const;

private:
    void report(Finding::Severity severity, const QString &file, int line, const QString &message);
    void error(const QString &file, int line, const QString &message);
    void warning(const QString &file, int line, const QString &message);
    void note(const QString &file, int line, const QString &message);

    // Loads a control file; an error (and false) when the front-end cannot.
    bool load(ControlList &list, const QString &name);
    // The value the front-end reads for a valued key: reports a missing key
    // and a key on the last line; none when the read raises.
    std::optional<QByteArray> value(const ControlList &list, const QString &name,
                                    const QByteArray &key);
    // Key lines written twice (ignoring case) or with trailing white space.
    void checkKeyForms(const ControlList &list, const QString &name, const QList<QByteArray> &keys);
    // A picture the front-end loads with LoadBitmap; its size when it loads.
    std::optional<QSize> picture(const QString &name, bool startup);
    // A target handed to OpenTarget.
    void checkTarget(const QString &name, int line, const QByteArray &target);
    // A launch list; the page's list with the most names is kept for
    // checkLauncherWindow.
    void checkLaunchList(const QString &name, int line, const QByteArray &key,
                         const QByteArray &list);
    // The launcher window of a page, the size of the picture the page shows,
    // against the buttons of its longest launch list.
    void checkLauncherWindow(const QString &file, int line, const QString &picture, QSize window);
    void checkVideo(const QString &name, int line, const QByteArray &video);
    void checkTextBlocks(const ControlList &fbox, const QString &name);

    void checkSettings();
    void checkControlFile();
    // Where the control file gives no feature count: features 0 up to the
    // last feature file on the disc are checked.
    void countFeatureFiles(const QString &controlFile);
    void checkCatalogue();
    void checkScenePictures();
    void checkBanners();
    // Entry key lines the front-end does not count, and repeated ones.
    void checkBannerKeyLines(const ControlList &list, const QString &file);
    // Every entry a slot can show must be whole.
    void checkBannerEntries(const ControlList &list, const QString &file, int count);
    void placeStartLayout();
    void checkWindows();
    void checkPages();
    void checkStrip();
    void checkMusic();

    QList<Finding> m_findings;
    // The launch list of the current page with the most names.
    struct LaunchListSeen {
        QByteArray key;
        int line = 0;
        int names = 0;
    } m_launchList;
    // The first error of the start-up loading: the front-end stops there.
    std::optional<Finding> m_startupStop;
    bool m_inStartup = true;

    Settings m_settings;
    Catalogue m_catalogue;
    int m_spriteCount = 0;
    // The count comes from the feature files found, not from the control file.
    bool m_countUnknown = false;
    std::array<QSize, kMaxFeatures> m_normalSizes{};
    std::array<QSize, 3> m_bgSizes{};
    std::array<ControlList, 4> m_bannerLists;
    std::array<int, 4> m_bannerCounts{};

    // The start layout, when start-up gets that far.
    QList<QPoint> m_sprites;
    std::array<int, 4> m_bannerPicks{};
    std::array<QByteArray, 4> m_bannerPictures, m_bannerTargets;
    std::optional<std::array<QPoint, 3>> m_bgSprites;
};
