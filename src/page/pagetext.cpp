/*
 * Turns the key and value lines of a page, held in fbox, into its text, its feature picture and
 * the paths its actions use. LoadPageData reads all of this when a page opens, while LoadPageText
 * swaps in the text of one action or reloads the picture. Text goes from fbox into the line list
 * textbox and from there, joined, into the widget textbox2; showing and hiding that widget are
 * separate steps. A value equal to kNone means the page lacks that entry. createTextBox must run
 * before anything that touches the text.
 */
#include "page/pagetext.h"

#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "data/uifont.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"
#include "platform/draw/pictures.h"
#include "platform/formats/bitmaps.h"
#include "scene/frameflags.h"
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
        // Breaks go only between lines; a trailing one would add an empty line to the count that
        // decides on the scroll bar.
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
    p.drawLine(0, 0, 104, 0);
    p.drawLine(0, 0, 0, 104);
    // The dark edges start one pixel in, leaving the top-right and bottom-left corners to the
    // light ones.
    p.setPen(QColor(24, 26, 32));
    p.drawLine(104, 1, 104, 104);
    p.drawLine(1, 104, 104, 104);
    QRadialGradient shine(QPointF(44, 42), 46);
    shine.setColorAt(0, QColor(236, 238, 244));
    shine.setColorAt(0.6, QColor(168, 176, 192));
    shine.setColorAt(1, QColor(110, 118, 136));
    p.setBrush(shine);
    p.setPen(QPen(QColor(30, 32, 40), 1));
    p.drawEllipse(QPointF(52.5, 52.5), 40, 40);
    // Painted in the tile's own colour, so the hub looks like a hole through the disc.
    p.setBrush(QColor(52, 56, 66));
    p.drawEllipse(QPointF(52.5, 52.5), 7, 7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    // Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock: this one runs
    // from 60 to 130 degrees, across the top.
    p.drawArc(QRectF(24, 24, 57, 57), 60 * 16, 70 * 16);
    return img;
}

int TextBoxLineCount(const QPlainTextEdit *box)
{
    const QTextDocument *doc = box->document();
    // The text width with no scroll bar taken off. For the 519 px frameless box with Qt's default
    // margin of 4, that is 519 - 0 - 8 = 511.
    const qreal width = box->width() - 2 * box->frameWidth() - 2 * doc->documentMargin();
    QTextOption option;
    option.setWrapMode(box->wordWrapMode());
    int count = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), box->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where this line breaks, and so where the next createLine starts.
            // An empty paragraph still yields one line.
            line.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
    }
    return count;
}

PageText::PageText(Scene &scene, FrameFlags &frame) : m_scene(scene), m_frame(frame) {}

const QImage &PageText::Image1()
{
    // Drawn on first use and then kept, so the returned reference stays valid as long as this
    // object.
    if (m_image1.isNull()) m_image1 = DefaultFeaturePicture();
    return m_image1;
}

void PageText::createTextBox(QWidget *window)
{
    textbox2 = new QPlainTextEdit(window);
    // At y = -200 and 81 px high, the box ends above the window's top edge. The window owns it as
    // its parent.
    textbox2->setGeometry(121, -200, 519, 81);
    textbox2->setReadOnly(true);
    textbox2->setFrameStyle(QFrame::NoFrame);
    textbox2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textbox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textbox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textbox2->setFont(UiFont(13));
    QPalette pal = textbox2->palette();
    pal.setColor(QPalette::Base, QColor(74, 74, 74));
    pal.setColor(QPalette::Text, Qt::white);
    textbox2->setPalette(pal);
    textbox2->hide();
}

void PageText::ShowPageText()
{
    // Four wrapped lines need no scroll bar, five get one. The text must already be in the box,
    // because a later change does not repeat this test.
    textbox2->setVerticalScrollBarPolicy(TextBoxLineCount(textbox2) < 5 ? Qt::ScrollBarAlwaysOff
                                                                        : Qt::ScrollBarAlwaysOn);
    textbox2->move(121, 359);
    textbox2->show();
}

bool PageText::textShown() const
{
    // isHidden reports the box's own state, so the answer does not depend on whether the main
    // window is visible.
    return !textbox2->isHidden();
}

void PageText::HidePageText()
{
    textbox2->hide();
    textbox2->move(textbox2->x(), -200);
}

void PageText::clearText()
{
    // A hidden text box stands at its hidden place already.
    HidePageText();
    textbox.ClearLines();
    textbox2->clear();
}

void PageText::CopyTextBlock(const QByteArray &beginKey, const QByteArray &endKey)
{
    const int b = fbox.FindLine(beginKey) + 1;
    const int e = fbox.FindLine(endKey);
    for (int i = b; i <= e - 1; ++i)
        textbox.AddLine(fbox.LineAt(i));
}

void PageText::LoadFeaturePicture()
{
    const QString path = FeaturePictureFile(fbox.ValueOf(kFeatureImage));
    PictureItem &item = m_scene.Imagelist3.item(9);
    // A missing file falls back to the built-in disc picture, so the item always gets a new
    // picture.
    item.setPicture(DiscPath::fileExists(path) ? LoadBitmap(path) : Image1());
    item.transparent = false;
    item.prepare();
}

void PageText::LoadPageData()
{
    QByteArray &flags = ActionFlags;
    // One character per action number, '1' while the action is on offer. All start as offered, and
    // the tests below clear those whose entry is kNone.
    flags = "111111111";
    if (m_frame.OpenedFromSprite) {
        textbox.ClearLines();
        CopyTextBlock(kFeatureText.beginKey, kFeatureText.endKey);
        // A block that starts with kNone means no text, so the marker word itself is not
        // displayed.
        if (textbox.LineAt(0) == kNone) textbox.ClearLines();
        textbox2->setPlainText(joinedText(textbox));
    }
    FeatureMovie = fbox.ValueOf(kFeatureMovie);

    // The order has to match both kPageActions and the action numbers of Launcher::RunAction. A
    // missing interview movie, index 4, turns the flags into "111101111".
    QByteArray *const offered[] = {&DemoPath, &PatchesPath,        &ToolsPath,
                                   &MapsGif,  &InterviewMoviePath, &StrategyGif};
    for (int i = 0; i < 6; ++i) {
        *offered[i] = fbox.ValueOf(kPageActions[i].key);
        if (*offered[i] == kNone) flags[i] = '0';
    }

    AVMoviePath = fbox.ValueOf(kAVMoviePath);
    // The AV movie decides how the panel looks: with one, video controls and panel picture 0;
    // without, no controls and picture 11.
    if (AVMoviePath != kNone) {
        m_frame.VideoControlsOn = true;
        m_scene.PagePanel.Picture = m_scene.Imagelist3.at(0);
    } else {
        flags[6] = '0';
        m_frame.VideoControlsOn = false;
        m_scene.PagePanel.Picture = m_scene.Imagelist3.at(11);
    }

    LoadFeaturePicture();

    FeatureURL = fbox.ValueOf(kFeatureURL);
    if (FeatureURL == kNone) flags[7] = '0';
}

void PageText::LoadPageText(const QByteArray &mode)
{
    if (mode == "fimage") {
        LoadFeaturePicture();
        return;
    }
    if (mode == "init") {
        // Set before the test below, so the page counts as loaded even when it has nothing to
        // show.
        m_frame.PageTextLoaded = true;
        if (fbox.ValueOf(kFeatureImage) == kNone) {
            if (!textbox2->isHidden()) HidePageText();
            return;
        }
        LoadFeaturePicture();
        textbox.ClearLines();
        CopyTextBlock(kFeatureText.beginKey, kFeatureText.endKey);
        if (textbox.LineAt(0) == kNone) textbox.ClearLines();
        textbox2->setPlainText(joinedText(textbox));
        return;
    }
    const TextBlock *block = ActionTextBlock(mode);
    // An unknown mode changes nothing: text and box stay as they were.
    if (!block) return;
    textbox.ClearLines();
    if (fbox.ValueOf(block->beginKey) == kNone) {
        // Only textbox is emptied here; the widget keeps its old text but is hidden.
        if (!textbox2->isHidden()) HidePageText();
        return;
    }
    CopyTextBlock(block->beginKey, block->endKey);
    if (textbox.LineAt(0) == kNone) textbox.ClearLines();
    // Replaces the content only. Showing the box and choosing its scroll bar is left to
    // ShowPageText.
    textbox2->setPlainText(joinedText(textbox));
}
