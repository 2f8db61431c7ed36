#pragma once
// The application object: every event a window, timer or pointer handler
// receives passes through notify(), the one place where an error escaping a
// handler is reported so that the event loop goes on.
#include <QApplication>

class QraxApplication : public QApplication {
public:
    QraxApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
