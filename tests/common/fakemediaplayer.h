#pragma once
// A video player that records what is done to it, for tests of the video
// rules. Install it with FakeMedia before the player is created; it stays
// installed while the FakeMedia lives. It keeps the modes of the real player
// (open starts Stopped, a step leaves a playing device paused, "No MCI device
// open" without a device) and can fail a later open or report a late failure.
#include "common/installedfake.h"
#include "platform/base/errors.h"
#include "platform/media/mediaplayer.h"

#include <QStringList>

struct MediaRecord {
    QStringList calls;
    // When set, open raises this text (the device stays closed).
    QString openError;
    // Length in milliseconds of every video opened.
    qint64 length = 1000;
};

class FakeMediaPlayer : public MediaPlayer {
public:
    explicit FakeMediaPlayer(MediaRecord &record) : r(record) {}

    void open(const QString &name) override
    {
        close();
        r.calls << QStringLiteral("open ") + name;
        m_fileName = name;
        if (!r.openError.isEmpty()) throw QraxError(r.openError);
        m_mode = Mode::Stopped;
        m_position = 0;
    }
    void close() override
    {
        if (m_mode == Mode::NotOpen) return;
        r.calls << QStringLiteral("close");
        m_mode = Mode::NotOpen;
    }
    void play() override
    {
        require(QStringLiteral("play"));
        if (m_position >= r.length) m_position = 0;
        m_mode = Mode::Playing;
    }
    void stop() override
    {
        require(QStringLiteral("stop"));
        m_mode = Mode::Stopped;
    }
    void pauseOrResume() override
    {
        require(QStringLiteral("pauseOrResume"));
        if (m_mode == Mode::Playing)
            m_mode = Mode::Paused;
        else if (m_mode == Mode::Paused)
            m_mode = Mode::Playing;
    }
    void step() override
    {
        require(QStringLiteral("step"));
        if (m_mode == Mode::Playing) m_mode = Mode::Paused;
        m_position = qMin(m_position + r.length / 10, r.length);
    }
    bool hasFile() const override { return !m_fileName.isEmpty(); }
    Mode mode() const override { return m_mode; }
    qint64 position() const override { return m_mode == Mode::NotOpen ? 0 : m_position; }
    qint64 length() const override { return m_mode == Mode::NotOpen ? 0 : r.length; }
    void setDisplay(QWidget *display) override
    {
        r.calls << (display ? QStringLiteral("display") : QStringLiteral("no display"));
    }

    // The video plays to its end by itself: Stopped at the end.
    void finish()
    {
        m_position = r.length;
        if (m_mode == Mode::Playing) m_mode = Mode::Stopped;
    }
    // A failure found after open: the device closes, then OnError runs once.
    void failLater(const QString &text)
    {
        if (m_mode == Mode::NotOpen) return;
        r.calls << QStringLiteral("failure ") + text;
        m_mode = Mode::NotOpen;
        if (OnError) OnError(text);
    }

private:
    void require(const QString &call)
    {
        r.calls << call;
        if (m_mode == Mode::NotOpen) throw QraxError(QStringLiteral("No MCI device open"));
    }

    MediaRecord &r;
    QString m_fileName;
    Mode m_mode = Mode::NotOpen;
    qint64 m_position = 0;
};

using FakeMedia =
    InstalledFake<MediaRecord, FakeMediaPlayer, MediaPlayerFactory, SetMediaPlayerFactory>;
