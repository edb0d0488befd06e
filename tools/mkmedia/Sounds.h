#pragma once
// Synthesised sounds (PCM 16-bit mono 22050 Hz) and the two videos.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int SampleRate = 22050;
using Samples = std::vector<double>;

// Every sound file of the media folder, by file name.
void WriteSounds(const std::string& mediaFolder);
bool WriteWav(const std::string& path, const Samples& samples);
// Peak at -1 dBFS, no DC offset; effects get 5 ms fades, loops a cross-faded seam.
void FinishEffect(Samples& s);
void FinishLoop(Samples& s, int seamSamples);

void WriteVideos(const std::string& mediaFolder);
