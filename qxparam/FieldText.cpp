#include "FieldText.h"

#include "Logging.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// The longest text a value is shown with in its edit box.
constexpr std::size_t MaxTextLength = 255;

// Every white-space character, as the check of a typed number trims them: what the check reads is
// what the form stores.
std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// Where the number starting at start ends: an optional sign and digits, for a real also an optional
// point with digits and an optional exponent; start itself when no digit is there.
std::size_t NumberEnd(std::string_view text, std::size_t start, bool real) {
    std::size_t at = start;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t wholeEnd = SkipDigits(text, at);
    std::size_t end = wholeEnd;
    bool digits = wholeEnd > at;
    if (real && end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = SkipDigits(text, end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits)
        return start;
    if (real && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = SkipDigits(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    return end;
}

// The reals are read in the C locale, whatever the desktop's decimal separator.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

int IntFromText(std::string_view text) {
    TRACE_OP(4, "IntFromText");
    std::size_t at = SkipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool IsNumberText(std::string_view text, bool real) {
    TRACE_OP(4, "IsNumberText");
    const std::size_t start = SkipBlanks(text, 0);
    const std::size_t end = NumberEnd(text, start, real);
    return end > start && SkipBlanks(text, end) == text.size();
}

double RealFromText(std::string_view text) {
    TRACE_OP(4, "RealFromText");
    const std::size_t start = SkipBlanks(text, 0);
    const std::size_t end = NumberEnd(text, start, true);
    if (end == start)
        return 0.0;
    // Only a plain decimal number reaches the conversion: no "inf", "nan" or hexadecimal form.
    const std::string number(text.substr(start, end - start));
    const double value = strtod_l(number.c_str(), nullptr, CLocale());
    return std::isinf(value) ? std::copysign(DBL_MAX, value) : value;
}

std::string RealText(double value) {
    TRACE_OP(4, "RealText");
    char text[400];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    std::string fixed(text, result.ec == std::errc() ? result.ptr : text);
    if (!fixed.empty() && fixed.size() <= MaxTextLength && RealFromText(fixed) == value)
        return fixed;
    result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
