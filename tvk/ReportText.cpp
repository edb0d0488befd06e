/*
 * Copies a text piece by piece, keeping one alternative of each section.
 */
#include "ReportText.h"

#include "Logging.h"

#include <string>

void FilterReportText(CharString& out, const char* text, bool first) {
    TRACE_OP(2, "FilterReportText");
    const std::string in = text ? text : "";
    std::string result;
    size_t at = 0;
    while (at < in.size()) {
        const size_t open = in.find('<', at);
        // A failed search passes npos on, as npos + 1 would wrap to 0 and search from the start.
        // "A<b|c>d" gives "Abd" for first, else "Acd".
        const size_t bar = open == std::string::npos ? open : in.find('|', open + 1);
        const size_t close = bar == std::string::npos ? bar : in.find('>', bar + 1);
        if (close == std::string::npos)
            break;
        result.append(in, at, open - at);
        if (first)
            result.append(in, open + 1, bar - open - 1);
        else
            result.append(in, bar + 1, close - bar - 1);
        at = close + 1;
    }
    if (at < in.size())
        result.append(in, at, std::string::npos);
    out = result.c_str();
}
