// SPDX-License-Identifier: GPL-2.0-or-later
// Linked into every unit test: no unit test reaches a sound server. Before
// main runs, the music's sound device becomes one without an output (it never
// opens, as on a machine without sound) and the real video player plays its
// videos without sound. Tests that follow the music install their recording
// device on top (FakeSound).
#include "platform/media/mediaplayer.h"
#include "platform/media/sound.h"

namespace {

class NoOutputDevice : public SoundDevice {
public:
    bool isOpen() const override { return false; }
    std::unique_ptr<SoundStream> createStream() override { return nullptr; }
    bool setPrimaryFormat(const PcmFormat &format) override
    {
        m_primary = format;
        return true;
    }
    PcmFormat primaryFormat() const override { return m_primary; }

protected:
    bool openDevice() override { return false; }
    void closeDevice() override {}

private:
    PcmFormat m_primary{22050, 2, 16};
};

const bool g_silent = [] {
    SetSoundDeviceFactory([] { return std::make_unique<NoOutputDevice>(); });
    SetMediaSoundOutput(false);
    return true;
}();

} // namespace
