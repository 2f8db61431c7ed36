#pragma once
// Inside the media module: what the program lent it when it was loaded.
#include "platform/media/mediamodule.h"

const MediaModuleHost &Host();

// The real player and device of the module.
std::unique_ptr<MediaPlayer> CreateGstMediaPlayer();
std::unique_ptr<SoundDevice> CreateQtSoundDevice();
