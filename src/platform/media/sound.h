#pragma once
// The sound layer of the background music: a sound device opened on demand
// and streaming players of PCM WAV files on it. Logic code uses only these
// interfaces; the real device plays through Qt Multimedia in the media
// module, loaded by its first open (platform/media/mediamodule.h), tests install a
// recording device with SetSoundDeviceFactory.
#include "platform/formats/pcmformat.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// A streaming player over one PCM WAV file. Positions are byte offsets in the
// file's PCM data.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Attaches the WAV file of a disc name; false when it is missing or not a
    // readable PCM file (the stream is then without a file).
    virtual bool attach(const QString &name) = 0;
    virtual void setLooped(bool looped) = 0;
    // The attached file's format (all zero without a file).
    virtual PcmFormat format() const = 0;
    // Moves to a byte position, clamped to 0 ... size-1 and rounded down to a
    // whole block.
    virtual void seek(qint64 position) = 0;
    // Plays from the current position; false when nothing could be played.
    virtual bool play() = 0;
    // Stops, keeping the position of the sound heard last; false on failure.
    virtual bool stop() = 0;
    virtual qint64 position() const = 0;
    virtual bool isPlaying() const = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Opens the device, closing it first when it is open. False when there is
    // no audio output.
    bool open()
    {
        close();
        return openDevice();
    }
    // Closes the device; the finalize handler runs first and frees the
    // streams made on it.
    void close()
    {
        if (!isOpen()) return;
        if (OnFinalize) OnFinalize();
        closeDevice();
    }
    virtual bool isOpen() const = 0;
    // A new stream on the open device.
    virtual std::unique_ptr<SoundStream> createStream() = 0;
    // The format every stream is converted to on output; false on failure.
    virtual bool setPrimaryFormat(const PcmFormat &format) = 0;
    virtual PcmFormat primaryFormat() const = 0;

    std::function<void()> OnFinalize;

protected:
    virtual bool openDevice() = 0;
    virtual void closeDevice() = 0;
};

using SoundDeviceFactory = std::function<std::unique_ptr<SoundDevice>()>;

// A device from the installed factory (the real one by default).
std::unique_ptr<SoundDevice> CreateSoundDevice();
// Installs a factory; an empty one restores the real device. Returns the old.
SoundDeviceFactory SetSoundDeviceFactory(SoundDeviceFactory factory);
