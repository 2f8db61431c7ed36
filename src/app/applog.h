#pragma once
// What the program's windows log: the application's activation and the
// hand-over (qrax.activation), the windows as they are made (qrax.windows).
// Switched on with QT_LOGGING_RULES="qrax.activation.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcActivation)
Q_DECLARE_LOGGING_CATEGORY(lcWindows)
