// SPDX-License-Identifier: GPL-2.0-or-later
// Sector layouts: a lone image's layout is found from where its volume
// descriptor stands, and each layout's sectors give their user data only.
#include "platform/disc/sectorsource.h"

#include <QtTest>

Q_DECLARE_METATYPE(SectorLayout)

namespace {
// Sectors of a layout whose user data is filled with the sector's number,
// with "CD001" in sector 16, and a partial sector at the end.
QByteArray sectorsOf(const SectorLayout &layout, int count)
{
    QByteArray bytes;
    for (int lba = 0; lba < count; ++lba) {
        QByteArray sector(layout.sectorSize, '\xEE');
        sector.replace(layout.dataOffset, kSectorData, QByteArray(kSectorData, char(lba)));
        if (lba == 16) sector.replace(layout.dataOffset, 6, QByteArray("\1CD001"));
        bytes += sector;
    }
    return bytes + QByteArray(layout.sectorSize - 1, '\0');
}
} // namespace

class TestSectorSource : public QObject {
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
};

void TestSectorSource::layouts_data()
{
    QTest::addColumn<SectorLayout>("layout");
    for (const SectorLayout &l : {SectorLayouts::kPlain, SectorLayouts::kMode1Raw,
                                  SectorLayouts::kMode2Raw, SectorLayouts::kMode2Xa})
        QTest::newRow(l.name) << l;
}

void TestSectorSource::layouts()
{
    QFETCH(SectorLayout, layout);
    const std::shared_ptr<const ByteSource> bytes = ByteSourceOf(sectorsOf(layout, 20));
    const std::optional<SectorLayout> found = DetectSectorLayout(*bytes);
    QVERIFY(found);
    QCOMPARE(found->name, layout.name);

    const SectorSource source(bytes, 0, layout, 1000);
    QCOMPARE(source.sectorCount(), 20);
    QByteArray data(3 * kSectorData, '\0');
    QVERIFY(source.read(17, 3, data.data()));
    QCOMPARE(data, QByteArray(kSectorData, 17) + QByteArray(kSectorData, 18) +
                       QByteArray(kSectorData, 19));
    QVERIFY(!source.read(18, 3, data.data()));
    QVERIFY(!source.read(-1, 1, data.data()));
    // A track that starts further in and ends before the bytes do.
    const SectorSource track(bytes, 2 * layout.sectorSize, layout, 10);
    QCOMPARE(track.sectorCount(), 10);
    QVERIFY(track.read(9, 1, data.data()));
    QCOMPARE(data.left(kSectorData), QByteArray(kSectorData, 11));
    QVERIFY(!track.read(10, 1, data.data()));
}

QTEST_GUILESS_MAIN(TestSectorSource)
#include "test_sectorsource.moc"
