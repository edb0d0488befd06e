#include "CountingStreamBuffer.h"

#include "FileRefusal.h"
#include "FileText.h"
#include "Logging.h"

#include <cstring>

namespace qx {
bool _data_error = false;
}

namespace {
std::string& DataErrorReason() {
    static std::string reason;
    return reason;
}
} // namespace

CountingStreamBuffer::CountingStreamBuffer(std::streambuf* source) : source_(source) {
    DataErrorReason().clear();
    // A file read on its own starts a new refusal; a part of another adds to the one of the file naming it.
    if (!NestedRead::Active())
        ForgetInnerRefusal();
}

CountingStreamBuffer::~CountingStreamBuffer() {
    if (end_ != nullptr && gptr() < end_)
        source_->pubseekoff(gptr() - end_, std::ios_base::cur, std::ios_base::in);
}

void CountingStreamBuffer::Discard() {
    setg(nullptr, nullptr, nullptr);
    end_ = nullptr;
    history_ = false;
}

bool CountingStreamBuffer::Fill() {
    if (end_ != nullptr && end_ > block_ + 1) {
        block_[0] = end_[-1];
        history_ = true;
    }
    const std::streamsize read = source_->sgetn(block_ + 1, BlockSize);
    if (read <= 0)
        return false;
    end_ = block_ + 1 + read;
    ShowRun(block_ + 1);
    return true;
}

// Gives the character before the read position back; the line count follows only a newline that
// really went back. A character that is not the one read there is refused.
CountingStreamBuffer::int_type CountingStreamBuffer::pbackfail(int_type ch) {
    char* at = gptr();
    if (at == nullptr || at == (history_ ? block_ : block_ + 1))
        return traits_type::eof();
    const char before = at[-1];
    if (!traits_type::eq_int_type(ch, traits_type::eof()) && traits_type::to_char_type(ch) != before)
        return traits_type::eof();
    if (before == '\n') {
        --line_;
        setg(at - 1, at - 1, at - 1); // the newline is read again through uflow
    } else {
        setg(at - 1, at - 1, egptr());
    }
    return traits_type::to_int_type(before);
}

CountingStreamBuffer::pos_type CountingStreamBuffer::seekoff(off_type offset,
                                                             std::ios_base::seekdir direction,
                                                             std::ios_base::openmode which) {
    if (offset != 0 || direction != std::ios_base::beg)
        return pos_type(off_type(-1));
    line_ = 1;
    marked_ = 0;
    Discard();
    return source_->pubseekoff(offset, direction, which);
}

CountingStreamBuffer::pos_type CountingStreamBuffer::seekpos(pos_type position,
                                                             std::ios_base::openmode which) {
    if (position != pos_type(0))
        return pos_type(off_type(-1));
    line_ = 1;
    marked_ = 0;
    Discard();
    return source_->pubseekpos(position, which);
}

void CountingStreamBuffer::ShowRun(char* from) {
    auto* newline = static_cast<char*>(std::memchr(from, '\n', static_cast<size_t>(end_ - from)));
    setg(from, from, newline != nullptr ? newline : end_);
}

CountingStreamBuffer::int_type CountingStreamBuffer::uflow() {
    const int_type ch = underflow();
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return ch;
    if (gptr() < egptr()) {
        gbump(1);
        return ch;
    }
    if (qx::_data_error && marked_ == 0)
        marked_ = line_;
    ++line_;
    ShowRun(egptr() + 1);
    return ch;
}

// The get area ends before each newline, which is looked at here and read only through uflow.
CountingStreamBuffer::int_type CountingStreamBuffer::underflow() {
    for (;;) {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (egptr() < end_)
            return traits_type::to_int_type('\n');
        if (!Fill())
            return traits_type::eof();
    }
}

std::string DataErrorReport(const char* path, int line) {
    TRACE_OP(1, "DataErrorReport");
    logit(LOG_ERROR, false, ERROR, ID_DATA, __FILE__, __LINE__, "ReportDataError",
          "%s file data error, at or before line %d", filetext::ShownName(path ? path : "").c_str(), line);
    std::string text = DataErrorText(path, line);
    DataErrorReason().clear();
    ForgetInnerRefusal();
    return text;
}

std::string DataErrorText(const char* path, int line) {
    TRACE_OP(2, "DataErrorText");
    // The name is the system's, in UTF-8; the reason may quote the file's own text, in the files' code
    // page: each becomes UTF-8 from its own letters before they are joined.
    std::string text = filetext::ShownName(path ? path : "") + " could not be read.\n";
    // A file it names was refused first: that is why, and its refusal says it.
    if (!InnerRefusal().empty())
        return text + InnerRefusal();
    if (DataErrorReason().empty())
        return text + "The data at or before line " + std::to_string(line) +
               " is not what the file should hold.";
    return text + "At or before line " + std::to_string(line) + ": " + filetext::ToUtf8(DataErrorReason()) +
           ".";
}

void MarkStreamLine(std::istream& in, int line) {
    auto* counting = dynamic_cast<CountingStreamBuffer*>(in.rdbuf());
    if (counting && line > 0)
        counting->MarkLine(line);
}

void ReportDataError(const char* path, int line) {
    TRACE_OP(1, "ReportDataError");
    ShowFileError(DataErrorReport(path, line));
}

void SetDataErrorReason(const char* reason) {
    DataErrorReason() = reason ? reason : "";
}

int StreamLine(std::istream& in) {
    const auto* counting = dynamic_cast<const CountingStreamBuffer*>(in.rdbuf());
    return counting ? counting->Line() : 0;
}
