#pragma once
// The stream buffer every text data file is read through: passes characters on one at a time and
// counts lines, so that a bad file is reported with its line.
#include <istream>
#include <streambuf>

namespace qx {
extern bool _data_error; // raised by a reader that found bad content
}

class CountingStreamBuffer : public std::streambuf {
public:
    explicit CountingStreamBuffer(std::streambuf* source);

    int Line() const { return line_; }
    int MarkedLine() const { return marked_; }
    // The line to report after a failed read: the marked one when set, else the current one.
    int ReportLine() const { return marked_ != 0 ? marked_ : line_; }

protected:
    int_type underflow() override;
    int_type uflow() override;
    int_type pbackfail(int_type ch) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    std::streambuf* source_;
    int line_ = 1;
    int marked_ = 0;
};

// The line a reader stands on; 0 when the stream does not count lines.
int StreamLine(std::istream& in);

// Logs "%s file data error, at or before line %d" (ERROR 1000, error log, box).
void ReportDataError(const char* path, int line);
