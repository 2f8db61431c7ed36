#pragma once
// Helpers of the feature page's text and picture.
#include <QImage>

class QPlainTextEdit;

// The built-in 105x105 feature picture used when a feature has none.
QImage DefaultFeaturePicture();
// Lines the text box shows: each of its lines wrapped to the box's width.
int TextBoxLineCount(const QPlainTextEdit *box);
