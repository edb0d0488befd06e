#pragma once
// The stream buffer every text data file is read through: counts lines, so that a bad file is reported
// with its line. It reads the source a block at a time but hands out one line's characters at a time:
// each line end passes through uflow, which counts it at the moment it is read, as a reader that flags
// an error between two line ends expects.
#include <istream>
#include <streambuf>
#include <string>

namespace qx {
extern bool _data_error; // raised by a reader that found bad content
}

class CountingStreamBuffer : public std::streambuf {
public:
    explicit CountingStreamBuffer(std::streambuf* source);
    // Gives what it read ahead back to a source that can seek.
    ~CountingStreamBuffer() override;
    CountingStreamBuffer(const CountingStreamBuffer&) = delete;
    CountingStreamBuffer& operator=(const CountingStreamBuffer&) = delete;

    int Line() const { return line_; }
    int MarkedLine() const { return marked_; }
    // The line to report after a failed read: the marked one when set, else the current one.
    int ReportLine() const { return marked_ != 0 ? marked_ : line_; }
    // A reader that knows the line at fault, behind the one it stands on, names it for the report.
    void MarkLine(int line) { marked_ = line; }

protected:
    int_type underflow() override;
    int_type uflow() override;
    int_type pbackfail(int_type ch) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    static constexpr int BlockSize = 4096;

    // Drops the block: the next read starts afresh from the source.
    void Discard();
    // Reads the next block after the character before it, kept for a put-back; false at the end.
    bool Fill();
    // Hands out the characters from a place up to the next line end or the block's end.
    void ShowRun(char* from);

    std::streambuf* source_;
    int line_ = 1;
    int marked_ = 0;
    // block_[0] holds the previous block's last character when there was one; the characters read
    // lie from block_ + 1 up to end_.
    char block_[BlockSize + 1];
    char* end_ = nullptr;
    bool history_ = false;
};

// The line a reader stands on; 0 when the stream does not count lines.
int StreamLine(std::istream& in);
// The line at fault for the report of a stream that counts lines (CountingStreamBuffer::MarkLine); 0
// and a stream that counts none change nothing.
void MarkStreamLine(std::istream& in, int line);

// Logs "%s file data error, at or before line %d" (ERROR 1000, error log) and returns what a person
// is told: the file, the line and the reason given since the file's buffer was made, in plain words.
// The reason and the refusal of a file it names are forgotten.
std::string DataErrorReport(const char* path, int line);
// DataErrorReport, shown in the box of a refused file (ShowFileError).
void ReportDataError(const char* path, int line);
// The reason a reader refused a file's content, for the report of its data error; a new counting
// buffer forgets it, so that a reason never outlives the reading it belongs to. It is in the files' code
// page, as the file's text it may quote.
void SetDataErrorReason(const char* reason);
// The text of the report's box: the file, the line and the reason when one was given; when a file it names
// was refused inside a NestedRead, the file and that refusal in place of the line.
std::string DataErrorText(const char* path, int line);
