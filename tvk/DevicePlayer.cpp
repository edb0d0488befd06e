/*
 * Plays and stops wave files by handing each request to one XCSoundDS device, owned for the
 * player's whole life.
 */
#include "DevicePlayer.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "xmfc/XCSoundDS.h"

DevicePlayer::DevicePlayer() : device_(std::make_unique<XCSoundDS>(4, 1)) {}

// Defined here, where XCSoundDS is a complete type, as unique_ptr needs to delete it.
DevicePlayer::~DevicePlayer() = default;

int DevicePlayer::Play(const std::string& path, std::function<void()> ended) {
    TRACE_OP(2, "DevicePlayer::Play");
    // Stays null when the caller gave no callback for the end of the sound.
    std::unique_ptr<SoundNotify> notify;
    if (ended)
        notify = std::make_unique<SoundNotify>(device_.get(), std::move(ended));
    return device_->Play(qx::ResolvePath(path).c_str(), std::move(notify), false);
}

bool DevicePlayer::Stop(int playId) {
    TRACE_OP(2, "DevicePlayer::Stop");
    return device_->Stop(playId);
}
