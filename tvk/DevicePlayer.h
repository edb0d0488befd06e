#pragma once
// The program's sound player: wave files streamed on the default audio device with a buffer of four
// seconds topped up every second; silent without a device.
#include "SoundPlayer.h"

#include <memory>

class DevicePlayer : public SoundPlayer {
public:
    DevicePlayer();
    ~DevicePlayer() override;

    XCSoundDS* Device() override { return device_.get(); }
    int Play(const std::string& path, std::function<void()> ended) override;
    bool Stop(int playId) override;

private:
    std::unique_ptr<XCSoundDS> device_;
};
