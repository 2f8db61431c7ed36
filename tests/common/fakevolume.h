#pragma once
// A volume control that records the volumes written to it, for tests of the
// settings dialog. Install it with FakeVolume before the window set is
// created; it stays installed while the FakeVolume lives. A device that is
// not present reads 0 and ignores writes, as the real control does without
// a sound card.
#include "common/installedfake.h"
#include "platform/media/volumecontrol.h"

#include <QStringList>

struct VolumeRecord {
    // Writes as "wave V" or "cd V", in order, whether the device is present
    // or not.
    QStringList calls;
    bool waveOutPresent = true;
    bool cdPresent = true;
    int waveOut = 0;
    int cd = 0;
};

class FakeVolumeControl : public VolumeControl {
public:
    explicit FakeVolumeControl(VolumeRecord &record) : r(record) {}
    int volume(Device device) override
    {
        if (!present(device)) return 0;
        return device == WaveOut ? r.waveOut : r.cd;
    }
    void setVolume(Device device, int volume) override
    {
        r.calls << (device == WaveOut ? QStringLiteral("wave %1") : QStringLiteral("cd %1"))
                       .arg(volume);
        if (!present(device)) return;
        (device == WaveOut ? r.waveOut : r.cd) = MixerScale::channelOf(volume) / 256;
    }

private:
    bool present(Device device) const { return device == WaveOut ? r.waveOutPresent : r.cdPresent; }
    VolumeRecord &r;
};

using FakeVolume =
    InstalledFake<VolumeRecord, FakeVolumeControl, VolumeControlFactory, SetVolumeControlFactory>;
