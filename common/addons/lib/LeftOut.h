#pragma once
// What a reader leaves out of a file it otherwise reads (a record that no longer fits, a unit used twice,
// a label line it cannot take): the log keeps the technical line, and the program that opened the file
// tells the person in plain words before a save writes the file without it. A reader notes each thing
// with NoteLeftOut; the innermost LeftOutList alive on this thread gathers the notes, so that a trial
// reading can keep its own apart. Without a list the notes go nowhere.
#include <iosfwd>
#include <string>
#include <vector>

namespace qx {

class LeftOutList {
public:
    LeftOutList();
    ~LeftOutList();
    LeftOutList(const LeftOutList&) = delete;
    LeftOutList& operator=(const LeftOutList&) = delete;

    const std::vector<std::string>& Items() const { return items_; }
    bool IsEmpty() const { return items_.empty(); }
    // The box's text: the file's name, then the first notes one per line, how many more there are, and
    // that a save writes the file without them.
    std::string Text(const char* fileName) const;

    // The most notes the text lists; the logs hold them all.
    static constexpr int Shown = 20;

private:
    friend void NoteLeftOut(const std::string& what);

    LeftOutList* outer_;
    std::vector<std::string> items_;
};

// Reads past the end of the line, as a reader does where the line holds no more fields. Text found there
// would be lost by a save: it is logged as a warning and noted, named as standing after the given
// field.
void LeaveOutRestOfLine(std::istream& in, const char* after);

// One thing left out, in plain words, for the innermost list alive.
void NoteLeftOut(const std::string& what);

} // namespace qx
