/*
 * Turns a file path and an optional named destination into a viewer command and starts it
 * detached. Open makes the path absolute, has CommandFor choose and fill the command, and hands
 * the result to the launcher; either failure ends in an error box and false. CommandFor works on
 * templates: the configured or built-in words keep their marks until FillWords puts the values in.
 * The launcher and finder are passed in, so choosing and starting a viewer can be exercised
 * without real programs.
 */
#include "DocumentOpener.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Profile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

constexpr const char* DestinationMark = "%DEST%";
constexpr const char* FileMark = "%FILE%";

void ReplaceAll(std::string& text, const std::string& mark, const std::string& value) {
    // The search resumes behind the inserted value, so a value that itself contains the mark
    // cannot make the loop run forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments)
        list.append(QString::fromStdString(argument));
    return QProcess::startDetached(QString::fromStdString(program), list);
}

std::string FindOnPath(const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

// Fills a viewer's words. Without a destination, a word that holds %DEST% is left out, and so is an
// option word right before a word that is only %DEST% ("--named-dest %DEST%").
std::vector<std::string> FillWords(const std::vector<std::string>& words, const std::string& path,
                                   const std::string& destination) {
    std::vector<std::string> filled;
    // The word is taken by copy because the marks are replaced in place, while the template stays
    // unchanged.
    for (std::string word : words) {
        if (destination.empty() && word.find(DestinationMark) != std::string::npos) {
            // With no destination, "evince --named-dest %DEST% %FILE%" becomes just evince and the
            // path. A word such as "--page=%DEST%" drops only itself, since the word before it is
            // unrelated.
            if (word == DestinationMark && !filled.empty() && filled.back().starts_with('-'))
                filled.pop_back();
            continue;
        }
        ReplaceAll(word, DestinationMark, destination);
        ReplaceAll(word, FileMark, path);
        filled.push_back(word);
    }
    return filled;
}

} // namespace

namespace qx {

DocumentOpener::DocumentOpener() : DocumentOpener(StartDetached, FindOnPath) {
    TRACE_OP(1, "DocumentOpener::DocumentOpener");
}

DocumentOpener::DocumentOpener(ProcessLauncher launcher, ProgramFinder finder)
    : launcher_(std::move(launcher)), finder_(std::move(finder)) {
    TRACE_OP(1, "DocumentOpener::DocumentOpener");
}

std::optional<LaunchCommand> DocumentOpener::CommandFor(const std::string& path,
                                                        const std::string& destination) const {
    TRACE_OP(1, "DocumentOpener::CommandFor");
    const std::string setting = Profile().GetString("Install", "PdfViewer", "");
    std::vector<std::string> words = SplitCommandLine(setting);
    // The built-in choices apply only when the setting holds no words; a configured viewer is
    // never swapped for them, even if it cannot be found.
    if (words.empty()) {
        if (!finder_("evince").empty())
            words = {"evince", "--named-dest", DestinationMark, FileMark};
        else if (!finder_("xdg-open").empty())
            words = {"xdg-open", FileMark};
        else
            return std::nullopt;
    } else if (setting.find(FileMark) == std::string::npos) {
        // A setting that names only a program still gets the file, as its last argument.
        words.emplace_back(FileMark);
    }
    // Filling comes after splitting, so a path with blanks or quotes stays one argument.
    words = FillWords(words, path, destination);
    // Filling can remove every word: the single word "%DEST%%FILE%" without a destination leaves
    // nothing to run.
    if (words.empty())
        return std::nullopt;
    // If the finder has no match, the bare name is kept, so the failure shows up in Open as a
    // viewer that did not start, not as a missing one.
    const std::string program = finder_(words.front());
    LaunchCommand command{program.empty() ? words.front() : program, {}};
    command.arguments.assign(words.begin() + 1, words.end());
    return command;
}

bool DocumentOpener::Open(const std::string& path, const std::string& destination) const {
    TRACE_OP(1, "DocumentOpener::Open");
    const std::string resolved = path.starts_with('/') ? path : ResolvePath(path);
    const std::optional<LaunchCommand> command = CommandFor(resolved, destination);
    if (!command) {
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_ENGINE, false, DEBUG, 0, "DocumentOpener::Open", "in %s(), no viewer for %s",
                   "DocumentOpener::Open", resolved.c_str());
        // Silence would leave the player pressing Help again and again.
        const std::string text = "No PDF viewer was found to open " + resolved +
                                 ".\n\nInstall one (evince opens the manual at the page asked for), or name "
                                 "one in the setting \"PdfViewer\" of the section \"Install\" of the "
                                 "program's settings: the program and its arguments, with %FILE% for the "
                                 "manual and %DEST% for the page.";
        MessageBoxX(text.c_str(), "PDF Viewer", MB_ICONERROR);
        return false;
    }
    if (!launcher_(command->program, command->arguments)) {
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_ENGINE, false, DEBUG, 0, "DocumentOpener::Open", "in %s(), %s did not start for %s",
                   "DocumentOpener::Open", command->program.c_str(), resolved.c_str());
        const std::string text = "The pdf viewer could not be started: " + command->program;
        MessageBoxX(text.c_str(), "PDF Viewer", MB_ICONERROR);
        return false;
    }
    return true;
}

std::vector<std::string> DocumentOpener::SplitCommandLine(const std::string& line) {
    TRACE_OP(1, "DocumentOpener::SplitCommandLine");
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : line) {
        // Quotes are dropped and may open in the middle of a word: a"b c"d gives the one word ab
        // cd. Setting inWord here lets "" yield an empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            // Runs of blanks add no empty words, because a word is stored only if one was begun.
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank behind it to store it; an unclosed quote also ends here, with its
    // blanks kept.
    if (inWord)
        words.push_back(word);
    return words;
}

} // namespace qx
