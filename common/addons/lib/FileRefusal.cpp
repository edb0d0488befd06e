/*
 * Words and logs the refusal of a file that cannot be opened, then sends it to the message box or,
 * during a nested read, to a kept string. The log line is written while the text is built, so it
 * appears whichever way the text goes. A kept refusal outlasts its NestedRead, until it is
 * forgotten or a later one replaces it.
 */
#include "FileRefusal.h"

#include "Auxiliary.h"
#include "FileText.h"
#include "Logging.h"
#include "MessageBox.h"

#include <system_error>

namespace {
// A count rather than a flag: when one NestedRead ends inside another, the outer one still holds.
int nestedReads = 0;

std::string& KeptRefusal() {
    static std::string kept;
    return kept;
}
} // namespace

void ForgetInnerRefusal() {
    KeptRefusal().clear();
}

// The reference is to the live string, so the text must be copied before ForgetInnerRefusal
// empties it.
const std::string& InnerRefusal() {
    return KeptRefusal();
}

std::string MissingFileText(const char* path, const char* function) {
    TRACE_OP(1, "MissingFileText");
    const std::string name = filetext::ShownName(path ? path : "");
    LOG_AT(LOG_ERROR, false, ERROR, ID_NOT_FOUND, function, "%s not found", name.c_str());
    return name + " could not be opened.\nThere is no file of that name.";
}

void ReportMissingFile(const char* path, const char* function) {
    TRACE_OP(1, "ReportMissingFile");
    ShowFileError(MissingFileText(path, function));
}

void ReportUnopenedFile(const char* path, const char* function, int error) {
    TRACE_OP(1, "ReportUnopenedFile");
    ShowFileError(UnopenedFileText(path, function, error));
}

void ShowFileError(const std::string& text) {
    TRACE_OP(1, "ShowFileError");
    // Tested before the unattended run, so that a nested refusal is kept there too.
    if (NestedRead::Active()) {
        KeptRefusal() = text;
        return;
    }
    if (!qx::_test_mode)
        MessageBoxX(text.c_str(), "File Error", MB_OK | MB_ICONERROR);
}

std::string UnopenedFileText(const char* path, const char* function, int error) {
    TRACE_OP(1, "UnopenedFileText");
    const std::string name = filetext::ShownName(path ? path : "");
    LOG_AT(LOG_ERROR, false, ERROR, ID_OPEN, function, "%s file open error", name.c_str());
    std::string text = name + " could not be opened.\nThe file is there, but it cannot be read";
    if (error != 0)
        text += " (" + std::generic_category().message(error) + ")";
    return text + ".";
}

NestedRead::NestedRead() {
    ++nestedReads;
}

NestedRead::~NestedRead() {
    --nestedReads;
}

bool NestedRead::Active() {
    return nestedReads > 0;
}
