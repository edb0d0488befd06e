// The small readers of outside text, chosen by the first byte (its value modulo 6), the rest their input:
//   0  the game's command line (StartValues::Parse): every value within its range, the name one line
//   1  the editors' command line (EditorCommandLine::Parse): the same for theirs
//   2  the file-text letters (filetext): every byte of a file's text is a letter and comes back the same
//   3  the file names made from a title (filenames): within the room given, cut on a whole letter
//   4  the preview of a file in the game's file dialog (FileSelDialog::ReadInfo, ScenarioLength); the
//      second byte gives the dialog's new flag (bit 0) and its mode (the rest, modulo 6)
//   5  the "pass" file of an unattended run (PhaseMenu::PassStops) at turns and sides of the edges
#include "FileNames.h"
#include "FileSelDialog.h"
#include "FileText.h"
#include "Logging.h"
#include "PhaseMenu.h"
#include "StartValues.h"
#include "xmfc/EditorCommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// A carriage return inside a name is the name's own: only a line feed ends the line.
bool OneLine(const std::string& text) {
    return text.find('\n') == std::string::npos;
}

// Whole UTF-8 letters of up to four bytes; overlong forms are not looked for.
bool WholeLetters(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<uint8_t>(text[at]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<uint8_t>(text[at + i]) & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

void GameLine(const std::string& line) {
    StartValues values;
    const bool valid = values.Parse(line);
    Require(values.startView >= -1 && values.startView <= 4);
    Require(values.logLevel >= -1 && values.logLevel <= 9);
    Require(values.aiLogLevel >= -1 && values.aiLogLevel <= 9);
    Require(values.playSide >= -1 && values.playSide <= 1);
    Require(values.playSideGiven == (values.playSide != -1));
    Require(valid == !values.sideRefused);
    Require(values.scenario.size() <= StartValues::MaxNameLength && OneLine(values.scenario));
}

void EditorLine(const std::string& line) {
    const EditorCommandLine values = EditorCommandLine::Parse(line);
    Require(values.startView >= -1 && values.startView <= 4);
    Require(values.logLevel >= -1 && values.logLevel <= 9);
    Require(values.file.size() <= EditorCommandLine::MaxNameLength && OneLine(values.file));
}

void Letters(const std::string& text) {
    const std::string utf8 = filetext::ToUtf8(text);
    Require(WholeLetters(utf8));
    Require(filetext::FirstUnheld(utf8).empty());
    Require(filetext::FromUtf8(utf8) == text);
    // Any bytes as UTF-8: what the file holds of them reads back as the file holds it.
    const std::string held = filetext::FromUtf8(text);
    Require(filetext::FromUtf8(filetext::ToUtf8(held)) == held);
}

void Names(const std::string& text) {
    const size_t room = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
    const std::string stem = text.empty() ? text : text.substr(1);
    const std::string fitted = filenames::FittedStem(stem, room);
    Require(fitted.size() <= std::max<size_t>(room, 9));
    Require(!WholeLetters(stem) || WholeLetters(fitted));
    const size_t half = stem.size() / 2;
    const std::string backup =
        filenames::BackupStem(stem.substr(0, half), "Side", static_cast<int>(room) * 7);
    Require(backup.size() + 7 <= filenames::MaxBytes);
    Require(WholeLetters(backup));
}

void Preview(const std::string& text) {
    const int flags = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
    const std::string file = text.empty() ? text : text.substr(1);
    std::istringstream in(file);
    const FileSelInfo info = FileSelDialog::ReadInfo(in, (flags & 1) != 0, (flags >> 1) % 6);
    Require(info.description.size() <= FileSelDialog::DescriptionLimit);
    std::istringstream again(file);
    Require(FileSelDialog::ScenarioLength(again) >= 0);
}

void Pass(const std::string& text) {
    for (const int turn : {0, 1, 99, 1000000, -1})
        for (const char side : {'A', 'B', 'x', '\0'})
            PhaseMenu::PassStops(text, turn, side);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qx::_loglevel = 0;
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        GameLine(input);
        break;
    case 1:
        EditorLine(input);
        break;
    case 2:
        Letters(input);
        break;
    case 3:
        Names(input);
        break;
    case 4:
        Preview(input);
        break;
    default:
        Pass(input);
        break;
    }
    return 0;
}
