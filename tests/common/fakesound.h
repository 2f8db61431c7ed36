/*
 * Stands in for the sound hardware with flags and a byte counter, so no audio is played. The
 * device and the streams it creates append to one shared SoundRecord, which gives a single ordered
 * log across all of them. The failure switches are read at the moment of each call, so a test can
 * change them midway. The record must outlive every stream, because a stream still writes to it
 * when destroyed.
 */
#pragma once
// A sound device that records what is done to it and to its streams, for
// tests of the music rules. Install it with FakeSound before the window set
// is created; it stays installed while the FakeSound lives.
#include "common/installedfake.h"
#include "platform/media/sound.h"

#include <QStringList>

struct SoundRecord {
    QStringList calls;
    bool openFails = false;
    bool attachFails = false;
    bool stopFails = false;
    int fileBits = 8;
    // Bytes a playing stream moves on before it is stopped (music heard).
    qint64 heard = 0;
};

class FakeSoundStream : public SoundStream {
public:
    explicit FakeSoundStream(SoundRecord &record) : r(record) {}
    ~FakeSoundStream() override { r.calls << QStringLiteral("free"); }
    bool attach(const QString &name) override
    {
        r.calls << QStringLiteral("attach ") + name;
        m_attached = !r.attachFails;
        return m_attached;
    }
    void setLooped(bool looped) override
    {
        r.calls << (looped ? QStringLiteral("looped") : QStringLiteral("not looped"));
    }
    PcmFormat format() const override
    {
        // The default PcmFormat comes back until an attach has succeeded, and again after a later
        // attach fails.
        return m_attached ? PcmFormat{22050, 2, r.fileBits} : PcmFormat{};
    }
    void seek(qint64 position) override
    {
        r.calls << QStringLiteral("seek %1").arg(position);
        m_position = position;
    }
    bool play() override
    {
        r.calls << QStringLiteral("play");
        // Without an attached file the call is still logged, but play returns false.
        m_playing = m_attached;
        return m_playing;
    }
    bool stop() override
    {
        r.calls << QStringLiteral("stop");
        // A refused stop leaves the stream playing and its position unfolded.
        if (r.stopFails) return false;
        // Must precede clearing m_playing, since position() adds heard only while playing: after
        // seek 100 with heard 50 this stores 150, but in the other order 100.
        m_position = position();
        m_playing = false;
        return true;
    }
    qint64 position() const override { return m_position + (m_playing ? r.heard : 0); }
    bool isPlaying() const override { return m_playing; }

private:
    SoundRecord &r;
    bool m_attached = false;
    bool m_playing = false;
    qint64 m_position = 0;
};

class FakeSoundDevice : public SoundDevice {
public:
    explicit FakeSoundDevice(SoundRecord &record) : r(record) {}
    // Closing here still reaches this class's closeDevice; from the base destructor the override
    // would be gone.
    ~FakeSoundDevice() override { close(); }
    bool isOpen() const override { return m_open; }
    std::unique_ptr<SoundStream> createStream() override
    {
        r.calls << QStringLiteral("create");
        return std::make_unique<FakeSoundStream>(r);
    }
    bool setPrimaryFormat(const PcmFormat &f) override
    {
        r.calls << QStringLiteral("format %1 %2 %3")
                       .arg(f.samplesPerSec)
                       .arg(f.channels)
                       .arg(f.bitsPerSample);
        // Accepted whether or not the device is open.
        m_primary = f;
        return true;
    }
    PcmFormat primaryFormat() const override { return m_primary; }

protected:
    bool openDevice() override
    {
        r.calls << QStringLiteral("open");
        m_open = !r.openFails;
        return m_open;
    }
    void closeDevice() override
    {
        r.calls << QStringLiteral("close");
        m_open = false;
    }

private:
    SoundRecord &r;
    bool m_open = false;
    PcmFormat m_primary;
};

using FakeSound =
    InstalledFake<SoundRecord, FakeSoundDevice, SoundDeviceFactory, SetSoundDeviceFactory>;
