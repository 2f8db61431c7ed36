// SPDX-License-Identifier: GPL-2.0-or-later
// The media module's entry: the program hands over its table and receives
// the module's constructors. Nothing else of the module is visible outside
// it.
#include "platform/media/module/host.h"

namespace {
const MediaModuleHost *g_host = nullptr;
} // namespace

const MediaModuleHost &Host()
{
    return *g_host;
}

extern "C" Q_DECL_EXPORT const MediaModuleEntry *qrax_media_module(int version,
                                                                   const MediaModuleHost *host)
{
    static_assert(std::is_same_v<decltype(&qrax_media_module), MediaModuleFunction>);
    if (version != kMediaModuleVersion || !host) return nullptr;
    g_host = host;
    static const MediaModuleEntry entry{&CreateGstMediaPlayer, &CreateQtSoundDevice};
    return &entry;
}
