#pragma once
// One logging call for every program: a composed line goes to standard error or a log file,
// optionally shown in a message box, plus the tiered entering/exiting trace of operations.
#include <cstdarg>
#include <ctime>
#include <functional>
#include <string>

enum LogKind { DEBUG = 0, INFO = 1, NOTICE = 2, WARNING = 3, ERROR = 4, TRACE = 5 };
enum LogDestination { LOG_STDERR = 0, LOG_ERROR = 1, LOG_ENGINE = 2, LOG_AI = 3 };

namespace qx {
extern int _loglevel;            // 0..9, starts at 1
extern bool _test_mode;          // no message boxes while set
extern bool _pause_auto_scrollX; // pauses the map's edge auto-scroll
extern int _scrolling_type;      // the scrolling-type option's value (0 = scroll bars)

// Log paths; an empty path writes nothing (tests, programs that log nowhere).
void SetLogPaths(const std::string& errorLog, const std::string& engineLog, const std::string& aiLog);
const std::string& ErrorLogPath();
const std::string& EngineLogPath();
const std::string& AILogPath();
// Trace and DEBUG lines wait in a buffer per file; every other line is on disk when logit returns,
// after what waited before it. The buffers are written out when full, here, when the files close, at
// exit and on a fatal signal.
void FlushLogFiles();
void CloseLogFiles();

// The time stamp of log lines; tests inject a fixed one.
using LogClock = std::function<std::tm()>;
void SetLogClock(LogClock clock);

// The largest line logit composes; longer lines are cut.
constexpr int LogLineSize = 16384;

const char* LogKindLabel(int kind);
const char* ModuleName();
void SetModuleNameFrom(const char* programPath);
} // namespace qx

void logit(int destination, bool showBox, int kind, int id, const char* file, int line, const char* function,
           const char* format, ...) __attribute__((format(printf, 8, 9)));
void logit_write(int destination, bool showBox, int kind, int id, const char* file, int line,
                 const char* function, const char* format, va_list args)
    __attribute__((format(printf, 8, 0)));
[[noreturn]] void logit_exit(int destination, bool showBox, int kind, int id, const char* file, int line,
                             const char* function, const char* format, ...)
    __attribute__((format(printf, 8, 9)));

int SetLogLevel(int level);
void SetModuleName();
// The running program's file name without folder and extension.
const char* ProgramName();

// Trace tiers: entering id, exiting id and the level from which they are written.
struct TraceTier {
    int enteringId;
    int exitingId;
    int threshold;
};
const TraceTier& TraceTierOf(int tier);

// The level from which a tier's traces are written; a tier outside 2..5 behaves as tier 1.
constexpr int TraceThreshold(int tier) {
    return tier == 2 ? 5 : tier == 3 ? 6 : tier == 4 ? 7 : tier == 5 ? 9 : 1;
}

// The part of a source path after its last separator, worked out at compile time for trace sites.
constexpr const char* SourceFileName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    return name;
}

// One traced place: the tier, the qualified name and the source position of its lines.
struct TraceSite {
    int tier;
    const char* name;
    const char* file;
    int line;
};
// Writes the site's "entering %s()" or "exiting %s()" line, whatever the level.
void TraceWrite(const TraceSite& site, bool entering);

// The one scoped guard of the trace convention: "entering %s()" on construction and "exiting %s()"
// on every path out, each judged by the log level at that moment. The site is a template argument,
// so a silent guard is one predictable comparison of the level against a constant: no call, no
// store.
template <const TraceSite& Site> class TraceScope {
public:
    TraceScope() {
        if (qx::_loglevel >= TraceThreshold(Site.tier)) [[unlikely]]
            TraceWrite(Site, true);
    }
    ~TraceScope() {
        if (qx::_loglevel >= TraceThreshold(Site.tier)) [[unlikely]]
            TraceWrite(Site, false);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;
};

#define QX_TRACE_CAT2(a, b) a##b
#define QX_TRACE_CAT(a, b) QX_TRACE_CAT2(a, b)
// One line per operation: TRACE_OP(1, "Move::CanMove"). QX_TRACE_OFF compiles every trace out (the
// benchmarks measure the guard's cost against it).
#ifdef QX_TRACE_OFF
#define TRACE_OP(tier, name) static_assert((tier) >= 1 && (tier) <= 5, name)
#else
#define TRACE_OP(tier, name)                                                                                 \
    static constexpr TraceSite QX_TRACE_CAT(traceSite_, __LINE__){(tier), (name), SourceFileName(__FILE__),  \
                                                                  __LINE__};                                 \
    const TraceScope<QX_TRACE_CAT(traceSite_, __LINE__)> QX_TRACE_CAT(traceScope_, __LINE__)
#endif

// Shorthands for the usual lines; the format must be a literal.
#define LOG_AT(dest, box, kind, id, function, ...)                                                           \
    logit((dest), (box), (kind), (id), __FILE__, __LINE__, (function), __VA_ARGS__)

// Error ids.
enum LogErrorId {
    ID_CALLBACK = 0,
    ID_TEXT = 4,
    ID_NOT_FOUND = 100,
    ID_OPEN = 102,
    ID_CLOSE = 103,
    ID_WRITE = 108,
    ID_ALLOC = 200,
    ID_MAIL = 900,
    ID_DATA = 1000,
};
