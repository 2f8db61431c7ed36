/*
 * Pairs each folder kind with its variable and default, then lets the environment choose between
 * the two.
 */
#include "platform/base/xdgfolders.h"

#include <QDir>

namespace {
struct Rule {
    const char *variable;
    const char *belowHome; // the default below the home folder; nullptr: none
};

Rule ruleOf(XdgFolder which)
{
    switch (which) {
    case XdgFolder::Config: return {"XDG_CONFIG_HOME", "/.config"};
    case XdgFolder::Data: return {"XDG_DATA_HOME", "/.local/share"};
    case XdgFolder::Cache: return {"XDG_CACHE_HOME", "/.cache"};
    case XdgFolder::State: return {"XDG_STATE_HOME", "/.local/state"};
    case XdgFolder::Runtime: break;
    }
    return {"XDG_RUNTIME_DIR", nullptr};
}
} // namespace

QString xdgFolder(XdgFolder which)
{
    const Rule rule = ruleOf(which);
    const QString set = qEnvironmentVariable(rule.variable);
    // With XDG_CACHE_HOME=cache, a relative path, this falls through to /.cache below home.
    if (!set.isEmpty() && QDir::isAbsolutePath(set)) return set;
    // Runtime's null default gives an empty string, which callers must test before appending.
    return rule.belowHome ? QDir::homePath() + QLatin1String(rule.belowHome) : QString();
}
