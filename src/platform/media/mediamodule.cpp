// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the media module, and the table the program lends it.
#include "platform/media/mediamodule.h"

#include "platform/disc/discpath.h"
#include "platform/media/mediamodulefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <dlfcn.h>
#include <utility>

namespace {

const MediaModuleHost g_host{
    [](const QString &name) { return DiscPath::localFile(name); },
    [](const QString &name) { return DiscPath::open(name); },
    &MediaLoadWait,
    &MediaSoundOutput,
    &MediaLoadsNeverFinish,
};

const MediaModuleEntry *g_module = nullptr;
QString g_moduleFile;

// Beside the program as installed: the programs lie one folder below the
// prefix (bin/, games/) and the module in <libdir>/qrax/modules/; the build tree
// puts its programs and the module in the same places below its top.
QString defaultModuleFile()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/../" QRAX_MEDIA_MODULE_FOLDER "/qrax-media.so");
}

} // namespace

const MediaModuleEntry *LoadMediaModule()
{
    if (g_module) return g_module;
    const QString file = g_moduleFile.isEmpty() ? defaultModuleFile() : g_moduleFile;
    // Never unloaded: players and devices of the module live until the end.
    void *library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qWarning("Cannot load the media module: %s", dlerror());
        return nullptr;
    }
    const auto entry = reinterpret_cast<MediaModuleFunction>(dlsym(library, kMediaModuleSymbol));
    g_module = entry ? entry(kMediaModuleVersion, &g_host) : nullptr;
    if (!g_module) {
        qWarning("Cannot use the media module %s: it is not this program's",
                 qPrintable(QDir::cleanPath(file)));
        dlclose(library);
    }
    return g_module;
}

bool MediaModuleLoaded()
{
    return g_module != nullptr;
}

QString SetMediaModuleFile(const QString &path)
{
    return std::exchange(g_moduleFile, path);
}
