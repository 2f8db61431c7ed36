/*
 * Empties the stream slot whenever the device closes, and before the device itself goes.
 */
#include "sound/playform.h"

Tplayform::Tplayform() : DXSound(CreateSoundDevice())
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
