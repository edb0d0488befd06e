#pragma once
// What the game window plays its sounds on. The program's player streams wave files to the audio
// device; tests put in one that records what it was asked to play.
#include <functional>
#include <string>

class XCSoundDS;

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts a wave file and answers its play id, 0 when nothing plays. When given, ended runs on the
    // user-interface thread once the sound is over (never for a stopped sound).
    virtual int Play(const std::string& path, std::function<void()> ended) = 0;
    // False when no sound has that id.
    virtual bool Stop(int playId) = 0;
    // The device the splash screens play through; null when there is none.
    virtual XCSoundDS* Device() = 0;
};
