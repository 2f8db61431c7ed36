#pragma once
// Pixel tests against committed pictures under tests/<folder>/golden/. With
// QRAX_UPDATE_GOLDEN=1 the picture is written instead of compared.
#include "common/testpaths.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

// Compares a picture with tests/<folder>/golden/<name>.png; on a difference
// the actual picture is saved to the temporary folder and the first
// differing pixel is named. Use through QCOMPARE-like calls in a test slot.
inline void compareGolden(const QImage &image, const QString &folder, const QString &name)
{
    const QString file = TestPath("QRAX_SOURCE_DIR") + QStringLiteral("/tests/") + folder +
                         QStringLiteral("/golden/") + name + QStringLiteral(".png");
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIntValue("QRAX_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(actual.save(file));
        return;
    }
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(QStringLiteral("missing golden picture ") + file));
    QCOMPARE(actual.size(), expected.size());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                const QString saved =
                    QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral("-actual.png");
                actual.save(saved);
                QFAIL(
                    qPrintable(QStringLiteral("%1: first difference at %2,%3 (actual saved as %4)")
                                   .arg(name)
                                   .arg(x)
                                   .arg(y)
                                   .arg(saved)));
            }
}
