// SPDX-License-Identifier: GPL-2.0-or-later
// The real sound device: streams play through a QAudioSink in pull mode, fed
// from the file by WavStream, with one second of output buffered. Part of
// the media module: the files come from the program's disc through Host().
#include "platform/formats/wavstream.h"
#include "platform/media/module/host.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace {

class QtSoundDevice;

// The sink pulls converted output straight from the stream's file.
class PullSource : public QIODevice {
public:
    explicit PullSource(WavStream *stream) : m_stream(stream) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override { return m_stream->read(data, maxSize); }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    WavStream *m_stream;
};

class QtSoundStream : public SoundStream {
public:
    explicit QtSoundStream(const QtSoundDevice *device) : m_device(device), m_source(&m_wav) {}
    ~QtSoundStream() override { stopSink(); }

    bool attach(const QString &name) override
    {
        stopSink();
        return m_wav.attach(Host().open(name));
    }
    void setLooped(bool looped) override { m_wav.setLooped(looped); }
    PcmFormat format() const override { return m_wav.format(); }
    void seek(qint64 position) override
    {
        const bool wasPlaying = isPlaying();
        stopSink();
        m_wav.seek(position);
        if (wasPlaying) play();
    }
    bool play() override;
    bool stop() override
    {
        stopSink();
        return true;
    }
    qint64 position() const override
    {
        return m_sink ? m_wav.positionAfter(framesHeard()) : m_wav.position();
    }
    bool isPlaying() const override
    {
        if (!m_sink || m_sink->state() == QAudio::StoppedState) return false;
        // A stream that does not loop has played out once its last sound left.
        return !(m_wav.ended() && m_sink->state() == QAudio::IdleState);
    }

private:
    qint64 framesHeard() const
    {
        return m_sink->processedUSecs() * m_output.samplesPerSec / 1000000;
    }
    // Stops output; the position becomes that of the sound heard last.
    void stopSink()
    {
        if (!m_sink) return;
        const qint64 heard = framesHeard();
        m_sink->stop();
        m_sink.reset();
        m_source.close();
        m_wav.finish(heard);
    }

    const QtSoundDevice *m_device;
    WavStream m_wav;
    PullSource m_source;
    PcmFormat m_output;
    std::unique_ptr<QAudioSink> m_sink;
};

class QtSoundDevice : public SoundDevice {
public:
    ~QtSoundDevice() override { close(); }

    bool isOpen() const override { return m_open; }
    std::unique_ptr<SoundStream> createStream() override
    {
        if (!m_open) return nullptr;
        return std::make_unique<QtSoundStream>(this);
    }
    bool setPrimaryFormat(const PcmFormat &format) override
    {
        if (!IsOutputFormat(format)) return false;
        m_primary = format;
        return true;
    }
    PcmFormat primaryFormat() const override { return m_primary; }
    QAudioDevice output() const { return m_output; }

protected:
    bool openDevice() override
    {
        m_output = QMediaDevices::defaultAudioOutput();
        m_open = !m_output.isNull();
        return m_open;
    }
    void closeDevice() override
    {
        m_open = false;
        m_output = QAudioDevice();
    }

private:
    bool m_open = false;
    QAudioDevice m_output;
    PcmFormat m_primary = kDefaultOutputFormat;
};

bool QtSoundStream::play()
{
    if (!m_wav.isAttached() || !m_device->isOpen()) return false;
    if (isPlaying()) return true;
    stopSink();
    m_output = m_device->primaryFormat();
    QAudioFormat format;
    format.setSampleRate(m_output.samplesPerSec);
    format.setChannelCount(m_output.channels);
    format.setSampleFormat(m_output.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    m_sink = std::make_unique<QAudioSink>(m_device->output(), format);
    m_sink->setBufferSize(m_output.bytesPerSec());
    m_wav.begin(m_output);
    m_source.open(QIODevice::ReadOnly);
    m_sink->start(&m_source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        // No sound server or no device: nothing plays, the position stays.
        m_sink.reset();
        m_source.close();
        m_wav.finish(0);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SoundDevice> CreateQtSoundDevice()
{
    return std::make_unique<QtSoundDevice>();
}
