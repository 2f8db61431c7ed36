#pragma once
// The open feature page: its feature file, the values of its actions, its
// picture and the text its text box shows.
#include "data/controllist.h"

#include <QByteArray>
#include <QImage>

class QPlainTextEdit;
class TMainForm;

// The built-in 105x105 feature picture used when a feature has none.
QImage DefaultFeaturePicture();
// Lines the text box shows: each of its lines wrapped to the box's width.
int TextBoxLineCount(const QPlainTextEdit *box);

class PageText {
public:
    explicit PageText(TMainForm &form);

    void LoadPageData();
    void LoadPageText(const QByteArray &mode);
    void LoadFeaturePicture();
    void HidePageText();
    void CopyTextBlock(const QByteArray &beginKey, const QByteArray &endKey);

    ControlList fbox{ControlList::Strict};
    ControlList textbox{ControlList::Lenient};
    QByteArray ActionFlags = "111111111";
    QByteArray FeatureMovie, DemoPath, PatchesPath, ToolsPath, MapsGif, InterviewMoviePath,
        StrategyGif, AVMoviePath, FeatureURL;
    // The built-in feature picture.
    QImage Image1;

private:
    TMainForm &m_form;
};
