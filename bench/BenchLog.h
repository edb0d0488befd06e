#pragma once
// A benchmark logs into fresh log files, opened once as a program opens them; each run flushes what it
// wrote, and the growth of the engine log is what the run wrote.
#include "BenchScratch.h"
#include "Logging.h"

#include <filesystem>

namespace bench_log {

inline const std::filesystem::path& LogFolder() {
    static const bench_scratch::Folder folder("bench_log");
    return folder.Path();
}

// With aiLog false the A/I's lines are not written anywhere.
inline void StartLog(int level, bool aiLog) {
    qx::CloseLogFiles();
    std::error_code ignored;
    std::filesystem::remove_all(LogFolder(), ignored);
    std::filesystem::create_directories(LogFolder(), ignored);
    qx::SetLogPaths((LogFolder() / "error.log").string(), (LogFolder() / "engine.log").string(),
                    aiLog ? (LogFolder() / "ai.log").string() : "");
    qx::_loglevel = level;
}

inline void EndLog() {
    qx::_loglevel = 0;
    qx::CloseLogFiles();
    std::error_code ignored;
    std::filesystem::remove_all(LogFolder(), ignored);
}

inline double LogSize() {
    std::error_code missing;
    const auto size = std::filesystem::file_size(LogFolder() / "engine.log", missing);
    return missing ? 0.0 : static_cast<double>(size);
}

} // namespace bench_log
