// SPDX-License-Identifier: GPL-2.0-or-later
// The real volume control: the ALSA simple mixer of a card, kept open between
// calls and reopened after any failure, so a sound server that comes or goes
// is picked up on the next call. Without a mixer each call retries the open,
// which fails in about a millisecond.
#include "platform/media/volumecontrol.h"
#include "platform/media/installedfactory.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace MixerScale {

int toSixteenBits(long raw, long min, long max)
{
    if (max <= min) return 0;
    const long long span = static_cast<long long>(max) - min;
    const long long offset = static_cast<long long>(std::clamp(raw, min, max)) - min;
    return static_cast<int>(offset * 65535 / span);
}

long fromSixteenBits(int level, long min, long max)
{
    if (max <= min) return min;
    const long long span = static_cast<long long>(max) - min;
    const long long scaled = std::clamp(level, 0, 65535) * span;
    return static_cast<long>(min + (scaled + 65534) / 65535);
}

int volumeOf(int left, int right)
{
    return (left + right) / 512;
}

int channelOf(int volume)
{
    return std::clamp(volume, 0, 255) * 256;
}

} // namespace MixerScale

namespace {

// ALSA reports a missing card or control on stderr before returning the error;
// the control reports it as a volume of 0 instead.
void QuietAlsaError(const char *, int, const char *, int, const char *, ...) {}

void SilenceAlsa()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(QuietAlsaError); });
}

// An open control handle of a card, or null. The configuration is read afresh
// each time rather than from ALSA's cache, which keeps the choice made when it
// was first read: a sound server started after that is then found too.
snd_hctl_t *OpenCard(const QByteArray &card)
{
    snd_config_t *config = nullptr;
    snd_config_update_t *update = nullptr;
    if (snd_config_update_r(&config, &update, nullptr) < 0) return nullptr;
    snd_ctl_t *ctl = nullptr;
    const int opened = snd_ctl_open_lconf(&ctl, card.constData(), 0, config);
    snd_config_delete(config);
    snd_config_update_free(update);
    if (opened < 0) return nullptr;
    snd_hctl_t *hctl = nullptr;
    if (snd_hctl_open_ctl(&hctl, ctl) < 0) {
        snd_ctl_close(ctl);
        return nullptr;
    }
    return hctl;
}

// An open simple mixer of a card, or null when it cannot be opened.
snd_mixer_t *OpenMixer(const QByteArray &card)
{
    SilenceAlsa();
    snd_hctl_t *hctl = OpenCard(card);
    if (!hctl) return nullptr;
    snd_mixer_t *mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) {
        snd_hctl_close(hctl);
        return nullptr;
    }
    // The mixer owns the handle from here on, also when attaching fails.
    if (snd_mixer_attach_hctl(mixer, hctl) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    return mixer;
}

class AlsaVolumeControl : public VolumeControl {
public:
    explicit AlsaVolumeControl(QByteArray card) : m_card(std::move(card)) {}
    ~AlsaVolumeControl() override { closeMixer(); }
    AlsaVolumeControl(const AlsaVolumeControl &) = delete;
    AlsaVolumeControl &operator=(const AlsaVolumeControl &) = delete;

    int volume(Device device) override
    {
        snd_mixer_elem_t *elem = element(device);
        long min = 0, max = 0;
        if (!elem || !ok(snd_mixer_selem_get_playback_volume_range(elem, &min, &max))) return 0;
        auto [leftChannel, rightChannel] = channels(elem);
        long left = 0, right = 0;
        if (!ok(snd_mixer_selem_get_playback_volume(elem, leftChannel, &left)) ||
            !ok(snd_mixer_selem_get_playback_volume(elem, rightChannel, &right)))
            return 0;
        return MixerScale::volumeOf(MixerScale::toSixteenBits(left, min, max),
                                    MixerScale::toSixteenBits(right, min, max));
    }

    void setVolume(Device device, int volume) override
    {
        snd_mixer_elem_t *elem = element(device);
        long min = 0, max = 0;
        if (!elem || !ok(snd_mixer_selem_get_playback_volume_range(elem, &min, &max))) return;
        const long raw = MixerScale::fromSixteenBits(MixerScale::channelOf(volume), min, max);
        ok(snd_mixer_selem_set_playback_volume_all(elem, raw));
    }

private:
    // The device's element on the open mixer; null without one. Pending
    // changes made by others are taken in first.
    snd_mixer_elem_t *element(Device device)
    {
        if (m_mixer && snd_mixer_handle_events(m_mixer) < 0) closeMixer();
        if (!m_mixer) m_mixer = OpenMixer(m_card);
        if (!m_mixer) return nullptr;
        if (device == Cd) return playbackElement("CD");
        snd_mixer_elem_t *pcm = playbackElement("PCM");
        return pcm ? pcm : playbackElement("Master");
    }

    snd_mixer_elem_t *playbackElement(const char *name)
    {
        snd_mixer_selem_id_t *id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_name(id, name);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_elem_t *elem = snd_mixer_find_selem(m_mixer, id);
        return elem && snd_mixer_selem_has_playback_volume(elem) ? elem : nullptr;
    }

    // The channels read as left and right: a mono element's one channel is both.
    static std::pair<snd_mixer_selem_channel_id_t, snd_mixer_selem_channel_id_t>
    channels(snd_mixer_elem_t *elem)
    {
        if (snd_mixer_selem_is_playback_mono(elem) ||
            !snd_mixer_selem_has_playback_channel(elem, SND_MIXER_SCHN_FRONT_RIGHT))
            return {SND_MIXER_SCHN_MONO, SND_MIXER_SCHN_MONO};
        return {SND_MIXER_SCHN_FRONT_LEFT, SND_MIXER_SCHN_FRONT_RIGHT};
    }

    // False on an ALSA error, after which the mixer is closed and reopened on
    // the next call.
    bool ok(int result)
    {
        if (result >= 0) return true;
        closeMixer();
        return false;
    }

    void closeMixer()
    {
        if (m_mixer) snd_mixer_close(m_mixer);
        m_mixer = nullptr;
    }

    QByteArray m_card;
    snd_mixer_t *m_mixer = nullptr;
};

} // namespace

std::unique_ptr<VolumeControl> CreateAlsaVolumeControl(const QByteArray &card)
{
    return std::make_unique<AlsaVolumeControl>(card);
}

QStringList AlsaPlaybackElements(const QByteArray &card)
{
    QStringList names;
    snd_mixer_t *mixer = OpenMixer(card);
    if (!mixer) return names;
    for (snd_mixer_elem_t *elem = snd_mixer_first_elem(mixer); elem;
         elem = snd_mixer_elem_next(elem)) {
        if (snd_mixer_selem_has_playback_volume(elem))
            names << QString::fromUtf8(snd_mixer_selem_get_name(elem));
    }
    snd_mixer_close(mixer);
    return names;
}

std::unique_ptr<VolumeControl> CreateVolumeControl()
{
    if (const VolumeControlFactory &factory = InstalledFactory<VolumeControlFactory>())
        return factory();
    return CreateAlsaVolumeControl();
}

VolumeControlFactory SetVolumeControlFactory(VolumeControlFactory factory)
{
    return InstallFactory(std::move(factory));
}
