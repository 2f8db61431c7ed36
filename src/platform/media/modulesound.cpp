// SPDX-License-Identifier: GPL-2.0-or-later
// The sound device CreateSoundDevice hands out: a stand-in that loads the
// media module when it first opens, makes the real device there and passes
// everything on to it. Until then it is a closed device that keeps the
// output format for the real one.
#include "platform/media/sound.h"
#include "platform/media/installedfactory.h"
#include "platform/media/mediamodule.h"

#include <utility>

namespace {

class ModuleSoundDevice : public SoundDevice {
public:
    ~ModuleSoundDevice() override { close(); }

    bool isOpen() const override { return m_real && m_real->isOpen(); }
    std::unique_ptr<SoundStream> createStream() override
    {
        return m_real ? m_real->createStream() : nullptr;
    }
    bool setPrimaryFormat(const PcmFormat &format) override
    {
        if (m_real) return m_real->setPrimaryFormat(format);
        if (!IsOutputFormat(format)) return false;
        m_primary = format;
        return true;
    }
    PcmFormat primaryFormat() const override
    {
        return m_real ? m_real->primaryFormat() : m_primary;
    }

protected:
    // Without the module there is no audio output.
    bool openDevice() override
    {
        if (!m_real) {
            const MediaModuleEntry *module = LoadMediaModule();
            if (!module) return false;
            m_real = module->createSoundDevice();
            m_real->setPrimaryFormat(m_primary);
        }
        return m_real->open();
    }
    // The finalize handler has run already, on this device.
    void closeDevice() override
    {
        if (m_real) m_real->close();
    }

private:
    PcmFormat m_primary = kDefaultOutputFormat;
    std::unique_ptr<SoundDevice> m_real;
};

} // namespace

std::unique_ptr<SoundDevice> CreateSoundDevice()
{
    if (const SoundDeviceFactory &factory = InstalledFactory<SoundDeviceFactory>())
        return factory();
    return std::make_unique<ModuleSoundDevice>();
}

SoundDeviceFactory SetSoundDeviceFactory(SoundDeviceFactory factory)
{
    return InstallFactory(std::move(factory));
}
