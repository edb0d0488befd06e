/*
 * Converts text to its terminal form before writing, and flushes so it appears at once.
 */
#include "Terminal.h"

#include "FileText.h"

#include <string>

namespace qx {

void PrintToTerminal(std::FILE* stream, std::string_view text) {
    const std::string shown = filetext::ShownOnTerminal(text);
    std::fwrite(shown.data(), 1, shown.size(), stream);
    std::fflush(stream);
}

} // namespace qx
