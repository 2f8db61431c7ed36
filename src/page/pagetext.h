#pragma once
// The open feature page: its feature file, the values of its actions, its
// picture and its text box with the text it shows.
#include "data/controllist.h"

#include <QByteArray>
#include <QImage>

class QPlainTextEdit;
class QWidget;
class Scene;

// The built-in 105x105 feature picture used when a feature has none.
QImage DefaultFeaturePicture();
// Lines the text box shows: each of its lines wrapped to the box's width.
int TextBoxLineCount(const QPlainTextEdit *box);

class PageText {
public:
    // The page's pictures are the scene's.
    explicit PageText(Scene &scene);

    // Makes pageTextBox on the window, hidden above the view.
    void createTextBox(QWidget *window);

    // Reads the page's values and offered actions from its feature file;
    // with its description for a sprite's page.
    void LoadPageData(bool withDescription);
    // "init" counts the text as loaded.
    void LoadPageText(const QByteArray &mode);
    // The page has arrived: its text counts as loaded (first, so that a load
    // that fails is reported once) and loads, "init" for a sprite's page,
    // only the picture ("fimage") for a tab strip entry's.
    void loadArrivedText(bool fromSprite);
    // The page goes: the next to arrive loads its text.
    void forgetLoadedText();
    void LoadFeaturePicture();
    // Shows the text box below the page, with a scroll bar from five lines on.
    void ShowPageText();
    // True while the text box is shown.
    bool textShown() const;
    void HidePageText();
    // Hides the text box and empties it and its lines.
    void clearText();
    void CopyTextBlock(const QByteArray &beginKey, const QByteArray &endKey);

    // The text box under the page that shows the lines of `textLines`.
    QPlainTextEdit *pageTextBox = nullptr;

    // The open feature's file, line by line.
    ControlList featureFile{ControlList::Strict};
    // The lines the text box shows.
    ControlList textLines{ControlList::Lenient};
    QByteArray ActionFlags = "111111111";
    QByteArray FeatureMovie, DemoPath, PatchesPath, ToolsPath, MapsGif, InterviewMoviePath,
        StrategyGif, AVMoviePath, FeatureURL;
    // The built-in feature picture, drawn when first wanted.
    const QImage &defaultPicture();

    // Written here only. The page's text has been loaded since the page last
    // went; the page offers its video controls (its feature has an AV movie).
    bool textLoaded = false;
    bool videoControlsOn = false;

private:
    QImage m_defaultPicture;
    Scene &m_scene;
};
