// SPDX-License-Identifier: GPL-2.0-or-later
// WAV files from memory: the layout found lies inside the bytes and is whole
// blocks of a format we play; the stream then seeks, converts and reports
// positions inside the data whatever the output format.
#include "check.h"
#include "platform/formats/wavstream.h"

#include <QBuffer>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    // The provider takes numbers and booleans from the end of the input and the remaining bytes
    // from its front, so a real WAV file with a few bytes appended makes a useful seed.
    FuzzedDataProvider provider(bytes, size);
    // The stream's settings first, the file after them.
    const qint64 seekTo = provider.ConsumeIntegral<int32_t>();
    // Braced initialisers are evaluated left to right, so the same input gives the same format
    // with any compiler.
    const PcmFormat output{provider.ConsumeIntegralInRange<int>(1, 200000),
                           provider.ConsumeBool() ? 2 : 1, provider.ConsumeBool() ? 16 : 8};
    const bool looped = provider.ConsumeBool();
    const int reads = provider.ConsumeIntegralInRange<int>(0, 4);
    const std::vector<uint8_t> rest = provider.ConsumeRemainingBytes<uint8_t>();
    const QByteArray file(reinterpret_cast<const char *>(rest.data()),
                          static_cast<qsizetype>(rest.size()));

    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<WavLayout> layout = ReadWavLayout(buffer);
    if (layout) {
        const PcmFormat &f = layout->format;
        FUZZ_CHECK(f.channels == 1 || f.channels == 2);
        FUZZ_CHECK(f.bitsPerSample == 8 || f.bitsPerSample == 16);
        FUZZ_CHECK(f.samplesPerSec > 0);
        FUZZ_CHECK(layout->dataOffset >= 12);
        // A 16-bit stereo file has blocks of 4 bytes, so a data size of 10 would fail here.
        FUZZ_CHECK(layout->dataSize > 0 && layout->dataSize % f.blockAlign() == 0);
        FUZZ_CHECK(layout->dataOffset + layout->dataSize <= file.size());
    }

    // attach takes ownership of its device, hence a second buffer over the same bytes; it must
    // accept exactly the files for which ReadWavLayout found a layout.
    auto device = std::make_unique<QBuffer>();
    device->setData(file);
    device->open(QIODevice::ReadOnly);
    WavStream stream;
    FUZZ_CHECK(stream.attach(std::move(device)) == layout.has_value());
    if (!layout) return 0;

    stream.setLooped(looped);
    // The target may be negative or far past the end; the position must still land on a block
    // inside the data.
    stream.seek(seekTo);
    const int block = layout->format.blockAlign();
    FUZZ_CHECK(stream.position() >= 0 && stream.position() < stream.size());
    FUZZ_CHECK(stream.position() % block == 0);

    stream.begin(output);
    QByteArray out(8192, '\0');
    for (int i = 0; i < reads; ++i) {
        // The request shrinks by a byte each time (8192, 8191, 8190, 8189), so it is often no
        // whole number of output blocks, yet the result must be.
        const qint64 got = stream.read(out.data(), out.size() - i);
        FUZZ_CHECK(got >= 0 && got <= out.size() - i && got % output.blockAlign() == 0);
        FUZZ_CHECK(!looped || got > 0);
    }
    // Stops as if only half the output had been heard: finish must leave the stream where
    // positionAfter said.
    const qint64 heard = stream.framesProduced() / 2;
    const qint64 after = stream.positionAfter(heard);
    FUZZ_CHECK(after >= 0 && after < stream.size() && after % block == 0);
    stream.finish(heard);
    FUZZ_CHECK(stream.position() == after);
    return 0;
}
