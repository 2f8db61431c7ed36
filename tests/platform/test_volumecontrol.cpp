/*
 * Checks the integer scaling between a mixer element's own range, 16-bit channel levels and 0..255
 * volumes, and then the control objects that carry volumes to a mixer. A volume goes out through
 * channelOf and fromSixteenBits to a raw mixer value and comes back through toSixteenBits and
 * volumeOf. The table tests pin these four steps one at a time, and the round-trip test chains
 * them over several ranges. The remaining tests use control objects: with no mixer behind them,
 * with a fake installed, and on the default card when it offers a wave-out element.
 */
#include "common/fakevolume.h"
#include "platform/media/volumecontrol.h"

#include <QTemporaryFile>
#include <QtTest>
#include <unistd.h>

namespace {

// Everything written to the process's stderr while it lives.
class StderrCapture {
public:
    // Redirects the file descriptor rather than a Qt message handler, so text printed by C
    // libraries is caught too. The previous target lives on as the duplicate in m_saved until
    // restore() puts it back.
    StderrCapture()
    {
        if (!m_file.open()) qFatal("cannot open a capture file");
        // Flushed before the switch, or text buffered earlier would end up in the capture file.
        fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Ends the capture first, so whatever is written to stderr after this call goes to the real
    // stderr again.
    QByteArray text()
    {
        restore();
        // The redirected descriptor shares its file offset with m_file, so the captured writes
        // have moved it to their end; reading has to go back to the start.
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    // Works once per object: m_saved turns to -1, so the destructor does nothing after text() has
    // already restored.
    void restore()
    {
        if (m_saved < 0) return;
        // Flushed while the descriptor still points at the file, so that buffered text counts as
        // captured.
        fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    // Duplicate of the original stderr, owned by this object; -1 means there is nothing to put
    // back.
    int m_saved = -1;
};

} // namespace

// Qt Test calls a slot's _data function first and then runs the slot once for each row it added.
class TestVolumeControl : public QObject {
    Q_OBJECT
private slots:
    void toSixteenBits_data();
    void toSixteenBits();
    void fromSixteenBits_data();
    void fromSixteenBits();
    void volumeOfChannels_data();
    void volumeOfChannels();
    void channelOfVolume_data();
    void channelOfVolume();
    void roundTripsOverARange_data();
    void roundTripsOverARange();
    void missingMixerReadsZeroQuietly_data();
    void missingMixerReadsZeroQuietly();
    void installedFactoryIsUsedUntilRestored();
    void defaultMixerWriteReadsBack();
};

// The level is (raw - min) * 65535 / (max - min), rounded down. For raw 16 in 0..31 that is
// 1048560 / 31 = 33824.5, so 33824.
void TestVolumeControl::toSixteenBits_data()
{
    QTest::addColumn<long>("raw");
    QTest::addColumn<long>("min");
    QTest::addColumn<long>("max");
    QTest::addColumn<int>("level");
    QTest::newRow("0..65536 bottom") << 0L << 0L << 65536L << 0;
    QTest::newRow("0..65536 middle rounds down") << 32768L << 0L << 65536L << 32767;
    QTest::newRow("0..65536 top") << 65536L << 0L << 65536L << 65535;
    QTest::newRow("0..31 middle") << 16L << 0L << 31L << 33824;
    QTest::newRow("0..31 top") << 31L << 0L << 31L << 65535;
    QTest::newRow("0..255 step") << 1L << 0L << 255L << 257;
    QTest::newRow("-46..0 bottom") << -46L << -46L << 0L << 0;
    QTest::newRow("-46..0 middle") << -23L << -46L << 0L << 32767;
    QTest::newRow("-46..0 top") << 0L << -46L << 0L << 65535;
    QTest::newRow("-128..127 zero") << 0L << -128L << 127L << 32896;
    // Raw values outside the range are clamped to its ends before scaling, giving 65535 or 0.
    QTest::newRow("above the range") << 40L << 0L << 31L << 65535;
    QTest::newRow("below the range") << -60L << -46L << 0L << 0;
    // With max equal to min the formula would divide by zero; the level is defined as 0 instead.
    QTest::newRow("empty range") << 5L << 5L << 5L << 0;
    // The product here is 2000000000 * 65535, far beyond 32 bits, so the arithmetic needs a 64-bit
    // type.
    QTest::newRow("wide range, no overflow") << 0L << -2000000000L << 2000000000L << 32767;
}

void TestVolumeControl::toSixteenBits()
{
    QFETCH(long, raw);
    QFETCH(long, min);
    QFETCH(long, max);
    QFETCH(int, level);
    QCOMPARE(MixerScale::toSixteenBits(raw, min, max), level);
}

void TestVolumeControl::fromSixteenBits_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<long>("min");
    QTest::addColumn<long>("max");
    QTest::addColumn<long>("raw");
    QTest::newRow("0..65536 bottom") << 0 << 0L << 65536L << 0L;
    QTest::newRow("0..65536 middle rounds up") << 32768 << 0L << 65536L << 32769L;
    QTest::newRow("0..65536 top") << 65535 << 0L << 65536L << 65536L;
    // 256 is the level of volume 1. It is only about 0.12 of a step here, yet rounding up makes
    // the lowest audible volume reach raw 1 instead of staying at the bottom.
    QTest::newRow("0..31 one step up") << 256 << 0L << 31L << 1L;
    QTest::newRow("0..31 middle") << 32768 << 0L << 31L << 16L;
    QTest::newRow("0..31 highest write") << 65280 << 0L << 31L << 31L;
    QTest::newRow("0..255 middle") << 32768 << 0L << 255L << 128L;
    QTest::newRow("-46..0 bottom") << 0 << -46L << 0L << -46L;
    QTest::newRow("-46..0 middle") << 32768 << -46L << 0L << -22L;
    QTest::newRow("-46..0 top") << 65535 << -46L << 0L << 0L;
    QTest::newRow("above 16 bits") << 70000 << 0L << 31L << 31L;
    QTest::newRow("negative") << -1 << -46L << 0L << -46L;
    QTest::newRow("empty range") << 30000 << 5L << 5L << 5L;
    QTest::newRow("wide range, no overflow") << 65535 << -2000000000L << 2000000000L << 2000000000L;
}

void TestVolumeControl::fromSixteenBits()
{
    QFETCH(int, level);
    QFETCH(long, min);
    QFETCH(long, max);
    QFETCH(long, raw);
    QCOMPARE(MixerScale::fromSixteenBits(level, min, max), raw);
}

// The volume is the mean of both channels divided by 256, rounded down. One full channel gives
// 65535 / 512 = 127.99, so 127.
void TestVolumeControl::volumeOfChannels_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("volume");
    QTest::newRow("silent") << 0 << 0 << 0;
    QTest::newRow("just below one") << 256 << 255 << 0;
    QTest::newRow("one") << 256 << 256 << 1;
    QTest::newRow("one channel full") << 65535 << 0 << 127;
    QTest::newRow("highest write") << 65280 << 65280 << 255;
    QTest::newRow("both full") << 65535 << 65535 << 255;
}

void TestVolumeControl::volumeOfChannels()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, volume);
    QCOMPARE(MixerScale::volumeOf(left, right), volume);
}

// The volume is clamped to 0..255 and multiplied by 256, so the highest level written is 255 * 256
// = 65280 and not 65535.
void TestVolumeControl::channelOfVolume_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("channel");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 256;
    QTest::newRow("128") << 128 << 32768;
    QTest::newRow("255") << 255 << 65280;
    QTest::newRow("above 255") << 300 << 65280;
    QTest::newRow("negative") << -5 << 0;
}

void TestVolumeControl::channelOfVolume()
{
    QFETCH(int, volume);
    QFETCH(int, channel);
    QCOMPARE(MixerScale::channelOf(volume), channel);
}

void TestVolumeControl::roundTripsOverARange_data()
{
    QTest::addColumn<long>("min");
    QTest::addColumn<long>("max");
    QTest::newRow("0..65536") << 0L << 65536L;
    QTest::newRow("0..65535") << 0L << 65535L;
    QTest::newRow("0..1000") << 0L << 1000L;
    QTest::newRow("0..256") << 0L << 256L;
    QTest::newRow("0..255") << 0L << 255L;
    QTest::newRow("-128..127") << -128L << 127L;
    QTest::newRow("0..127") << 0L << 127L;
    QTest::newRow("0..87") << 0L << 87L;
    QTest::newRow("0..31") << 0L << 31L;
    QTest::newRow("-46..0") << -46L << 0L;
    QTest::newRow("0..1") << 0L << 1L;
}

void TestVolumeControl::roundTripsOverARange()
{
    QFETCH(long, min);
    QFETCH(long, max);
    using MixerScale::channelOf, MixerScale::volumeOf;
    const auto write = [&](int volume) {
        return MixerScale::fromSixteenBits(channelOf(volume), min, max);
    };
    const auto read = [&](long raw) {
        const int level = MixerScale::toSixteenBits(raw, min, max);
        return volumeOf(level, level);
    };
    // With 255 steps or more, each of the 256 volumes can have a raw value of its own.
    const bool fine = max - min >= 255;

    // A volume written reads back the same where the element has the steps
    // for it, and never lower where it has not.
    for (int v = 0; v <= 255; ++v) {
        // On 0..31, volume 1 writes raw 1, which reads back as level 2114 and so volume 8: higher
        // than asked, but not lower.
        const long raw = write(v);
        QVERIFY2(raw >= min && raw <= max, qPrintable(QString::number(v)));
        if (fine)
            QCOMPARE(read(raw), v);
        else
            QVERIFY2(read(raw) >= v, qPrintable(QString::number(v)));
    }

    // Writing back what was read (the settings dialog does on every showing)
    // never changes the volume shown, and leaves a coarse element exactly
    // where it was.
    for (long raw = min; raw <= max; ++raw) {
        const int shown = read(raw);
        QCOMPARE(read(write(shown)), shown);
        // Writing rounds up exactly because reading rounds down. On 0..31, raw 1 shows as 8, and 8
        // writes 2048 * 31 / 65535 = 0.97, rounded up to raw 1 again. Ranges with more than 255
        // steps are left out, as several raw values then share one volume.
        if (max - min <= 255) QCOMPARE(write(shown), raw);
    }
    QCOMPARE(read(min), 0);
    QCOMPARE(read(max), 255);
}

void TestVolumeControl::missingMixerReadsZeroQuietly_data()
{
    QTest::addColumn<QByteArray>("card");
    QTest::newRow("default card") << QByteArray("default");
    QTest::newRow("card number not present") << QByteArray("hw:31");
    QTest::newRow("unknown name") << QByteArray("qrax_no_such_mixer");
    QTest::newRow("empty name") << QByteArray();
}

void TestVolumeControl::missingMixerReadsZeroQuietly()
{
    QFETCH(QByteArray, card);
    // Started before the mixer is first touched, because the ALSA library reports errors on stderr
    // by default and the lookup itself must be quiet too.
    StderrCapture err;
    if (!AlsaPlaybackElements(card).isEmpty()) QSKIP("this machine has a mixer on that card");
    auto control = CreateAlsaVolumeControl(card);
    for (const auto device : {VolumeControl::WaveOut, VolumeControl::Cd}) {
        QCOMPARE(control->volume(device), 0);
        // A write without a mixer is dropped, not remembered: the next read still gives 0 and not
        // 200.
        control->setVolume(device, 200);
        QCOMPARE(control->volume(device), 0);
    }
    QCOMPARE(err.text(), QByteArray());
}

void TestVolumeControl::installedFactoryIsUsedUntilRestored()
{
    {
        FakeVolume fake;
        // Without a CD element the write is still recorded by the fake, but reading the CD volume
        // gives 0.
        fake.record.cdPresent = false;
        auto control = CreateVolumeControl();
        control->setVolume(VolumeControl::WaveOut, 120);
        control->setVolume(VolumeControl::Cd, 90);
        QCOMPARE(fake.take(), (QStringList{"wave 120", "cd 90"}));
        QCOMPARE(control->volume(VolumeControl::WaveOut), 120);
        QCOMPARE(control->volume(VolumeControl::Cd), 0);
    }
    // The fake has gone out of scope, and with it the installed factory, so a new control is of
    // another type.
    auto real = CreateVolumeControl();
    QVERIFY(!dynamic_cast<FakeVolumeControl *>(real.get()));
}

// Needs a mixer with a wave-out element on the default card, such as the
// "Master" a running PulseAudio server offers; skipped without one.
void TestVolumeControl::defaultMixerWriteReadsBack()
{
    const QStringList elements = AlsaPlaybackElements();
    if (!elements.contains("PCM") && !elements.contains("Master"))
        QSKIP("no wave-out mixer element on the default card");
    auto control = CreateAlsaVolumeControl();
    auto other = CreateAlsaVolumeControl();
    const int before = other->volume(VolumeControl::WaveOut);
    const int cdBefore = other->volume(VolumeControl::Cd);

    for (const int v : {40, 200}) {
        control->setVolume(VolumeControl::WaveOut, v);
        // Read through this control and through a second one that was open
        // before the write: the volume is on the device, not cached.
        for (VolumeControl *c : {control.get(), other.get()}) {
            const int read = c->volume(VolumeControl::WaveOut);
            // The lower bound holds because writes round up. The margin of 10 leaves room for
            // coarse elements: a 0..31 element moves about 8 volumes per step.
            QVERIFY2(read >= v && read < v + 10, qPrintable(QString::number(read)));
        }
    }
    if (!elements.contains("CD")) {
        control->setVolume(VolumeControl::Cd, 90);
        QCOMPARE(control->volume(VolumeControl::Cd), 0);
    }
    // The CD write above must not have leaked into the wave-out element, which still holds the 200
    // written last.
    QCOMPARE(control->volume(VolumeControl::WaveOut), other->volume(VolumeControl::WaveOut));
    QVERIFY(control->volume(VolumeControl::WaveOut) >= 200);

    // Puts back the levels read at the start, since the test has changed the machine's real mixer.
    control->setVolume(VolumeControl::WaveOut, before);
    if (elements.contains("CD")) control->setVolume(VolumeControl::Cd, cdBefore);
}

// Runs with a core application only, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestVolumeControl)
#include "test_volumecontrol.moc"
