#pragma once
// The never-shown host of the music's sound device and its single stream slot.
#include "platform/media/sound.h"

#include <QObject>
#include <memory>

class Tplayform : public QObject {
    Q_OBJECT
public:
    Tplayform();
    ~Tplayform() override;

    // Runs whenever the device closes (also when it is reopened): frees the
    // stream in the slot.
    void DXSoundFinalize();

    // The sound device, opened on demand.
    std::unique_ptr<SoundDevice> DXSound;
    // The slot: empty or one stream on DXSound.
    std::unique_ptr<SoundStream> stream;
};
