#pragma once
// The factory a test installs in place of the real player, sound device or
// volume control: one per factory type, empty until installed.
#include <utility>

template <class Factory> Factory &InstalledFactory()
{
    static Factory factory;
    return factory;
}

// Installs a factory (an empty one restores the real one); returns the old.
template <class Factory> Factory InstallFactory(Factory factory)
{
    return std::exchange(InstalledFactory<Factory>(), std::move(factory));
}
