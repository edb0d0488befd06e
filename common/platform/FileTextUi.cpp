#include "FileTextUi.h"

#include "FileText.h"
#include "Logging.h"

#include <QStringDecoder>

namespace qx {

QString FromFileText(std::string_view text) {
    TRACE_OP(4, "qx::FromFileText");
    return QString::fromStdString(filetext::ToUtf8(text));
}

QString ShownText(std::string_view text) {
    TRACE_OP(4, "qx::ShownText");
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return utf8.hasError() ? FromFileText(text) : decoded;
}

std::string ToFileText(const QString& text) {
    TRACE_OP(2, "qx::ToFileText");
    return filetext::FromUtf8(text.toStdString());
}

QString UnheldLetter(const QString& text) {
    TRACE_OP(2, "qx::UnheldLetter");
    return QString::fromStdString(filetext::FirstUnheld(text.toStdString()));
}

} // namespace qx
