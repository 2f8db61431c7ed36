#include "platform/desktop/application.h"

#include "platform/desktop/errorreporter.h"

QraxApplication::QraxApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool QraxApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    RunGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
