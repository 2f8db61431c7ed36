/*
 * Builds WAV files byte by byte, writes them to a fixture disc and checks what WavStream makes of
 * them. A stream is used in a fixed order: attach a file, optionally set looping and seek, begin
 * with an output format, read converted samples, then finish with the number of frames really
 * heard. Positions are byte offsets into the file's sample data, while finish and positionAfter
 * count output frames, so the expected values convert between the two. The tests cover which files
 * are accepted, conversion of rate, channels and sample size, looping, clamping of positions and
 * resuming.
 */
#include "common/testutil.h"
#include "platform/formats/wavstream.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

namespace {

// The cast wraps negative samples to two's complement: -1000 becomes 0xfc18, stored as the bytes
// 18 fc.
QByteArray le16(int v)
{
    QByteArray b(2, 0);
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// A chunk with its declared size (the body's own by default), padded to even.
QByteArray chunk(const QByteArray &id, const QByteArray &body, qint64 declared = -1)
{
    // A declared size larger than the body produces a file cut short; the bytes that follow the
    // header stay those of the body.
    QByteArray c = id + le32(quint32(declared < 0 ? body.size() : declared)) + body;
    // The pad byte is not counted in the declared size: "abc" declares 3 but takes 4 bytes, and a
    // reader has to skip the fourth to find the next chunk.
    if (body.size() % 2) c += '\0';
    return c;
}

// The block is the size of one frame over all channels, so 16-bit stereo gives 2 * 16 / 8 = 4
// bytes, and at 22500 Hz a byte rate of 90000.
QByteArray fmtChunk(int channels, int rate, int bits, int tag = 1)
{
    const int block = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(quint32(rate)) +
                             le32(quint32(rate * block)) + le16(block) + le16(bits));
}

// The RIFF size counts the "WAVE" tag and the chunks, but not the 8 bytes of "RIFF" and the size
// itself, hence the 4.
QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

QByteArray bytes8(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += char(v);
    return b;
}

QByteArray samples16(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += le16(v);
    return b;
}

// Consecutive values make the source frame of any output sample readable from the sample itself.
QByteArray ramp16(int from, int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b += le16(from + i);
    return b;
}

const PcmFormat kMono8{22500, 1, 8};
const PcmFormat kMono16{22500, 1, 16};

// Reads everything a stream that does not loop hands out.
QByteArray readAll(WavStream &stream, const PcmFormat &output)
{
    stream.begin(output);
    QByteArray out;
    // 28 bytes hold whole frames for the output sizes in use here: 1, 2 and 4 bytes.
    char buffer[7 * 4];
    for (;;) {
        const qint64 n = stream.read(buffer, sizeof buffer);
        // Zero bytes is the end marker. A looped stream keeps on supplying data, so it must not be
        // passed in.
        if (n == 0) break;
        out.append(buffer, n);
    }
    return out;
}

QByteArray read(WavStream &stream, qint64 bytes)
{
    QByteArray out(bytes, '\0');
    // Shrinks to what was delivered, so a short read shows up as a shorter array in the
    // comparison.
    out.resize(stream.read(out.data(), bytes));
    return out;
}

} // namespace

class TestWavStream : public QObject {
    Q_OBJECT
private slots:
    void reader_data();
    void reader();
    void missingFile();
    void resampling_data();
    void resampling();
    void looping();
    void seekClamping_data();
    void seekClamping();
    void resumesWhereHeard();
    void newTrackClampsSavedPosition();
    void noDriftOverLongRuns();
};

void TestWavStream::reader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    // Output at 22500 Hz, one channel, the file's bits.
    QTest::addColumn<QByteArray>("output");

    // 8-bit WAV samples are unsigned with silence at 0x80, unlike the signed 16-bit ones below.
    const QByteArray d8 = bytes8({0x80, 0xff, 0x00, 0x40});
    const QByteArray d16 = samples16({0, 1000, -1000, 32767, -32768});
    QTest::newRow("8-bit mono") << riff(fmtChunk(1, 22500, 8) + chunk("data", d8)) << true << 22500
                                << 1 << 8 << d8;
    QTest::newRow("16-bit mono") << riff(fmtChunk(1, 22500, 16) + chunk("data", d16)) << true
                                 << 22500 << 1 << 16 << d16;
    QTest::newRow("16-bit stereo mixed down")
        << riff(fmtChunk(2, 22500, 16) + chunk("data", samples16({100, 300, -200, -400}))) << true
        << 22500 << 2 << 16 << samples16({200, -300});
    // Channels are averaged and rounded down: (0x80 + 0x90) / 2 = 0x88, and (0x00 + 0xff) / 2 =
    // 127.5 gives 0x7f.
    QTest::newRow("8-bit stereo mixed down")
        << riff(fmtChunk(2, 22500, 8) + chunk("data", bytes8({0x80, 0x90, 0x00, 0xff}))) << true
        << 22500 << 2 << 8 << bytes8({0x88, 0x7f});
    QTest::newRow("chunk before fmt")
        << riff(chunk("LIST", "INFOISFT") + fmtChunk(1, 22500, 8) + chunk("data", d8)) << true
        << 22500 << 1 << 8 << d8;
    // The order of the chunks is free, so the data chunk has to be remembered until the format is
    // known.
    QTest::newRow("fmt after data")
        << riff(chunk("data", d8) + fmtChunk(1, 22500, 8)) << true << 22500 << 1 << 8 << d8;
    QTest::newRow("odd-sized chunk padded")
        << riff(chunk("junk", "abc") + fmtChunk(1, 22500, 8) + chunk("data", d8)) << true << 22500
        << 1 << 8 << d8;
    QTest::newRow("odd-sized data before fmt")
        << riff(chunk("data", bytes8({1, 2, 3})) + fmtChunk(1, 22500, 8)) << true << 22500 << 1 << 8
        << bytes8({1, 2, 3});
    // The declared 100000 bytes are cut to the 4 that are really there, and the file is still
    // accepted.
    QTest::newRow("data larger than the file")
        << riff(fmtChunk(1, 22500, 8) + "data" + le32(100000) + d8) << true << 22500 << 1 << 8
        << d8;
    // 5 bytes remain for 2-byte blocks; the odd last byte is dropped so that only whole samples
    // come out.
    QTest::newRow("truncated inside a block")
        << riff(fmtChunk(1, 22500, 16) + "data" + le32(100) + samples16({7, 8}) + "x") << true
        << 22500 << 1 << 16 << samples16({7, 8});
    // The extension's 22 bytes are the valid bits (2), the channel mask (4) and a 16-byte
    // sub-format that starts with the real tag, here 1 for PCM. The filler in its other 14 bytes
    // shows that only the tag decides.
    const QByteArray extensible = le16(0xfffe) + le16(1) + le32(22500) + le32(45000) + le16(2) +
                                  le16(16) + le16(22) + le16(16) + le32(4) + le16(1) +
                                  QByteArray(14, 'g');
    QTest::newRow("extensible PCM")
        << riff(chunk("fmt ", extensible) + chunk("data", d16)) << true << 22500 << 1 << 16 << d16;

    const QByteArray none;
    QTest::newRow("float samples")
        << riff(fmtChunk(1, 22500, 32, 3) + chunk("data", d16)) << false << 0 << 0 << 0 << none;
    QTest::newRow("ADPCM") << riff(fmtChunk(1, 22500, 4, 2) + chunk("data", d8)) << false << 0 << 0
                           << 0 << none;
    QTest::newRow("24-bit PCM") << riff(fmtChunk(1, 22500, 24) + chunk("data", d16)) << false << 0
                                << 0 << 0 << none;
    QTest::newRow("three channels")
        << riff(fmtChunk(3, 22500, 8) + chunk("data", d16)) << false << 0 << 0 << 0 << none;
    QTest::newRow("short fmt") << riff(chunk("fmt ", le16(1) + le16(1)) + chunk("data", d8))
                               << false << 0 << 0 << 0 << none;
    QTest::newRow("no data chunk") << riff(fmtChunk(1, 22500, 8)) << false << 0 << 0 << 0 << none;
    // The data chunk claims to reach past the end of the file, so the fmt bytes behind it count as
    // samples and no format is found.
    QTest::newRow("fmt after a cut data chunk")
        << riff("data" + le32(100000) + d8 + fmtChunk(1, 22500, 8)) << false << 0 << 0 << 0 << none;
    QTest::newRow("empty data") << riff(fmtChunk(1, 22500, 8) + chunk("data", none)) << false << 0
                                << 0 << 0 << none;
    QTest::newRow("not RIFF") << QByteArray("hello, this is not a wave file") << false << 0 << 0
                              << 0 << none;
    QTest::newRow("RIFF but not WAVE")
        << ("RIFF" + le32(16) + "AVI " + fmtChunk(1, 22500, 8)) << false << 0 << 0 << 0 << none;
    QTest::newRow("empty file") << none << false << 0 << 0 << 0 << none;
}

void TestWavStream::reader()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, ok);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(QByteArray, output);
    FixtureDisc disc;
    disc.write(QStringLiteral("t.wav"), file);
    WavStream stream;
    QCOMPARE(stream.attach(QStringLiteral("t.wav")), ok);
    QCOMPARE(stream.isAttached(), ok);
    // A refused file leaves the format at zeros, which is what the failing rows list.
    QCOMPARE(stream.format(), (PcmFormat{rate, channels, bits}));
    // Also run for refused files: beginning and reading without an attached file must give no
    // bytes, even with 0 bits in the output format.
    QCOMPARE(readAll(stream, PcmFormat{22500, 1, bits}), output);
}

void TestWavStream::missingFile()
{
    FixtureDisc disc;
    WavStream stream;
    QVERIFY(!stream.attach(QStringLiteral("none.wav")));
    QCOMPARE(readAll(stream, kMono8), QByteArray());
}

void TestWavStream::resampling_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<PcmFormat>("output");
    QTest::addColumn<QByteArray>("expected");
    // Twice as many output frames, the new ones half-way; the last sound is
    // held rather than blended with the start.
    QTest::newRow("11250 Hz doubled")
        << riff(fmtChunk(1, 11250, 16) + chunk("data", samples16({0, 1000, 2000}))) << kMono16
        << samples16({0, 500, 1000, 1500, 2000, 2000});
    // The step is two source frames. Frames in between are skipped, not averaged, or the silent
    // ones would halve the result to 10 and 30.
    QTest::newRow("45000 Hz stereo halved")
        << riff(fmtChunk(2, 45000, 16) + chunk("data", samples16({10, 30, 0, 0, 50, 70, 0, 0})))
        << kMono16 << samples16({20, 60});
    // Widening subtracts 0x80 and multiplies by 256, so 0x81 becomes 256 and 0x7f becomes -256.
    QTest::newRow("8-bit file to 16-bit output")
        << riff(fmtChunk(1, 22500, 8) + chunk("data", bytes8({0x80, 0x81, 0x7f}))) << kMono16
        << samples16({0, 256, -256});
    // Narrowing keeps the high byte and adds 0x80. For -0x1234 the division by 256 rounds down to
    // -19, giving 0x6d. Each mono sample is then written to both channels.
    QTest::newRow("16-bit file to 8-bit stereo output")
        << riff(fmtChunk(1, 22500, 16) + chunk("data", samples16({0x1234, -0x1234})))
        << PcmFormat{22500, 2, 8} << bytes8({0x92, 0x92, 0x6d, 0x6d});
}

void TestWavStream::resampling()
{
    QFETCH(QByteArray, file);
    QFETCH(PcmFormat, output);
    QFETCH(QByteArray, expected);
    FixtureDisc disc;
    disc.write(QStringLiteral("t.wav"), file);
    WavStream stream;
    QVERIFY(stream.attach(QStringLiteral("t.wav")));
    QCOMPARE(readAll(stream, output), expected);
}

void TestWavStream::looping()
{
    FixtureDisc disc;
    // Three bytes of data are followed by a pad byte, which would show up in the looped output if
    // the wrap used the padded length.
    disc.write(QStringLiteral("t.wav"), riff(fmtChunk(1, 22500, 8) + chunk("data", "abc")));
    WavStream stream;
    QVERIFY(stream.attach(QStringLiteral("t.wav")));
    stream.setLooped(true);
    stream.seek(1);
    stream.begin(kMono8);
    // Starts at offset 1 and passes the end of the data within a single read, which still fills
    // the whole request.
    QCOMPARE(read(stream, 8), QByteArray("bcabcabc"));
    QVERIFY(!stream.ended());
    // Heard past the end: the position has wrapped to the data start.
    QCOMPARE(stream.positionAfter(2), 0);
    // 1 + 6 = 7 frames from the start, and 7 modulo the 3 in the file is 1.
    stream.finish(6);
    QCOMPARE(stream.position(), 1);

    // Not looped, it ends at the end of the data.
    stream.setLooped(false);
    stream.seek(1);
    stream.begin(kMono8);
    QCOMPARE(read(stream, 8), QByteArray("bc"));
    QVERIFY(stream.ended());
}

// A position is rounded down to the start of a block and kept at or below the last one. With
// 4-byte blocks, 7 becomes 4, and 400 becomes 400 - 4 = 396, so a seek always leaves at least one
// frame to play.
void TestWavStream::seekClamping_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint64>("request");
    QTest::addColumn<qint64>("position");
    // 100 frames of data in each file.
    QTest::newRow("negative") << 2 << 16 << qint64(-5) << qint64(0);
    QTest::newRow("inside a block") << 2 << 16 << qint64(7) << qint64(4);
    QTest::newRow("on a block") << 2 << 16 << qint64(8) << qint64(8);
    QTest::newRow("size") << 2 << 16 << qint64(400) << qint64(396);
    QTest::newRow("far past the end") << 2 << 16 << qint64(1000000000) << qint64(396);
    QTest::newRow("8-bit last byte") << 1 << 8 << qint64(99) << qint64(99);
    QTest::newRow("8-bit size") << 1 << 8 << qint64(100) << qint64(99);
    QTest::newRow("16-bit mono odd") << 1 << 16 << qint64(199) << qint64(198);
}

void TestWavStream::seekClamping()
{
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(qint64, request);
    QFETCH(qint64, position);
    FixtureDisc disc;
    const int size = 100 * channels * bits / 8;
    disc.write(QStringLiteral("t.wav"),
               riff(fmtChunk(channels, 22050, bits) + chunk("data", QByteArray(size, 'x'))));
    WavStream stream;
    QVERIFY(stream.attach(QStringLiteral("t.wav")));
    QCOMPARE(stream.size(), size);
    stream.seek(request);
    QCOMPARE(stream.position(), position);
}

void TestWavStream::resumesWhereHeard()
{
    // Samples count up, so each output sample says where it came from.
    FixtureDisc disc;
    disc.write(QStringLiteral("t.wav"),
               riff(fmtChunk(1, 45000, 16) + chunk("data", ramp16(0, 1000))));
    WavStream stream;
    QVERIFY(stream.attach(QStringLiteral("t.wav")));
    stream.setLooped(true);
    // 200 bytes are 100 frames of 2 bytes. At 45000 Hz against 22500 Hz each output frame then
    // moves two source frames on, hence 100, 102, 104.
    stream.seek(200);
    stream.begin(kMono16);
    QCOMPARE(read(stream, 6), samples16({100, 102, 104}));
    // More was handed to the output than was heard: 50 output frames were
    // read, 30 heard when it stopped.
    read(stream, 94);
    stream.finish(30);
    QCOMPARE(stream.position(), (100 + 2 * 30) * 2);
    // The next start goes on from there.
    stream.begin(kMono16);
    QCOMPARE(read(stream, 4), samples16({160, 162}));
    // Nothing can have been heard beyond what was read.
    stream.finish(1000);
    // The count of frames read starts afresh with begin. Only 2 were read since, so 1000 is cut to
    // 2 and the position moves from frame 160 to 164.
    QCOMPARE(stream.position(), (160 + 2 * 2) * 2);
}

void TestWavStream::newTrackClampsSavedPosition()
{
    FixtureDisc disc;
    disc.write(QStringLiteral("long.wav"),
               riff(fmtChunk(1, 22050, 16) + chunk("data", ramp16(0, 500))));
    disc.write(QStringLiteral("short.wav"),
               riff(fmtChunk(2, 22050, 16) + chunk("data", ramp16(0, 40))));
    WavStream stream;
    QVERIFY(stream.attach(QStringLiteral("long.wav")));
    stream.seek(900);
    QCOMPARE(stream.position(), 900);
    // Attaching another file puts the position back to the start, so a saved position has to be
    // applied after attach, not before.
    QVERIFY(stream.attach(QStringLiteral("short.wav")));
    QCOMPARE(stream.position(), 0);
    stream.seek(900);
    // The short file has 20 stereo frames of 4 bytes, 80 bytes in all, so 900 is clamped to the
    // last block at 76.
    QCOMPARE(stream.position(), 76);
}

void TestWavStream::noDriftOverLongRuns()
{
    // 44100 Hz against 22500 Hz output: the ratio is not whole, yet after a
    // second of output exactly a second of the file has gone by.
    FixtureDisc disc;
    disc.write(QStringLiteral("t.wav"),
               riff(fmtChunk(2, 44100, 16) + chunk("data", QByteArray(3 * 44100 * 4, '\0'))));
    WavStream stream;
    QVERIFY(stream.attach(QStringLiteral("t.wav")));
    stream.setLooped(true);
    stream.seek(4 * 1000);
    stream.begin(kMono16);
    QCOMPARE(read(stream, 4 * 22500 * 2).size(), 4 * 22500 * 2);
    // One output frame is 1.96 source frames. Taking that as 2 would arrive at frame 46000 here
    // instead of 45100.
    QCOMPARE(stream.positionAfter(22500), 4 * (1000 + 44100));
    // Four seconds into a three-second file.
    QCOMPARE(stream.positionAfter(4 * 22500), 4 * ((1000 + 4 * 44100) % (3 * 44100)));
}

QTEST_MAIN(TestWavStream)
#include "test_wavstream.moc"
