/*
 * Checks how the tab strip lays out its section headers and entries, which map rows they own, how
 * they are painted and what a click chooses. The tests set the catalogue and SectionOpen, five
 * characters with '1' for an expanded section, and RedrawTabStrip() then rebuilds both the picture
 * and rowMap. The map cuts the strip's height into 90 rows of 4 pixels, each holding a name or "*"
 * for nothing. A click divides its y by 4 and acts on the name in that row, as SelectRow() does
 * for a name given directly. Changing the catalogue or SectionOpen shows no effect until the next
 * redraw.
 */
#include "common/golden.h"
#include "common/stripfixture.h"

#include <QtTest>

namespace {
// Demos: two entries; Utilities: one; Previews: empty; Strategies and Xtras:
// one each.
void fillCatalogue(MainWindow &form)
{
    // An entry is a section letter, a two-digit feature number and a title: "D01Bravo" is feature
    // 1 under Demos, and "U01Bravo" the same feature under Utilities. Sections count from 1 here.
    form.catalogue.section(1).setLines({"D00Alpha", "D01Bravo"});
    form.catalogue.section(2).setLines({"U01Bravo"});
    form.catalogue.section(3).ClearLines();
    form.catalogue.section(4).setLines({"S02Charlie"});
    form.catalogue.section(5).setLines({"X03Delta"});
}

// The rows first..last (inclusive) hold name, every other row "*".
Lines rowsWith(QList<std::tuple<int, int, QByteArray>> runs)
{
    // The runs are written in the order given, so a later one would overwrite an earlier one where
    // they overlap. {5, 9, "Demos"} fills five rows.
    Lines rows(90, "*");
    for (const auto &[first, last, name] : runs)
        for (int r = first; r <= last; ++r)
            rows[r] = name;
    return rows;
}
} // namespace

class TestTabStrip : public QObject {
    Q_OBJECT
private slots:
    void startUpRowMap();
    void mapRows_data();
    void mapRows();
    void rowMap_data();
    void rowMap();
    void linesBelowTheStripAreNotMapped();
    void pixels_data();
    void pixels();
    void headerTwiceRestoresLayout();
    void captionsAreCaseSensitive();
    void entryWithoutFeatureFile();
    void clickOnTheStrip();
};

void TestTabStrip::startUpRowMap()
{
    MainFormFixture form;
    // Nothing is mapped at start-up: the 90 rows exist but hold "*".
    QCOMPARE(form->strip.rowMap.lines(), Lines(90, "*"));
    QCOMPARE(form->strip.SectionOpen, QByteArray("00000"));
}

void TestTabStrip::mapRows_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // first = -1: nothing mapped.
    QTest::newRow("top row") << 1 << 4 << 0 << 1;
    // A top of 0 or less refuses the whole span, although its bottom, 13 / 4 = 3, would be a
    // usable row.
    QTest::newRow("top 0") << 0 << 13 << -1 << -1;
    QTest::newRow("negative top") << -5 << 8 << -1 << -1;
    QTest::newRow("bottom 0") << 5 << 0 << -1 << -1;
    // The bottom has to reach row 1: 3 / 4 = 0 is refused, while the 4 of the first case is just
    // enough.
    QTest::newRow("bottom in row 0") << 1 << 3 << -1 << -1;
    // 359 / 4 = 89 is the last row. One pixel further gives 360 / 4 = 90, and the span is then
    // dropped whole, not clipped to the rows that exist.
    QTest::newRow("last mappable") << 346 << 359 << 86 << 89;
    QTest::newRow("reaches 360") << 347 << 360 << -1 << -1;
    QTest::newRow("header") << 20 << 36 << 5 << 9;
}

void TestTabStrip::mapRows()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, first);
    QFETCH(int, last);
    ControlList rows{ControlList::Strict};
    // MapRows() replaces rows that are already there, so the 90 "*" rows have to be laid down
    // first.
    ResetRowMap(rows);
    MapRows(rows, top, bottom, "name");
    QCOMPARE(rows.lines(), first < 0 ? Lines(90, "*") : rowsWith({{first, last, "name"}}));
}

void TestTabStrip::rowMap_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<Lines>("rows");
    // Collapsed headers stand 25 pixels apart, from 20 on, and reach 16 pixels down. Utilities at
    // 45 ends at 61, which gives rows 45 / 4 = 11 to 61 / 4 = 15.
    const Lines collapsed = rowsWith({{5, 9, "Demos"},
                                      {11, 15, "Utilities"},
                                      {17, 21, "Previews"},
                                      {23, 27, "Strategies"},
                                      {30, 34, "Xtras"}});
    QTest::newRow("all collapsed") << QByteArray("00000") << collapsed;
    // Demos' entries at 40 and 51: the later entry owns the shared rows 12
    // and 13, so the lower pixels of the first belong to the second.
    QTest::newRow("demos expanded") << QByteArray("10000")
                                    << rowsWith({{5, 9, "Demos"},
                                                 {10, 11, "D00Alpha"},
                                                 {12, 16, "D01Bravo"},
                                                 {18, 22, "Utilities"},
                                                 {24, 28, "Previews"},
                                                 {30, 34, "Strategies"},
                                                 {37, 41, "Xtras"}});
    // Each entry pushes the headers below it down by 14. Utilities moves from 45 to 73, its entry
    // stands 20 lower at 93 and reaches 106, rows 23 to 26, and Previews goes to 70 + 3 * 14 =
    // 112, row 28.
    QTest::newRow("demos and utilities expanded") << QByteArray("11000")
                                                  << rowsWith({{5, 9, "Demos"},
                                                               {10, 11, "D00Alpha"},
                                                               {12, 16, "D01Bravo"},
                                                               {18, 22, "Utilities"},
                                                               {23, 26, "U01Bravo"},
                                                               {28, 32, "Previews"},
                                                               {34, 38, "Strategies"},
                                                               {40, 44, "Xtras"}});
    // An expanded section without entries takes no room, so the map equals the collapsed one.
    QTest::newRow("empty section expanded") << QByteArray("00100") << collapsed;
    QTest::newRow("last section expanded") << QByteArray("00001")
                                           << rowsWith({{5, 9, "Demos"},
                                                        {11, 15, "Utilities"},
                                                        {17, 21, "Previews"},
                                                        {23, 27, "Strategies"},
                                                        {30, 34, "Xtras"},
                                                        {35, 38, "X03Delta"}});
}

void TestTabStrip::rowMap()
{
    QFETCH(QByteArray, open);
    QFETCH(Lines, rows);
    MainFormFixture form;
    fillCatalogue(*form);
    form->strip.SectionOpen = open;
    form->strip.RedrawTabStrip();
    QCOMPARE(form->strip.rowMap.lines(), rows);
}

void TestTabStrip::linesBelowTheStripAreNotMapped()
{
    MainFormFixture form;
    Lines many;
    // Numbers from 10 to 39 keep the two digits that an entry's name needs before its title.
    for (int j = 0; j < 30; ++j)
        many << "D" + QByteArray::number(10 + j) + "Game " + QByteArray::number(j);
    form->catalogue.section(1).setLines(many);
    form->strip.SectionOpen = "11111";
    form->strip.RedrawTabStrip();
    const Lines &rows = form->strip.rowMap.lines();
    // Entry 27 starts at 337 and reaches 350; entry 28 would reach 361.
    QCOMPARE(rows[84], many[27]);
    // Entry 28 starts at 348, in this same row, but 361 / 4 = 90 lies past the last row. Its whole
    // span is refused, so entry 27 keeps row 87 and the two rows after it stay "*".
    QCOMPARE(rows[87], many[27]);
    QCOMPARE(rows[88], QByteArray("*"));
    QCOMPARE(rows[89], QByteArray("*"));
    // The headers below the list are placed off the strip and not mapped.
    QCOMPARE(form->scene.SectionHeaders[1].Y, 45 + 14 * 30);
    QVERIFY(!rows.contains("Utilities"));
    QVERIFY(!rows.contains("Xtras"));
}

void TestTabStrip::pixels_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::newRow("all collapsed") << QByteArray("00000");
    QTest::newRow("demos expanded") << QByteArray("10000");
    QTest::newRow("demos and utilities expanded") << QByteArray("11000");
}

void TestTabStrip::pixels()
{
    QFETCH(QByteArray, open);
    MainFormFixture form;
    // Titles with digits, spaces and Windows-1252 letters.
    form->catalogue.section(1).setLines({"D00Thunderkeel", "D01Grid Runner '99",
                                         "D02\xDC"
                                         "ber Kart 64"});
    // A hex escape swallows every hex digit that follows, which is why the literal above is split
    // before "ber". Here a space ends each escape, and in "Ch\xE2teau" the letter t does.
    form->catalogue.section(2).setLines({"U01Grid Runner '99", "U05Caf\xE9 Tools \x96 3.02"});
    form->catalogue.section(4).setLines({"S02Citadel of Ash"});
    form->catalogue.section(5).setLines({"X03Ch\xE2teau Noir"});
    form->strip.SectionOpen = open;
    form->strip.RedrawTabStrip();
    // The row's tag gives the golden picture its name, with spaces turned into underscores: "demos
    // expanded" becomes "demos_expanded". Renaming a row therefore needs its picture renamed as
    // well.
    compareGolden(
        form->stripView->backBuffer(), QStringLiteral("strip"),
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    // The presented frame is the drawn one.
    QCOMPARE(form->stripView->frontBuffer(), form->stripView->backBuffer());
}

void TestTabStrip::headerTwiceRestoresLayout()
{
    MainFormFixture form;
    fillCatalogue(*form);
    form->strip.SectionOpen = "10000";
    form->strip.RedrawTabStrip();
    const Lines rows = form->strip.rowMap.lines();
    // A deep copy, and the map above is held by value too, so the redraws that follow cannot
    // change what they are compared with.
    const QImage strip = form->stripView->backBuffer().copy();

    form->strip.SelectRow("Utilities");
    QCOMPARE(form->strip.SectionOpen, QByteArray("11000"));
    QCOMPARE(form->pageChange.chosenEntry, QByteArray("Utilities"));
    QVERIFY(form->strip.rowMap.lines() != rows);
    // Previews starts from 70 and is pushed down by two Demos entries and one Utilities entry, to
    // 112.
    QCOMPARE(form->scene.SectionHeaders[2].Y, 70 + 14 * 2 + 14);

    form->strip.SelectRow("Utilities");
    QCOMPARE(form->strip.SectionOpen, QByteArray("10000"));
    QCOMPARE(form->strip.rowMap.lines(), rows);
    QCOMPARE(form->stripView->backBuffer(), strip);
    // A header just folds or unfolds its section; the timer that opens an entry's page stays off.
    QVERIFY(!form->pageChange.openEntryPageTimer().isActive());
}

void TestTabStrip::captionsAreCaseSensitive()
{
    MainFormFixture form;
    fillCatalogue(*form);
    // None of these equals a header's caption exactly. Each is still remembered as the chosen
    // entry, but no section opens and no page follows. "*" is what a click on an unmapped row
    // passes on.
    for (const QByteArray &name : {QByteArray("demos"), QByteArray("Demos "), QByteArray("*")}) {
        form->strip.SelectRow(name);
        QCOMPARE(form->pageChange.chosenEntry, name);
        QCOMPARE(form->strip.SectionOpen, QByteArray("00000"));
        QVERIFY(!form->pageChange.openEntryPageTimer().isActive());
    }
}

void TestTabStrip::entryWithoutFeatureFile()
{
    // Feature 0 is the one feature given a file, so "D05Ghost" asks for a feature that has none.
    MainFormFixture form({featureFile("Alpha", {{"*Demo Path", "a/setup.sh"}})});
    // A marker line: if the failed choice loaded or cleared the feature file, it would be gone.
    form->page.featureFile.setLines({"kept"});
    form->pageChange.chosenFeature = 0;
    form->scene.PagePanel.X = 30;
    form->strip.SelectRow("D05Ghost");
    QCOMPARE(form->pageChange.chosenEntry, QByteArray("D05Ghost"));
    QCOMPARE(form->pageChange.chosenFeature, 0);
    QCOMPARE(form->page.featureFile.lines(), Lines{"kept"});
    QVERIFY(!form->pageChange.openEntryPageTimer().isActive());
    QVERIFY(!form->pageChange.pageClosing);

    // The same click on an entry whose file exists chooses it.
    form->strip.SelectRow("D00Alpha");
    QCOMPARE(form->pageChange.chosenFeature, 0);
    // Feature 0 was already the chosen one, so it is the replaced marker line and the running
    // timer that show the choice went through.
    QCOMPARE(form->page.featureFile.LineAt(1), QByteArray("Alpha"));
    QVERIFY(form->pageChange.openEntryPageTimer().isActive());
    QVERIFY(form.reporter.messages.isEmpty());
}

void TestTabStrip::clickOnTheStrip()
{
    MainFormFixture form;
    fillCatalogue(*form);
    form->strip.RedrawTabStrip();
    // A right click only records where it was pressed.
    QTest::mouseClick(form->stripView, Qt::RightButton, {}, QPoint(30, 22));
    QCOMPARE(form->strip.pressY, 22);
    QCOMPARE(form->strip.SectionOpen, QByteArray("00000"));
    // 22 / 4 = 5 is the first row of Demos, so the left click expands it, and the next click meets
    // the new layout without a redraw from the test.
    QTest::mouseClick(form->stripView, Qt::LeftButton, {}, QPoint(30, 22));
    QCOMPARE(form->strip.SectionOpen, QByteArray("10000"));
    // y 49 lies on the lower pixels of the first entry: the second is chosen.
    QTest::mouseClick(form->stripView, Qt::LeftButton, {}, QPoint(40, 49));
    QCOMPARE(form->pageChange.chosenEntry, QByteArray("D01Bravo"));
    // 2 / 4 = 0, a row that holds no name, so the chosen entry becomes "*".
    QTest::mouseClick(form->stripView, Qt::LeftButton, {}, QPoint(40, 2));
    QCOMPARE(form->pageChange.chosenEntry, QByteArray("*"));
}

QTEST_MAIN(TestTabStrip)
#include "test_tabstrip.moc"
