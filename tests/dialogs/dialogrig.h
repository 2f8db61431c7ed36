#pragma once
// The window set on a small fixture disc, with a recording sound device,
// mixer, shell and error reporter behind it, for the dialog tests.
#include "app/mainwindow.h"
#include "app/windowset.h"
#include "common/fakesound.h"
#include "common/fakevolume.h"
#include "common/recordingreporter.h"
#include "common/recordingshell.h"
#include "common/scenefiles.h"
#include "common/testutil.h"
#include "dialogs/creditswindow.h"
#include "dialogs/settingswindow.h"

#include <QDirIterator>
#include <QMap>
#include <QtTest>

// Every file under a folder with its bytes, by relative path.
inline QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[QDir(root).relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? f.readAll() : "?";
    }
    return files;
}

struct DialogRig {
    // A disc with the given settings file, no features and every picture
    // the windows load. `prepare` may change the disc before the windows load it.
    explicit DialogRig(const QList<QByteArray> &settings = {"*CDMUSIC", "yes", "*USEGRID", "yes"},
                       const std::function<void(FixtureDisc &)> &prepare = {})
        : m_oldConfigHome(qgetenv("XDG_CONFIG_HOME"))
    {
        // The override settings files stay out of reach: the disc's own
        // settings file is the one read.
        qputenv("XDG_CONFIG_HOME", (disc.path() + QStringLiteral("/config-home")).toLocal8Bit());
        disc.writeLines(QStringLiteral("Engine/Control/Default.txt"), settings);
        disc.writeLines(QStringLiteral("Engine/Control/Ctr.txt"), {"*spritecount", "0"});
        disc.writeBitmap(QStringLiteral("Engine/Images/shellbg.bmp"), 337, 249);
        disc.writeBitmap(QStringLiteral("Engine/Images/credits.bmp"), 320, 240);
        if (prepare) prepare(disc);
        writeSceneFiles();
        windows.create(false);
        main = windows.main;
        settingsWindow = windows.settingsWindow;
        credits = windows.credits;
        musicCredits = windows.musicCredits;
        sound.take();
        volume.take();
    }
    ~DialogRig() { qputenv("XDG_CONFIG_HOME", m_oldConfigHome); }

    // Shows a window and waits until the window system has it on screen, so
    // that input sent to it reaches the control under the pointer.
    static void showWindow(QWidget *window)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // A mouse press, release or both delivered to a window at a point,
    // reaching whichever control lies on top there.
    static void press(QWidget *window, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(window->windowHandle(), button, modifiers, at);
    }
    static void release(QWidget *window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(window->windowHandle(), button, {}, at);
    }
    static void click(QWidget *window, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {})
    {
        press(window, at, button, modifiers);
        release(window, at, button);
    }

    FixtureDisc disc;
    RecordingReporter reporter;
    FakeSound sound;
    FakeVolume volume;
    RecordingShell shell;
    WindowSet windows;
    MainWindow *main = nullptr;
    SettingsWindow *settingsWindow = nullptr;
    CreditsWindow *credits = nullptr;
    MusicCreditsWindow *musicCredits = nullptr;

private:
    QByteArray m_oldConfigHome;
};
