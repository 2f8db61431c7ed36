/*
 * Turns the loaded feature file into what the page shows: action values with their flags, a
 * picture in the scene and text in a box. The file must be in featureFile before any of the
 * loaders run, and createTextBox must have run before the box is used. Text travels from a marked
 * block of the file through textLines into the box, whose wrapped lines are counted when it is
 * shown. Loading text does not show the box; ShowPageText does that separately.
 */
#include "page/pagetext.h"

#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "data/uifont.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"
#include "platform/draw/pictures.h"
#include "platform/formats/bitmaps.h"
#include "scene/scene.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadialGradient>
#include <QTextBlock>
#include <QTextLayout>

namespace {
QString joinedText(const ControlList &list)
{
    QString text;
    for (int i = 0; i < list.LineCount(); ++i) {
        // The break goes between lines, not after the last: three lines give two breaks and three
        // text blocks, so TextBoxLineCount sees no extra blank line.
        if (i > 0) text += QLatin1Char('\n');
        text += fromCp1252(list.LineAt(i));
    }
    return text;
}
} // namespace

QImage DefaultFeaturePicture()
{
    // A silver disc on a dark bevelled tile: a neutral stand-in picture.
    static_assert(kDefaultFeaturePictureSize == 105, "the picture is drawn for 105 x 105 pixels");
    QImage img(kDefaultFeaturePictureSize, kDefaultFeaturePictureSize, QImage::Format_RGB32);
    img.fill(QColor(52, 56, 66));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(96, 102, 116));
    // Light top and left edges with dark bottom and right ones make the bevel; 104 is the last
    // pixel of 105.
    p.drawLine(0, 0, 104, 0);
    p.drawLine(0, 0, 0, 104);
    p.setPen(QColor(24, 26, 32));
    p.drawLine(104, 1, 104, 104);
    p.drawLine(1, 104, 104, 104);
    // The centre lies up and left of the disc's own, so the shine looks lit from there. Parts of
    // the disc beyond the radius of 46 keep the outermost colour.
    QRadialGradient shine(QPointF(44, 42), 46);
    shine.setColorAt(0, QColor(236, 238, 244));
    shine.setColorAt(0.6, QColor(168, 176, 192));
    shine.setColorAt(1, QColor(110, 118, 136));
    p.setBrush(shine);
    p.setPen(QPen(QColor(30, 32, 40), 1));
    p.drawEllipse(QPointF(52.5, 52.5), 40, 40);
    // The tile's colour again, so the small circle reads as a hole through the disc.
    p.setBrush(QColor(52, 56, 66));
    p.drawEllipse(QPointF(52.5, 52.5), 7, 7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    // Qt counts arc angles in sixteenths of a degree: this one starts at 60 degrees and runs 70
    // anticlockwise, to 130.
    p.drawArc(QRectF(24, 24, 57, 57), 60 * 16, 70 * 16);
    return img;
}

int TextBoxLineCount(const QPlainTextEdit *box)
{
    const QTextDocument *doc = box->document();
    // The width left for text: a 519 pixel box without a frame and with Qt's default document
    // margin of 4 leaves 511. A scroll bar is not subtracted, so showing one does not change the
    // count.
    const qreal width = box->width() - 2 * box->frameWidth() - 2 * doc->documentMargin();
    QTextOption option;
    option.setWrapMode(box->wordWrapMode());
    int count = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), box->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before the next
            // createLine. An empty block still yields one line and counts as one.
            line.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
    }
    return count;
}

PageText::PageText(Scene &scene) : m_scene(scene) {}

const QImage &PageText::defaultPicture()
{
    // Drawn once and kept, so later calls return the same image.
    if (m_defaultPicture.isNull()) m_defaultPicture = DefaultFeaturePicture();
    return m_defaultPicture;
}

void PageText::createTextBox(QWidget *window)
{
    pageTextBox = new QPlainTextEdit(window);
    pageTextBox->setGeometry(121, -200, 519, 81);
    pageTextBox->setReadOnly(true);
    pageTextBox->setFrameStyle(QFrame::NoFrame);
    pageTextBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pageTextBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageTextBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageTextBox->setFont(UiFont(13));
    QPalette pal = pageTextBox->palette();
    pal.setColor(QPalette::Base, QColor(74, 74, 74));
    pal.setColor(QPalette::Text, Qt::white);
    pageTextBox->setPalette(pal);
    // An explicit hide keeps the box hidden when its window is shown, and gives textShown its
    // starting answer.
    pageTextBox->hide();
}

void PageText::ShowPageText()
{
    pageTextBox->setVerticalScrollBarPolicy(
        TextBoxLineCount(pageTextBox) < 5 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    pageTextBox->move(121, 359);
    pageTextBox->show();
}

bool PageText::textShown() const
{
    // isHidden tells the box's own state, so a window that is itself not on screen does not make a
    // shown box count as hidden.
    return !pageTextBox->isHidden();
}

void PageText::HidePageText()
{
    pageTextBox->hide();
    pageTextBox->move(pageTextBox->x(), -200);
}

void PageText::clearText()
{
    // A hidden text box stands at its hidden place already.
    HidePageText();
    textLines.ClearLines();
    pageTextBox->clear();
}

void PageText::CopyTextBlock(const QByteArray &beginKey, const QByteArray &endKey)
{
    const int b = featureFile.FindLine(beginKey) + 1;
    const int e = featureFile.FindLine(endKey);
    for (int i = b; i <= e - 1; ++i)
        textLines.AddLine(featureFile.LineAt(i));
}

void PageText::LoadFeaturePicture()
{
    const QString path = FeaturePictureFile(featureFile.ValueOf(kFeatureImage));
    PictureItem &item = m_scene.pagePictures.item(9);
    item.setPicture(DiscPath::fileExists(path) ? LoadBitmap(path) : defaultPicture());
    item.transparent = false;
    item.prepare();
}

void PageText::LoadPageData(bool withDescription)
{
    QByteArray &flags = ActionFlags;
    // Each flag starts as offered and is struck out below when its value is kNone. With just the
    // demo and the URL absent the result is 011111101.
    flags = "111111111";
    if (withDescription) {
        textLines.ClearLines();
        CopyTextBlock(kFeatureText.beginKey, kFeatureText.endKey);
        // A block whose first line is kNone stands for no text, so the box is emptied.
        if (textLines.LineAt(0) == kNone) textLines.ClearLines();
        pageTextBox->setPlainText(joinedText(textLines));
    }
    FeatureMovie = featureFile.ValueOf(kFeatureMovie);

    // The order must match kPageActions, since one index picks the key, the member and the flag.
    // The same numbers go to runActionSoon: 0 for demos, 1 patches, 2 tools, 5 strategy.
    QByteArray *const offered[] = {&DemoPath, &PatchesPath,        &ToolsPath,
                                   &MapsGif,  &InterviewMoviePath, &StrategyGif};
    for (int i = 0; i < 6; ++i) {
        *offered[i] = featureFile.ValueOf(kPageActions[i].key);
        if (*offered[i] == kNone) flags[i] = '0';
    }

    AVMoviePath = featureFile.ValueOf(kAVMoviePath);
    if (AVMoviePath != kNone) {
        videoControlsOn = true;
        m_scene.PagePanel.Picture = m_scene.pagePictures.at(0);
    } else {
        flags[6] = '0';
        videoControlsOn = false;
        m_scene.PagePanel.Picture = m_scene.pagePictures.at(11);
    }

    LoadFeaturePicture();

    FeatureURL = featureFile.ValueOf(kFeatureURL);
    if (FeatureURL == kNone) flags[7] = '0';
}

void PageText::loadArrivedText(bool fromSprite)
{
    textLoaded = true;
    LoadPageText(fromSprite ? QByteArrayLiteral("init") : QByteArrayLiteral("fimage"));
}

void PageText::forgetLoadedText()
{
    textLoaded = false;
}

void PageText::LoadPageText(const QByteArray &mode)
{
    if (mode == "fimage") {
        LoadFeaturePicture();
        return;
    }
    if (mode == "init") {
        textLoaded = true;
        // A feature without an image gets no description here either: the box is hidden and
        // textLines keeps its lines.
        if (featureFile.ValueOf(kFeatureImage) == kNone) {
            if (!pageTextBox->isHidden()) HidePageText();
            return;
        }
        LoadFeaturePicture();
        textLines.ClearLines();
        CopyTextBlock(kFeatureText.beginKey, kFeatureText.endKey);
        if (textLines.LineAt(0) == kNone) textLines.ClearLines();
        pageTextBox->setPlainText(joinedText(textLines));
        return;
    }
    const TextBlock *block = ActionTextBlock(mode);
    // An unknown mode leaves lines, box and picture untouched.
    if (!block) return;
    textLines.ClearLines();
    // The value under the begin marker is checked before copying; kNone there hides the box, with
    // textLines already emptied.
    if (featureFile.ValueOf(block->beginKey) == kNone) {
        if (!pageTextBox->isHidden()) HidePageText();
        return;
    }
    CopyTextBlock(block->beginKey, block->endKey);
    if (textLines.LineAt(0) == kNone) textLines.ClearLines();
    pageTextBox->setPlainText(joinedText(textLines));
}
