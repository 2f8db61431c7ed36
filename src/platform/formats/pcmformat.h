#pragma once
// The layout of PCM sound: what a WAV file holds and what a sound device plays.

struct PcmFormat {
    int samplesPerSec = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int blockAlign() const { return channels * bitsPerSample / 8; }
    int bytesPerSec() const { return blockAlign() * samplesPerSec; }
    bool operator==(const PcmFormat &) const = default;
};
