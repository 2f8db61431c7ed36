// SPDX-License-Identifier: GPL-2.0-or-later
// The two background music tracks of the sample disc, synthesised here: short
// melodic loops that end where they begin, so they loop without a click.
#include "makedisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace makedisc {
namespace {

constexpr double kPi = 3.14159265358979323846;

double noteHz(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

constexpr int kRest = 99;

// One voice: a note sequence of equal note lengths, with a
// plucked envelope that has died away before the next note starts.
struct Voice {
    std::vector<int> notes; // semitones from A4, or kRest
    double noteSeconds;
    double level;
    double pan; // 0 left ... 1 right
    bool square;
};

// Samples in -1 ... 1, interleaved by channel.
std::vector<double> render(const std::vector<Voice> &voices, int rate, int channels, double seconds)
{
    const int frames = int(seconds * rate);
    std::vector<double> out(size_t(frames) * channels, 0.0);
    for (const Voice &v : voices) {
        const int noteFrames = int(v.noteSeconds * rate);
        for (int f = 0; f < frames; ++f) {
            const int n = v.notes[size_t(f / noteFrames) % v.notes.size()];
            if (n == kRest) continue;
            const double t = double(f % noteFrames) / rate;
            const double left = v.noteSeconds - t;
            // Quick attack, exponential decay, short release at the note end.
            const double env =
                std::min(1.0, t / 0.005) * std::exp(-3.0 * t) * std::min(1.0, left / 0.01);
            const double phase = 2 * kPi * noteHz(n) * t;
            double s = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
            if (v.square) s = (std::sin(phase) >= 0 ? 0.6 : -0.6) + 0.4 * std::sin(phase);
            s *= env * v.level;
            if (channels == 1) {
                out[size_t(f)] += s;
            } else {
                out[size_t(f) * 2] += s * (1 - v.pan);
                out[size_t(f) * 2 + 1] += s * v.pan;
            }
        }
    }
    return out;
}

void writeWav(const QString &root, const QString &path, const std::vector<double> &samples,
              int rate, int channels, int bits)
{
    QByteArray data;
    data.reserve(qsizetype(samples.size()) * bits / 8);
    for (double s : samples) {
        const double c = std::clamp(s, -1.0, 1.0);
        if (bits == 8) {
            data.append(char(uchar(std::lround(c * 127) + 128)));
        } else {
            char b[2];
            qToLittleEndian<qint16>(qint16(std::lround(c * 32767)), b);
            data.append(b, 2);
        }
    }
    const int block = channels * bits / 8;
    QByteArray fmt(16, 0);
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(quint16(channels), fmt.data() + 2);
    qToLittleEndian<quint32>(quint32(rate), fmt.data() + 4);
    qToLittleEndian<quint32>(quint32(rate * block), fmt.data() + 8);
    qToLittleEndian<quint16>(quint16(block), fmt.data() + 12);
    qToLittleEndian<quint16>(quint16(bits), fmt.data() + 14);

    const auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian<quint32>(v, b.data());
        return b;
    };
    QByteArray file = "RIFF" + u32(quint32(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE";
    file += "fmt " + u32(quint32(fmt.size())) + fmt;
    file += "data" + u32(quint32(data.size())) + data;

    const QString name = root + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        throw std::runtime_error("cannot write " + name.toStdString());
}

} // namespace

void buildMusic(const QString &root)
{
    // Track 1: a bright square-wave tune over a walking bass, 8-bit mono.
    const int C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, C6 = 15, G4 = -2, A3 = -12, C3 = -21,
              F3 = -16, G3 = -14, A2 = -24;
    const std::vector<Voice> one{
        {{C5, E5, G5, C6, A5, G5, E5, D5, C5, D5, E5, G5, A5, G5, E5, kRest},
         0.25,
         0.35,
         0.5,
         true},
        {{C3, C3, A2, A2, F3, F3, G3, G3}, 0.5, 0.45, 0.5, false},
    };
    writeWav(root, QStringLiteral("Engine/Audio/Music/track1.wav"), render(one, 22050, 1, 4.0),
             22050, 1, 8);

    // Track 2: a slower, softer melody on the left with an echoing
    // counter-line on the right, 16-bit stereo.
    const int A4 = 0, E4 = -5, F4 = -4, D4 = -7, C4 = -9, B3 = -10;
    const std::vector<Voice> two{
        {{E5, D5, C5, G4, A4, G4, E4, G4}, 0.5, 0.4, 0.2, false},
        {{kRest, C4, E4, D4, F4, E4, B3, D4}, 0.5, 0.35, 0.8, false},
        {{A3, A3, F3, F3, C4, C4, G3, G3}, 0.5, 0.3, 0.5, false},
    };
    writeWav(root, QStringLiteral("Engine/Audio/Music/track2.wav"), render(two, 44100, 2, 4.0),
             44100, 2, 16);
}

} // namespace makedisc
