// SPDX-License-Identifier: GPL-2.0-or-later
// The player CreateMediaPlayer hands out: a stand-in that loads the media
// module on its first open, makes the real player there and passes
// everything on to it. Until then it is a player without a device, and it
// keeps the display and the failure handler for the real player.
#include "platform/media/mediaplayer.h"

#include "platform/base/errors.h"
#include "platform/media/installedfactory.h"
#include "platform/media/mediamodule.h"

#include <QPointer>
#include <QWidget>
#include <utility>

namespace {

int g_loadWait = 5000;
bool g_loadsNeverFinish = false;
bool g_soundOutput = true;

class ModuleMediaPlayer : public MediaPlayer {
public:
    void open(const QString &name) override
    {
        if (!m_real) {
            m_fileName = name;
            const MediaModuleEntry *module = LoadMediaModule();
            if (!module) throw QraxError(NoMediaPlayerText());
            m_real = module->createPlayer();
            m_real->OnError = [this](const QString &text) { deliverFailure(text); };
            if (m_display) m_real->setDisplay(m_display);
        }
        m_real->open(name);
    }
    void close() override
    {
        if (m_real) m_real->close();
    }
    void play() override { real().play(); }
    void stop() override { real().stop(); }
    void pauseOrResume() override { real().pauseOrResume(); }
    void step() override { real().step(); }

    bool hasFile() const override { return m_real ? m_real->hasFile() : !m_fileName.isEmpty(); }
    Mode mode() const override { return m_real ? m_real->mode() : Mode::NotOpen; }
    qint64 position() const override { return m_real ? m_real->position() : 0; }
    qint64 length() const override { return m_real ? m_real->length() : 0; }

    void setDisplay(QWidget *display) override
    {
        if (m_real)
            m_real->setDisplay(display);
        else
            m_display = display;
    }

private:
    MediaPlayer &real()
    {
        if (!m_real) throw QraxError(NoMediaDeviceText());
        return *m_real;
    }

    // Until the real player is made: the name of a failed first open and
    // the display to hand over.
    QString m_fileName;
    QPointer<QWidget> m_display;
    std::unique_ptr<MediaPlayer> m_real;
};

} // namespace

std::unique_ptr<MediaPlayer> CreateMediaPlayer()
{
    if (const MediaPlayerFactory &factory = InstalledFactory<MediaPlayerFactory>())
        return factory();
    return std::make_unique<ModuleMediaPlayer>();
}

int SetMediaLoadWait(int milliseconds)
{
    return std::exchange(g_loadWait, milliseconds);
}

bool SetMediaLoadsNeverFinish(bool on)
{
    return std::exchange(g_loadsNeverFinish, on);
}

bool SetMediaSoundOutput(bool on)
{
    return std::exchange(g_soundOutput, on);
}

int MediaLoadWait()
{
    return g_loadWait;
}

bool MediaLoadsNeverFinish()
{
    return g_loadsNeverFinish;
}

bool MediaSoundOutput()
{
    return g_soundOutput;
}

MediaPlayerFactory SetMediaPlayerFactory(MediaPlayerFactory factory)
{
    return InstallFactory(std::move(factory));
}
