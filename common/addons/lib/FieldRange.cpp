#include "FieldRange.h"

#include "Logging.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A plain decimal number and nothing else: no "inf", "nan" or hexadecimal form; a leading "+" is taken.
// Empty when the text is not one.
std::string_view PlainNumber(std::string_view text) {
    text = Trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.' && c != 'e' &&
            c != 'E')
            return {};
    }
    return text;
}

// A number beyond what the type holds reads as its nearest end, for the range to refuse.
bool ParseWhole(std::string_view text, long long& value) {
    text = PlainNumber(text);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ptr != end)
        return false;
    if (ec == std::errc::result_out_of_range)
        value = text.front() == '-' ? LLONG_MIN : LLONG_MAX;
    return ec == std::errc() || ec == std::errc::result_out_of_range;
}

// A real too small for the type reads as the nearest value it holds (0 or a denormal), as the editors
// read what is typed; one too large reads as an infinity, for the range to refuse.
bool ParseWhole(std::string_view text, double& value) {
    text = PlainNumber(text);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ptr != end)
        return false;
    if (ec == std::errc())
        return true;
    if (ec != std::errc::result_out_of_range)
        return false;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    value = strtod_l(std::string(text).c_str(), nullptr, cLocale);
    return true;
}

std::string RealLimit(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

} // namespace

CharString FieldRange::Check(int value) const {
    TRACE_OP(4, "FieldRange::Check");
    return Holds(value) ? CharString("") : Refusal();
}

CharString FieldRange::Read(std::string_view text, int& value) const {
    TRACE_OP(4, "FieldRange::Read");
    long long read = 0;
    if (!ParseWhole(text, read))
        return NotANumber();
    if (read < min || read > max)
        return Refusal();
    value = static_cast<int>(read);
    return "";
}

CharString FieldRange::NotANumber() const {
    return (std::string(label) + " is not a whole number").c_str();
}

CharString FieldRange::Refusal() const {
    return (std::string(label) + " must lie between " + std::to_string(min) + " and " + std::to_string(max))
        .c_str();
}

CharString RealRange::Check(double value) const {
    TRACE_OP(4, "RealRange::Check");
    return Holds(value) ? CharString("") : Refusal();
}

CharString RealRange::Read(std::string_view text, double& value) const {
    TRACE_OP(4, "RealRange::Read");
    double read = 0.0;
    if (!ParseWhole(text, read))
        return NotANumber();
    if (!std::isfinite(read) || !Holds(read))
        return Refusal();
    value = read;
    return "";
}

CharString RealRange::NotANumber() const {
    return (std::string(label) + " is not a number").c_str();
}

CharString RealRange::Refusal() const {
    return (std::string(label) + " must lie between " + RealLimit(min) + " and " + RealLimit(max)).c_str();
}
