/*
 * Checks what a page takes from its feature file: the text for a mode, the action flags and video
 * controls, and the feature picture. Most tests put lines straight into page.featureFile, call
 * LoadPageText for one mode or LoadPageData for the whole page, and then read the text box,
 * ActionFlags and the scene's pictures. State is filled with other values beforehand, so that a
 * value left over from an earlier feature cannot pass for a loaded one. The last test opens each
 * feature of the sample disc in turn.
 */
#include "common/stripfixture.h"
#include "common/testpaths.h"
#include "page/pagetext.h"
#include "platform/base/errors.h"

#include <QtTest>

// Qt Test runs the slots in the order declared here. sampleDiscFeatures changes the working
// directory of the process and does not set it back, so a slot placed after it would start from
// there.
class TestPageText : public QObject {
    Q_OBJECT
private slots:
    void textBox();
    void loadPageText_data();
    void loadPageText();
    void actionFlags_data();
    void actionFlags();
    void descriptionFromASprite();
    void featurePicture_data();
    void featurePicture();
    void undecodablePicture();
    void valueOnTheLastLine();
    void sampleDiscFeatures();
};

void TestPageText::textBox()
{
    MainFormFixture form;
    QPlainTextEdit *box = form->page.pageTextBox;
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->frameWidth(), 0);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->geometry(), QRect(121, -200, 519, 81));
    QVERIFY(box->isHidden());
    // A size in pixels, unlike one in points, does not vary with the display's resolution, which
    // suits a box of fixed pixel geometry.
    QCOMPARE(box->font().pixelSize(), 13);
    QCOMPARE(box->palette().color(QPalette::Base), QColor(74, 74, 74));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::white));
    // The built-in picture: 105x105 and not blank.
    QCOMPARE(form->page.defaultPicture().size(), QSize(105, 105));
    QVERIFY(form->page.defaultPicture().pixel(52, 30) != form->page.defaultPicture().pixel(2, 2));
}

void TestPageText::loadPageText_data()
{
    // A row expecting the text "previous" says that the mode must leave the box's text alone; an
    // empty string says that the text must be replaced by nothing. The two cases are easily
    // confused.
    QTest::addColumn<Lines>("file");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hidden");
    const Lines image{"*FeatureImage", "pic.bmp"};
    const QString previous = QStringLiteral("previous");

    QTest::newRow("init") << image + Lines{"*FeatureTextBegin", "Line one", "", "Line three",
                                           "*FeatureTextEnd"}
                          << QByteArray("init") << "Line one\n\nLine three" << false;
    // In Windows-1252 the bytes 96 and 80 are the dash and the euro sign, while in Latin-1 they
    // are control characters, so this row tells the two encodings apart. A hex escape swallows any
    // hex digits that follow, so watch the next letter when editing.
    QTest::newRow("init with Windows-1252 letters")
        << image + Lines{"*FeatureTextBegin", "Caf\xE9 \x96 Ch\xE2teau \x80 5", "*FeatureTextEnd"}
        << QByteArray("init") << QString::fromUtf8("Café – Château € 5") << false;
    // In init mode a feature without a picture hides the box and keeps its old text, even though a
    // description is there.
    QTest::newRow("init, no picture")
        << Lines{"*FeatureImage", "*NONE", "*FeatureTextBegin", "x", "*FeatureTextEnd"}
        << QByteArray("init") << previous << true;
    // With a picture present, a description of *NONE empties the box but leaves it showing; the
    // line after *NONE is ignored.
    QTest::newRow("init, description *NONE")
        << image + Lines{"*FeatureTextBegin", "*NONE", "x", "*FeatureTextEnd"} << QByteArray("init")
        << QString() << false;
    QTest::newRow("demos") << Lines{"*DemoTextBegin", "d1", "d2", "*DemoTextEnd"}
                           << QByteArray("demos") << "d1\nd2" << false;
    QTest::newRow("patches") << Lines{"*PatchesTextBegin", "p", "*PatchesTextEnd"}
                             << QByteArray("patches") << "p" << false;
    QTest::newRow("tools") << Lines{"*ToolsTextBegin", "t", "*ToolsTextEnd"} << QByteArray("tools")
                           << "t" << false;
    QTest::newRow("maps") << Lines{"*MapsTextBegin", "m", "*MapsTextEnd"} << QByteArray("maps")
                          << "m" << false;
    QTest::newRow("interviews") << Lines{"*InterviewsTextBegin", "i", "*InterviewsTextEnd"}
                                << QByteArray("interviews") << "i" << false;
    QTest::newRow("strategy") << Lines{"*StrategyTextBegin", "s", "*StrategyTextEnd"}
                              << QByteArray("strategy") << "s" << false;
    QTest::newRow("av") << Lines{"*AVTextBegin", "a", "*AVTextEnd"} << QByteArray("av") << "a"
                        << false;
    QTest::newRow("empty block") << Lines{"*DemoTextBegin", "*DemoTextEnd", "x"}
                                 << QByteArray("demos") << QString() << false;
    // For an action's text *NONE means something else than for the description: the box is hidden
    // and its text stays.
    QTest::newRow("action block *NONE")
        << Lines{"*AVTextBegin", "*NONE", "*AVTextEnd"} << QByteArray("av") << previous << true;
    // Without its begin key the block starts at the file's first line.
    QTest::newRow("missing begin key") << Lines{"*FeatureTitle", "T", "*ToolsTextEnd", "x"}
                                       << QByteArray("tools") << "*FeatureTitle\nT" << false;
    // Without an end key after the begin key there is no block, so the text becomes empty, not the
    // rest of the file.
    QTest::newRow("missing end key")
        << Lines{"*MapsTextBegin", "m"} << QByteArray("maps") << QString() << false;
    QTest::newRow("end key before begin key") << Lines{"*MapsTextEnd", "*MapsTextBegin", "m", "x"}
                                              << QByteArray("maps") << QString() << false;
    // Keys in the file match in any letter case, but the mode does not: "Demos" in a later row
    // does nothing.
    QTest::newRow("lower-case keys") << Lines{"*strategytextbegin", "guide", "*STRATEGYTEXTEND"}
                                     << QByteArray("strategy") << "guide" << false;
    QTest::newRow("mode in other case")
        << Lines{"*DemoTextBegin", "d", "*DemoTextEnd"} << QByteArray("Demos") << previous << false;
    QTest::newRow("unknown mode") << Lines{"*DemoTextBegin", "d", "*DemoTextEnd"}
                                  << QByteArray("readme") << previous << false;
    QTest::newRow("fimage") << image + Lines{"*FeatureTextBegin", "d", "*FeatureTextEnd"}
                            << QByteArray("fimage") << previous << false;
}

void TestPageText::loadPageText()
{
    QFETCH(Lines, file);
    QFETCH(QByteArray, mode);
    QFETCH(QString, text);
    QFETCH(bool, hidden);
    MainFormFixture form;
    form->page.featureFile.setLines(file);
    form->page.pageTextBox->setPlainText(QStringLiteral("previous"));
    // Brings the box into view first; it starts hidden, so otherwise the rows that expect hiding
    // would prove nothing.
    form->pageChange.showText();
    form->page.textLoaded = false;

    form->page.LoadPageText(mode);
    QCOMPARE(form->page.pageTextBox->toPlainText(), text);
    QCOMPARE(form->page.pageTextBox->isHidden(), hidden);
    QCOMPARE(form->page.pageTextBox->y(), hidden ? -200 : 359);
    // The init mode sets this flag even when it finds no picture and hides the box.
    QCOMPARE(form->page.textLoaded, mode == "init");
    QVERIFY(form.reporter.messages.isEmpty());
}

void TestPageText::actionFlags_data()
{
    using Values = QMap<QByteArray, QByteArray>;
    // The flags stand in the order of the keys in the map below, from demo at the first place to
    // web page at the eighth, and the ninth is 1 in each row. Demo and strategy, the first and
    // sixth, thus give 100001001.
    QTest::addColumn<Values>("values");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<bool>("videoControls");
    const Values all{{"*Demo Path", "d/setup.sh"},     {"*Patches Path", "p.sh"},
                     {"*Tools Path", "t.sh"},          {"*MapsGif", "m.sh"},
                     {"*InterviewMoviePath", "i.avi"}, {"*StrategyGif", "s.htm"},
                     {"*AVMoviePath", "a.avi"},        {"*FeatureURL", "http://x.example/"}};
    QTest::newRow("every action") << all << QByteArray("111111111") << true;
    QTest::newRow("no action") << Values{} << QByteArray("000000001") << false;
    QTest::newRow("AV movie only")
        << Values{{"*AVMoviePath", "a.avi"}} << QByteArray("000000101") << true;
    QTest::newRow("web page only")
        << Values{{"*FeatureURL", "http://x.example/"}} << QByteArray("000000011") << false;
    QTest::newRow("demo and strategy") << Values{{"*Demo Path", "d.sh"}, {"*StrategyGif", "s.htm"}}
                                       << QByteArray("100001001") << false;
    // The feature's own movie neither offers an action nor draws controls.
    QTest::newRow("feature movie only")
        << Values{{"*FeatureMovie", "f.avi"}} << QByteArray("000000001") << false;
}

void TestPageText::actionFlags()
{
    using Values = QMap<QByteArray, QByteArray>;
    QFETCH(Values, values);
    QFETCH(QByteArray, flags);
    QFETCH(bool, videoControls);
    MainFormFixture form;
    form->page.featureFile.setLines(featureFile("F", values));
    // Flags and controls of a previous feature must not carry over.
    for (const QByteArray &previous : {QByteArray("000000000"), QByteArray("111111111")}) {
        // Starting once from all zeros and once from all ones shows that LoadPageData both sets
        // and clears flags. The video controls likewise start at the opposite of the expected
        // value.
        form->page.ActionFlags = previous;
        form->page.videoControlsOn = !videoControls;
        form->page.LoadPageData(false);
        QCOMPARE(form->page.ActionFlags, flags);
        QCOMPARE(form->page.videoControlsOn, videoControls);
        // The panel's background depends on the controls: picture 0 with them, picture 11 without.
        QCOMPARE(form->scene.PagePanel.Picture,
                 form->scene.pagePictures.at(videoControls ? 0 : 11));
    }
    QCOMPARE(form->page.FeatureMovie, values.value("*FeatureMovie", "*NONE"));
    QCOMPARE(form->page.DemoPath, values.value("*Demo Path", "*NONE"));
    QCOMPARE(form->page.StrategyGif, values.value("*StrategyGif", "*NONE"));
    QCOMPARE(form->page.AVMoviePath, values.value("*AVMoviePath", "*NONE"));
    QCOMPARE(form->page.FeatureURL, values.value("*FeatureURL", "*NONE"));
}

void TestPageText::descriptionFromASprite()
{
    MainFormFixture form;
    const Lines described = featureFile("F", {}, {"*FeatureTextBegin", "desc", "*FeatureTextEnd"});
    const Lines none = featureFile("F", {}, {"*FeatureTextBegin", "*NONE", "*FeatureTextEnd"});
    form->page.pageTextBox->setPlainText(QStringLiteral("previous"));

    form->page.featureFile.setLines(described);
    // The argument decides about the description: false leaves the box's text as it was, true
    // replaces it, with an empty text for *NONE.
    form->page.LoadPageData(false);
    QCOMPARE(form->page.pageTextBox->toPlainText(), QStringLiteral("previous"));

    form->page.LoadPageData(true);
    QCOMPARE(form->page.pageTextBox->toPlainText(), QStringLiteral("desc"));
    form->page.featureFile.setLines(none);
    form->page.LoadPageData(true);
    QCOMPARE(form->page.pageTextBox->toPlainText(), QString());
}

void TestPageText::featurePicture_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("builtIn");
    // The two sizes tell the pictures apart: the file on the disc is 120x90, the built-in one
    // 105x105. A missing file falls back to the built-in picture just as *NONE does, without an
    // error message.
    QTest::newRow("own picture") << QByteArray("feat3.bmp") << QSize(120, 90) << false;
    QTest::newRow("other letter case") << QByteArray("FEAT3.BMP") << QSize(120, 90) << false;
    QTest::newRow("missing file") << QByteArray("feat9.bmp") << QSize(105, 105) << true;
    QTest::newRow("no picture") << QByteArray("*NONE") << QSize(105, 105) << true;
}

void TestPageText::featurePicture()
{
    QFETCH(QByteArray, image);
    QFETCH(QSize, size);
    QFETCH(bool, builtIn);
    MainFormFixture form;
    form.disc.writeBitmap(QStringLiteral("Database/Images/feat3.bmp"), 120, 90, qRgb(200, 10, 10));
    // Item 9 is the place of the feature picture. The reference is read again after each load, so
    // loading must change the item in place.
    PictureItem &item = form->scene.pagePictures.item(9);
    // Set so that the check below proves that loading a picture clears it.
    item.transparent = true;
    form->page.featureFile.setLines(featureFile("F", {{"*FeatureImage", image}}));

    form->page.LoadPageText("fimage");
    QCOMPARE(item.picture.size(), size);
    QCOMPARE(item.picture == form->page.defaultPicture(), builtIn);
    QVERIFY(!item.transparent);
    QCOMPARE(item.drawable().format(), QImage::Format_RGB32);
    QCOMPARE(item.drawable().size(), size);

    // LoadPageData loads the picture as well, replacing the previous one.
    item.setPicture(QImage(10, 10, QImage::Format_RGB32));
    form->page.LoadPageData(true);
    QCOMPARE(item.picture.size(), size);
    QVERIFY(form.reporter.messages.isEmpty());
}

void TestPageText::undecodablePicture()
{
    MainFormFixture form;
    form.disc.write(QStringLiteral("Database/Images/broken.bmp"), "not a bitmap");
    form->page.featureFile.setLines(featureFile("F", {{"*FeatureImage", "broken.bmp"}}));
    // A file that exists but cannot be decoded is an error, whereas a missing file falls back to
    // the built-in picture.
    QVERIFY_THROWS_EXCEPTION(QraxError, form->page.LoadFeaturePicture());
}

void TestPageText::valueOnTheLastLine()
{
    MainFormFixture form;
    form->page.featureFile.setLines({"*FeatureTitle", "T", "*FeatureMovie"});
    // A key's value is the line after it. *FeatureMovie has none here, so loading must throw
    // instead of reading past the end.
    QVERIFY_THROWS_EXCEPTION(QraxError, form->page.LoadPageData(true));
}

// Every feature of the sample disc opens with all its texts without an error.
void TestPageText::sampleDiscFeatures()
{
    MainFormFixture form;
    const QString disc = TestPath("QRAX_SOURCE_DIR") + QStringLiteral("/disc");
    // Disc paths are relative, so the working directory decides which disc is read. The cache is
    // cleared right after, because lookups made for the fixture's disc do not hold for this one.
    QDir::setCurrent(disc);
    DiscPath::clearCache();
    int features = 0;
    // The loop ends at the first missing number. Without featur3.txt, for example, the count stays
    // at 3 whatever follows, and the comparison with *spritecount fails.
    for (int n = 0; DiscPath::fileExists(QStringLiteral("Database/Control/featur%1.txt").arg(n));
         ++n, ++features) {
        // An error thrown while a feature loads comes back as false, with its message in the
        // reporter. A failed QVERIFY inside the lambda leaves just the lambda, which is why
        // currentTestFailed is asked afterwards to end the test.
        const bool ok = RunGuarded([&] {
            form->page.featureFile.LoadLines(
                QStringLiteral("Database/Control/featur%1.txt").arg(n));
            const ControlList &featureFile = form->page.featureFile;
            for (const char *key :
                 {"*FeatureTitle", "*FeatureImage", "*FeatureMovie", "*FeatureURL", "*Demo Path",
                  "*Patches Path", "*Tools Path", "*MapsGif", "*InterviewMoviePath", "*StrategyGif",
                  "*AVMoviePath"}) {
                QVERIFY2(featureFile.HasLine(key), key);
                // A value that begins with an asterisk and is not *NONE is most likely the next
                // key, meaning the value line was left out.
                QVERIFY2(!featureFile.ValueOf(key).startsWith('*') ||
                             featureFile.ValueOf(key) == "*NONE",
                         key);
            }
            form->page.LoadPageData(true);
            QVERIFY(!form->page.pageTextBox->toPlainText().isEmpty());
            // Every offered action has its own text.
            const char *const modes[] = {"demos",      "patches",  "tools", "maps",
                                         "interviews", "strategy", "av"};
            // The modes are listed in the order of ActionFlags. The loop stops after seven because
            // the web page and the constant ninth flag have no text.
            for (int i = 0; i < 7; ++i) {
                if (form->page.ActionFlags[i] != '1') continue;
                // Emptied and shown anew for each mode, since a text of *NONE would leave the
                // previous action's text in place.
                form->page.pageTextBox->clear();
                form->pageChange.showText();
                form->page.LoadPageText(modes[i]);
                QVERIFY2(!form->page.pageTextBox->isHidden(), modes[i]);
                QVERIFY2(!form->page.pageTextBox->toPlainText().isEmpty(), modes[i]);
            }
        });
        QVERIFY2(ok, qPrintable(form.reporter.messages.value(0)));
        QVERIFY2(!QTest::currentTestFailed(), qPrintable(QStringLiteral("feature %1").arg(n)));
    }
    // Every feature the disc counts has its file, and no file lies beyond.
    ControlList ctr{ControlList::Strict};
    ctr.LoadLines(QStringLiteral("Engine/Control/Ctr.txt"));
    QCOMPARE(features, ctr.ValueOf("*spritecount").toInt());
    QVERIFY(form.reporter.messages.isEmpty());
}

QTEST_MAIN(TestPageText)
#include "test_pagetext.moc"
