/*
 * Delivers each event inside RunGuarded; if the handler throws, result keeps its false, meaning
 * not handled.
 */
#include "platform/application.h"

#include "platform/errorreporter.h"

QraxApplication::QraxApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool QraxApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    RunGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
