/*
 * Defines the two logging categories, which stay silent below warnings by default.
 */
#include "app/applog.h"

Q_LOGGING_CATEGORY(lcActivation, "qrax.activation", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWindows, "qrax.windows", QtWarningMsg)
