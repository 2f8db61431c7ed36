#include "sound/playform.h"

Tplayform::Tplayform(WindowSet *windows) : DXSound(CreateSoundDevice()), m_windows(windows)
{
    DXSound->OnFinalize = [this] { DXSoundFinalize(); };
}

Tplayform::~Tplayform()
{
    DXSound->close();
    stream.reset();
    DXSound.reset();
}

void Tplayform::DXSoundFinalize()
{
    stream.reset();
}
