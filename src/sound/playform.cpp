#include "sound/playform.h"

Tplayform::Tplayform(WindowSet *windows) : m_windows(windows) {}
