#include "FieldRange.h"

#include "Logging.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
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
template <class T> bool ParseWhole(std::string_view text, T& value) {
    text = Trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.' && c != 'e' &&
            c != 'E')
            return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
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
    if (!ParseWhole(text, read) || read < min || read > max)
        return Refusal();
    value = static_cast<int>(read);
    return "";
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
    if (!ParseWhole(text, read) || !std::isfinite(read) || !Holds(read))
        return Refusal();
    value = read;
    return "";
}

CharString RealRange::Refusal() const {
    return (std::string(label) + " must lie between " + RealLimit(min) + " and " + RealLimit(max)).c_str();
}
