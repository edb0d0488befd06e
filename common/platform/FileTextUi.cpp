#include "FileTextUi.h"

#include "FileText.h"
#include "Logging.h"

namespace qx {

QString FromFileText(std::string_view text) {
    TRACE_OP(4, "qx::FromFileText");
    return QString::fromStdString(filetext::ToUtf8(text));
}

QString NamedLetter(const QString& letter) {
    TRACE_OP(1, "qx::NamedLetter");
    const bool pair = letter.size() == 2 && letter[0].isHighSurrogate() && letter[1].isLowSurrogate();
    const char32_t code = pair               ? QChar::surrogateToUcs4(letter[0], letter[1])
                          : letter.isEmpty() ? char32_t{0}
                                             : char32_t{letter[0].unicode()};
    const QString number = QString("U+%1").arg(static_cast<uint>(code), 4, 16, QChar('0')).toUpper();
    // A control, a format mark or a blank shows as nothing or as a box: its number alone names it.
    if (!QChar::isPrint(code) || QChar::isSpace(code))
        return number;
    return "\"" + letter + "\" (" + number + ")";
}

QString ShownText(std::string_view text) {
    TRACE_OP(4, "qx::ShownText");
    return QString::fromStdString(filetext::ShownText(text));
}

std::string ToFileText(const QString& text) {
    TRACE_OP(2, "qx::ToFileText");
    return filetext::FromUtf8(text.toStdString());
}

QString UnheldLetter(const QString& text) {
    TRACE_OP(2, "qx::UnheldLetter");
    // Letter by letter as typed: a round trip through UTF-8 would lose a leading byte-order mark and turn a
    // lone surrogate into "?", both then saved unnamed.
    for (qsizetype at = 0; at < text.size();) {
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const char32_t letter = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
        if (!filetext::Holds(letter))
            return text.mid(at, length);
        at += length;
    }
    return {};
}

} // namespace qx
