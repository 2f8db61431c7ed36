#pragma once
// The mixer volume control of the settings dialog: two volumes of the sound
// card, each 0 ... 255. Reading gives (left + right) / 512 of the two channels
// scaled to 16 bits; writing v sets both channels to v * 256. Without the
// device a read gives 0 and a write is ignored. The real control works on the
// ALSA simple mixer of the default card; tests install a recording control
// with SetVolumeControlFactory.
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>

class VolumeControl {
public:
    enum Device {
        WaveOut, // the wave output: mixer element "PCM", or "Master" without one
        Cd,      // the CD audio input: mixer element "CD"
    };

    virtual ~VolumeControl() = default;
    // The device's volume, 0 ... 255; 0 without the device.
    virtual int volume(Device device) = 0;
    // Sets both channels of the device to volume * 256 (volume clamped to
    // 0 ... 255); ignored without the device.
    virtual void setVolume(Device device, int volume) = 0;
};

using VolumeControlFactory = std::function<std::unique_ptr<VolumeControl>()>;

// A control from the installed factory (the ALSA default card by default).
std::unique_ptr<VolumeControl> CreateVolumeControl();
// Installs a factory; an empty one restores the real control. Returns the old.
VolumeControlFactory SetVolumeControlFactory(VolumeControlFactory factory);

// The real control on the simple mixer of an ALSA card ("default", "hw:0", ...).
std::unique_ptr<VolumeControl> CreateAlsaVolumeControl(const QByteArray &card = "default");
// The names of the card's simple mixer elements that have a playback volume;
// empty when the card's mixer cannot be opened.
QStringList AlsaPlaybackElements(const QByteArray &card = "default");

// The conversions between a mixer element's own volume range and the 16-bit
// channel volumes. A raw value maps onto 0 ... 65535 rounding down, a 16-bit
// value onto the range rounding up, so that writing back what was read leaves
// a coarse element where it was, and a value written reads back the same on
// an element of 256 steps or more. An empty range maps everything to its
// minimum and to 0.
namespace MixerScale {
int toSixteenBits(long raw, long min, long max);
long fromSixteenBits(int level, long min, long max);
// (left + right) / 512 of two 16-bit channel volumes: 0 ... 255.
int volumeOf(int left, int right);
// The 16-bit channel volume written for a volume: volume * 256, the volume
// clamped to 0 ... 255.
int channelOf(int volume);
} // namespace MixerScale
