#include "CountingStreamBuffer.h"

#include "Logging.h"

namespace qx {
bool _data_error = false;
}

CountingStreamBuffer::CountingStreamBuffer(std::streambuf* source) : source_(source) {}

// Gives the character back to the source; the line count follows only a newline that really went back.
CountingStreamBuffer::int_type CountingStreamBuffer::pbackfail(int_type ch) {
    const int_type back = traits_type::eq_int_type(ch, traits_type::eof())
                              ? source_->sungetc()
                              : source_->sputbackc(traits_type::to_char_type(ch));
    if (traits_type::eq_int_type(back, traits_type::to_int_type('\n')))
        --line_;
    return back;
}

CountingStreamBuffer::pos_type CountingStreamBuffer::seekoff(off_type offset,
                                                             std::ios_base::seekdir direction,
                                                             std::ios_base::openmode which) {
    if (offset != 0 || direction != std::ios_base::beg)
        return pos_type(off_type(-1));
    line_ = 1;
    marked_ = 0;
    return source_->pubseekoff(offset, direction, which);
}

CountingStreamBuffer::pos_type CountingStreamBuffer::seekpos(pos_type position,
                                                             std::ios_base::openmode which) {
    if (position != pos_type(0))
        return pos_type(off_type(-1));
    line_ = 1;
    marked_ = 0;
    return source_->pubseekpos(position, which);
}

CountingStreamBuffer::int_type CountingStreamBuffer::uflow() {
    const int_type ch = source_->sbumpc();
    if (traits_type::eq_int_type(ch, traits_type::to_int_type('\n'))) {
        if (qx::_data_error && marked_ == 0)
            marked_ = line_;
        ++line_;
    }
    return ch;
}

CountingStreamBuffer::int_type CountingStreamBuffer::underflow() {
    return source_->sgetc();
}

void ReportDataError(const char* path, int line) {
    TRACE_OP(1, "ReportDataError");
    logit(LOG_ERROR, true, ERROR, ID_DATA, __FILE__, __LINE__, "ReportDataError",
          "%s file data error, at or before line %d", path ? path : "", line);
}

int StreamLine(std::istream& in) {
    const auto* counting = dynamic_cast<const CountingStreamBuffer*>(in.rdbuf());
    return counting ? counting->Line() : 0;
}
