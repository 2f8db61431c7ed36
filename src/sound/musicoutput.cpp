/*
 * Owns a sound device and its stream, and frees the stream before the device.
 */
#include "sound/musicoutput.h"

MusicOutput::MusicOutput() : soundDevice(CreateSoundDevice())
{
    soundDevice->OnFinalize = [this] { deviceClosed(); };
}

MusicOutput::~MusicOutput()
{
    soundDevice->close();
    stream.reset();
    soundDevice.reset();
}

void MusicOutput::deviceClosed()
{
    stream.reset();
}
