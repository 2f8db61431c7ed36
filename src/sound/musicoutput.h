#pragma once
// The never-shown host of the music's sound device and its single stream slot.
#include "platform/media/sound.h"

#include <QObject>
#include <memory>

class MusicOutput : public QObject {
    Q_OBJECT
public:
    MusicOutput();
    ~MusicOutput() override;

    // The sound device, opened on demand.
    std::unique_ptr<SoundDevice> soundDevice;
    // The slot: empty or one stream on soundDevice.
    std::unique_ptr<SoundStream> stream;

private:
    // Runs whenever the device closes (also when it is reopened): frees the
    // stream in the slot.
    void deviceClosed();
};
