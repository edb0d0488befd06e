#pragma once
// The window side of the files' letters (FileText.h): every text a file holds passes here on its way to a
// widget or from one.
#include <QString>
#include <string>
#include <string_view>

namespace qx {

// A file's text as a widget shows it.
QString FromFileText(std::string_view text);
// The letter as a refusal names it: in quotes with its number ("Ж" (U+0416)), by its number alone when
// it would show as nothing or as a box (U+0085).
QString NamedLetter(const QString& letter);
// A text the programs made for a person (a message, a caption): UTF-8 as the source code writes it, unless
// its bytes are no UTF-8, which only a file's text among them makes so; a letter that would act rather than
// show, as a bidirectional override would, shows as its number (filetext::ShownText).
QString ShownText(std::string_view text);
// The typed text as a file holds it; check UnheldLetter first, for a letter a file cannot hold is lost.
std::string ToFileText(const QString& text);
// The first letter of the typed text that a file cannot hold; empty when it can hold them all.
QString UnheldLetter(const QString& text);

} // namespace qx
