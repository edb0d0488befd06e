#include "Logging.h"

#include "MessageBox.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace qx {
int _loglevel = 1;
bool _test_mode = false;
bool _pause_auto_scrollX = false;
int _scrolling_type = 0;
} // namespace qx

namespace {

struct LogState {
    std::string paths[3]; // error, engine, A/I
    std::map<std::string, std::FILE*> open;
    qx::LogClock clock;
    std::string module = "morvane";
    std::string program = "morvane";
};

LogState& State() {
    static LogState state;
    return state;
}

const char* AfterLastSeparator(const char* path) {
    const char* cut = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            cut = p + 1;
    }
    return cut;
}

std::tm LocalNow() {
    if (State().clock)
        return State().clock();
    std::time_t now = std::time(nullptr);
    std::tm result{};
    localtime_r(&now, &result);
    return result;
}

[[noreturn]] void DieOnFile(const char* what, const char* function, const std::string& path) {
    if (function)
        std::fprintf(stderr, "in %s() (called from %s()): %s file %s error\n", "logit", function,
                     path.c_str(), what);
    else
        std::fprintf(stderr, "in %s(): %s file %s error\n", "logit", path.c_str(), what);
    std::fflush(stderr);
    std::exit(1);
}

std::FILE* OpenLog(const std::string& path, const char* function) {
    auto& open = State().open;
    auto found = open.find(path);
    if (found != open.end())
        return found->second;
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        DieOnFile("open", function, path);
    open[path] = file;
    return file;
}

void AppendTo(const std::string& path, const char* text, const char* function) {
    if (path.empty())
        return;
    std::FILE* file = OpenLog(path, function);
    if (std::fputs(text, file) < 0 || std::fflush(file) != 0)
        DieOnFile("close", nullptr, path);
}

bool CarriesSource(int kind) {
    return kind == DEBUG || kind == ERROR || kind == TRACE;
}

// Composes the whole line into buffer, cutting it at the buffer's size.
void Compose(std::array<char, qx::LogLineSize>& buffer, int kind, int id, const char* file, int line,
             const char* function, const char* format, va_list args) {
    std::tm t = LocalNow();
    size_t used = static_cast<size_t>(std::snprintf(buffer.data(), buffer.size(),
                                                    "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                                                    t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec));
    auto room = [&] { return used < buffer.size() ? buffer.size() - used : 0; };
    auto advance = [&](int n) {
        used = std::min(buffer.size() - 1, used + static_cast<size_t>(n > 0 ? n : 0));
    };
    if (CarriesSource(kind))
        advance(std::snprintf(buffer.data() + used, room(), " %s: [%s ID %d] (%s, line %d, %s()) ",
                              qx::ModuleName(), qx::LogKindLabel(kind), id,
                              AfterLastSeparator(file ? file : ""), line, function ? function : ""));
    else
        advance(std::snprintf(buffer.data() + used, room(), " %s: [%s ID %d] ", qx::ModuleName(),
                              qx::LogKindLabel(kind), id));
    advance(std::vsnprintf(buffer.data() + used, room(), format, args));
    if (used + 1 >= buffer.size())
        used = buffer.size() - 2; // keep room for the line end
    buffer[used] = '\n';
    buffer[used + 1] = '\0';
}

constexpr std::array<TraceTier, 6> Tiers = {{
    {2011, 2012, TraceThreshold(0)}, // unused slot 0 behaves as tier 1
    {2011, 2012, TraceThreshold(1)},
    {2021, 2022, TraceThreshold(2)},
    {2031, 2032, TraceThreshold(3)},
    {2041, 2042, TraceThreshold(4)},
    {2051, 2052, TraceThreshold(5)},
}};

} // namespace

namespace qx {

const std::string& AILogPath() {
    return State().paths[2];
}

void CloseLogFiles() {
    for (auto& [path, file] : State().open)
        std::fclose(file);
    State().open.clear();
}

const std::string& EngineLogPath() {
    return State().paths[1];
}

const std::string& ErrorLogPath() {
    return State().paths[0];
}

const char* LogKindLabel(int kind) {
    static const char* const labels[] = {"DEBUG", "INFO", "NOTICE", "WARNING", "ERROR", "TRACE"};
    return kind >= 0 && kind <= 5 ? labels[kind] : "";
}

const char* ModuleName() {
    return State().module.c_str();
}

void SetLogClock(LogClock clock) {
    State().clock = std::move(clock);
}

void SetLogPaths(const std::string& errorLog, const std::string& engineLog, const std::string& aiLog) {
    CloseLogFiles();
    State().paths[0] = errorLog;
    State().paths[1] = engineLog;
    State().paths[2] = aiLog;
}

void SetModuleNameFrom(const char* programPath) {
    State().module = AfterLastSeparator(programPath ? programPath : "");
    std::string program = State().module;
    size_t dot = program.rfind('.');
    if (dot != std::string::npos && dot > 0)
        program.erase(dot);
    State().program = program;
}

} // namespace qx

void logit(int destination, bool showBox, int kind, int id, const char* file, int line, const char* function,
           const char* format, ...) {
    va_list args;
    va_start(args, format);
    logit_write(destination, showBox, kind, id, file, line, function, format, args);
    va_end(args);
}

[[noreturn]] void logit_exit(int destination, bool showBox, int kind, int id, const char* file, int line,
                             const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logit_write(destination, showBox, kind, id, file, line, function, format, args);
    va_end(args);
    std::exit(1);
}

void logit_write(int destination, bool showBox, int kind, int id, const char* file, int line,
                 const char* function, const char* format, va_list args) {
    const bool paused = qx::_pause_auto_scrollX;
    if (qx::_scrolling_type != 0)
        qx::_pause_auto_scrollX = true;

    std::array<char, qx::LogLineSize> buffer;
    Compose(buffer, kind, id, file, line, function, format, args);

    switch (destination) {
    case LOG_STDERR:
        std::fputs(buffer.data(), stderr);
        std::fflush(stderr);
        break;
    case LOG_ERROR:
        AppendTo(State().paths[0], buffer.data(), function);
        AppendTo(State().paths[1], buffer.data(), function);
        break;
    case LOG_ENGINE:
        AppendTo(State().paths[1], buffer.data(), function);
        break;
    case LOG_AI:
        AppendTo(State().paths[2], buffer.data(), function);
        break;
    default:
        break;
    }

    if (showBox && !qx::_test_mode)
        qx::ShowBox(buffer.data(), qx::LogKindLabel(kind), MB_OK);
    qx::_pause_auto_scrollX = paused;
}

const char* ProgramName() {
    return State().program.c_str();
}

int SetLogLevel(int level) {
    TRACE_OP(1, "SetLogLevel");
    if (level != qx::_loglevel) {
        const int old = qx::_loglevel;
        qx::_loglevel = level;
        LOG_AT(LOG_ENGINE, true, INFO, 1, "SetLogLevel", "in %s(), old log level %d, new log level %d",
               "SetLogLevel", old, level);
    }
    return qx::_loglevel;
}

void SetModuleName() {
    std::array<char, 4096> path{};
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n > 0)
        path[static_cast<size_t>(n)] = '\0';
    qx::SetModuleNameFrom(path.data());
}

const TraceTier& TraceTierOf(int tier) {
    return Tiers[tier >= 1 && tier <= 5 ? tier : 1];
}

void TraceWrite(const TraceSite& site, bool entering) {
    const TraceTier& tier = TraceTierOf(site.tier);
    if (entering)
        logit(LOG_ENGINE, false, TRACE, tier.enteringId, site.file, site.line, site.name, "entering %s()",
              site.name);
    else
        logit(LOG_ENGINE, false, TRACE, tier.exitingId, site.file, site.line, site.name, "exiting %s()",
              site.name);
}
