#pragma once
// What the engine's file harnesses share: a home folder of their own under the system's temporary
// folder, holding a copy of the demo title's data, made once per process with the demo title applied and
// the log quiet.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzengine {

// The home folder, made and set on the first call.
const std::string& Home();
// The whole of a file, empty when it cannot be read.
std::string ReadAll(const std::string& path);
// With QX_FUZZ_MAKE_SEEDS set, calls makeSeeds with that folder; 0 when nothing is asked.
int MakeSeedsIfAsked(void (*makeSeeds)(const std::string& folder));
// Replaces the file under the home folder with the bytes.
void WriteHomeFile(const std::string& relative, const uint8_t* data, size_t size);
// Writes one seed file.
void WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes);

} // namespace fuzzengine
