#pragma once
// The application object: every event a window, timer or pointer handler
// receives passes through notify(), the one place where an error escaping a
// handler is reported so that the event loop goes on.
#include <QApplication>

class QraxApplication : public QApplication {
public:
    // On a Wayland desktop that runs XWayland and where the user has chosen
    // no platform (QT_QPA_PLATFORM), the windows go through XWayland: the
    // splash, the launcher over the picture and the dialogs are placed by
    // the program, which a Wayland client cannot do. The choice is not
    // handed on to the programs started from the disc.
    QraxApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
