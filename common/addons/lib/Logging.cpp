#include "Logging.h"

#include "FileText.h"
#include "MessageBox.h"
#include "Terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <unistd.h>

namespace qx {
int _loglevel = 1;
bool _test_mode = false;
bool _pause_auto_scrollX = false;
int _scrolling_type = 0;
} // namespace qx

namespace {

// One open log file and the trace and DEBUG lines that wait for it. Plain storage, so that the fatal
// signal handler can write what waits.
struct LogFile {
    static constexpr size_t BufferSize = 64 * 1024;
    std::string path;
    int fd = -1;
    size_t used = 0;
    char pending[BufferSize];
};

struct TimeText {
    std::time_t second = -1;
    char text[64] = {};
};

struct LogState {
    std::string paths[3]; // error, engine, A/I
    LogFile files[3];     // open files, by path; at most one per log
    qx::LogClock clock;
    TimeText time;
    std::string head; // the time, the module and the kind's opening bracket, shared by every line
    std::string module = "morvane";
    std::string program = "morvane";
};

LogState& State() {
    static LogState state;
    return state;
}

const char* AfterLastSeparator(const char* path) {
    return SourceFileName(path);
}

void FormatTime(const std::tm& t, TimeText& time) {
    std::snprintf(time.text, sizeof time.text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

void ComposeHead(LogState& state) {
    state.head.assign(state.time.text);
    state.head.append(" ").append(state.module).append(": [");
}

// The start every line shares up to its kind, composed once per second: the engine writes its trace
// lines by the thousand.
const std::string& LineHead() {
    LogState& state = State();
    if (state.clock) {
        FormatTime(state.clock(), state.time);
        state.time.second = -1;
        ComposeHead(state);
        return state.head;
    }
    const std::time_t now = std::time(nullptr);
    if (now != state.time.second) {
        std::tm local{};
        localtime_r(&now, &local);
        FormatTime(local, state.time);
        state.time.second = now;
        ComposeHead(state);
    }
    return state.head;
}

[[noreturn]] void DieOnFile(const char* what, const char* function, const std::string& path) {
    std::string line = "in logit()";
    if (function)
        line.append(" (called from ").append(function).append("())");
    // The terminal shows the path as filetext::ShownName does, name by name with its acting letters by
    // number; ShownName itself would trace, and the trace could fail as this write did.
    line.append(": ").append(path).append(" file ").append(what).append(" error\n");
    qx::PrintToTerminal(stderr, line);
    std::exit(1);
}

bool WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool WritePending(LogFile& file) {
    const bool written = file.used == 0 || WriteAll(file.fd, file.pending, file.used);
    file.used = 0;
    return written;
}

// Exit and signal handlers write what waits and ignore failures: nothing is left to report them to.
void FlushQuietly() {
    for (LogFile& file : State().files) {
        if (file.fd >= 0)
            WritePending(file);
    }
}

constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousActions[std::size(FatalSignals)];

void OnFatalSignal(int signal) {
    FlushQuietly();
    for (size_t i = 0; i < std::size(FatalSignals); ++i) {
        if (FatalSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    }
    raise(signal);
}

void InstallFlushHandlers() {
    static const bool installed = [] {
        std::atexit(FlushQuietly);
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(FatalSignals); ++i)
            sigaction(FatalSignals[i], &action, &previousActions[i]);
        return true;
    }();
    (void)installed;
}

LogFile& OpenLog(const std::string& path, const char* function) {
    LogFile* free = nullptr;
    for (LogFile& file : State().files) {
        if (file.fd >= 0 && file.path == path)
            return file;
        if (file.fd < 0 && !free)
            free = &file;
    }
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || !free)
        DieOnFile("open", function, path);
    InstallFlushHandlers();
    free->path = path;
    free->fd = fd;
    free->used = 0;
    return *free;
}

// A waiting line joins the buffer; any other line goes to disk at once, after what waits, in the
// same write when it fits behind it.
void AppendTo(const std::string& path, const char* text, size_t length, bool wait, const char* function) {
    if (path.empty())
        return;
    LogFile& file = OpenLog(path, function);
    if (length <= LogFile::BufferSize) {
        if (file.used + length > LogFile::BufferSize && !WritePending(file))
            DieOnFile("close", nullptr, path);
        std::memcpy(file.pending + file.used, text, length);
        file.used += length;
        if (!wait && !WritePending(file))
            DieOnFile("close", nullptr, path);
        return;
    }
    if (!WritePending(file) || !WriteAll(file.fd, text, length))
        DieOnFile("close", nullptr, path);
}

bool CarriesSource(int kind) {
    return kind == DEBUG || kind == ERROR || kind == TRACE;
}

// Builds one line in a buffer of LogLineSize, cutting it so that the line end always fits.
class LineComposer {
public:
    explicit LineComposer(std::array<char, qx::LogLineSize>& buffer)
        : begin_(buffer.data()), at_(buffer.data()), end_(buffer.data() + buffer.size() - 2) {}

    void Put(const char* text) { Put(text, std::strlen(text)); }
    void Put(const char* text, size_t length) {
        length = std::min(length, static_cast<size_t>(end_ - at_));
        std::memcpy(at_, text, length);
        at_ += length;
    }
    void Put(int value) {
        char digits[12];
        char* p = digits + sizeof digits;
        unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0)
            *--p = '-';
        while (p < digits + sizeof digits && at_ < end_)
            *at_++ = *p++;
    }
    void PutFormatted(const char* format, va_list args) {
        const int n = std::vsnprintf(at_, static_cast<size_t>(end_ - at_) + 1, format, args);
        cut_ = n > end_ - at_;
        at_ = n > 0 ? std::min(end_, at_ + n) : at_;
    }
    size_t Length() const { return static_cast<size_t>(at_ - begin_); }
    // A file's text comes in the files' code page: the text from the offset on becomes UTF-8, as the rest
    // of the line is, cut on a whole letter where it no longer fits.
    void MakeUtf8(size_t from) {
        const std::string_view text(begin_ + from, Length() - from);
        if (filetext::WholeUtf8(text))
            return;
        // A UTF-8 message cut where the line was full ends in part of a letter: without that part it is
        // whole, and stays as it is.
        const size_t whole = cut_ ? WithoutCutLetter(text) : text.size();
        if (whole < text.size() && filetext::WholeUtf8(text.substr(0, whole))) {
            at_ = begin_ + from + whole;
            return;
        }
        const std::string utf8 = filetext::ShownUtf8(text);
        at_ = begin_ + from;
        Put(utf8.data(), filetext::LetterCut(utf8, static_cast<size_t>(end_ - at_)));
    }
    // Ends the line; its length with the line end.
    size_t Finish() {
        *at_++ = '\n';
        *at_ = '\0';
        return static_cast<size_t>(at_ - begin_);
    }

private:
    // The length of the text without the start of a UTF-8 letter that its end cuts short.
    static size_t WithoutCutLetter(std::string_view text) {
        size_t lead = text.size();
        while (lead > 0 && text.size() - lead < 3 &&
               (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead == 0)
            return text.size();
        const auto byte = static_cast<unsigned char>(text[lead - 1]);
        const size_t length = (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
        return text.size() - (lead - 1) < length ? lead - 1 : text.size();
    }

    char* begin_;
    char* at_;
    char* end_;
    bool cut_ = false;
};

void ComposePrefix(LineComposer& line, int kind, int id, const char* file, int number, const char* function) {
    const std::string& head = LineHead();
    line.Put(head.data(), head.size());
    line.Put(qx::LogKindLabel(kind));
    line.Put(" ID ");
    line.Put(id);
    line.Put("] ");
    if (CarriesSource(kind)) {
        line.Put("(");
        line.Put(AfterLastSeparator(file ? file : ""));
        line.Put(", line ");
        line.Put(number);
        line.Put(", ");
        line.Put(function ? function : "");
        line.Put("()) ");
    }
}

void Deliver(int destination, const char* text, size_t length, bool wait, const char* function) {
    switch (destination) {
    case LOG_STDERR:
        qx::PrintToTerminal(stderr, std::string_view(text, length));
        break;
    case LOG_ERROR:
        AppendTo(State().paths[0], text, length, wait, function);
        AppendTo(State().paths[1], text, length, wait, function);
        break;
    case LOG_ENGINE:
        AppendTo(State().paths[1], text, length, wait, function);
        break;
    case LOG_AI:
        AppendTo(State().paths[2], text, length, wait, function);
        break;
    default:
        break;
    }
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
    FlushLogFiles();
    for (LogFile& file : State().files) {
        if (file.fd >= 0)
            ::close(file.fd);
        file.fd = -1;
        file.path.clear();
    }
}

const std::string& EngineLogPath() {
    return State().paths[1];
}

const std::string& ErrorLogPath() {
    return State().paths[0];
}

void FlushLogFiles() {
    for (LogFile& file : State().files) {
        if (file.fd >= 0 && !WritePending(file))
            DieOnFile("close", nullptr, file.path);
    }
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
    State().time.second = -1; // the next line composes the shared start anew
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
    qx::FlushLogFiles();
    std::exit(1);
}

void logit_write(int destination, bool showBox, int kind, int id, const char* file, int line,
                 const char* function, const char* format, va_list args) {
    const bool paused = qx::_pause_auto_scrollX;
    if (qx::_scrolling_type != 0)
        qx::_pause_auto_scrollX = true;

    std::array<char, qx::LogLineSize> buffer;
    LineComposer composer(buffer);
    ComposePrefix(composer, kind, id, file, line, function);
    const size_t prefix = composer.Length();
    composer.PutFormatted(format, args);
    composer.MakeUtf8(prefix);
    const size_t length = composer.Finish();
    Deliver(destination, buffer.data(), length, (kind == TRACE || kind == DEBUG) && !showBox, function);

    // A person reads what went wrong; the time, the ids and the source stay in the log.
    if (showBox && !qx::_test_mode) {
        buffer[length - 1] = '\0';
        qx::ShowBox(buffer.data() + prefix, qx::LogKindLabel(kind), MB_OK);
    }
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

// Composed without printf: at level 7 and above the engine writes millions of these.
void TraceWrite(const TraceSite& site, bool entering) {
    const TraceTier& tier = TraceTierOf(site.tier);
    std::array<char, qx::LogLineSize> buffer;
    LineComposer composer(buffer);
    ComposePrefix(composer, TRACE, entering ? tier.enteringId : tier.exitingId, site.file, site.line,
                  site.name);
    composer.Put(entering ? "entering " : "exiting ");
    composer.Put(site.name);
    composer.Put("()");
    const size_t length = composer.Finish();
    Deliver(LOG_ENGINE, buffer.data(), length, true, site.name);
}
