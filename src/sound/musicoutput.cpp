#include "sound/musicoutput.h"

MusicOutput::MusicOutput() : soundDevice(CreateSoundDevice())
{
    soundDevice->OnFinalize = [this] { DXSoundFinalize(); };
}

MusicOutput::~MusicOutput()
{
    soundDevice->close();
    stream.reset();
    soundDevice.reset();
}

void MusicOutput::DXSoundFinalize()
{
    stream.reset();
}
