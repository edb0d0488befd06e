#pragma once
// Room for a window's caption. The title bar shows the caption in a bold face beside an icon and
// three buttons; a window narrower than that shows it cut ("Multi-Pla… Message").
#include <QString>

class QLayout;
class QWidget;

namespace qx {

// The width a window needs to show its caption whole.
int CaptionWidth(const QWidget& window, const QString& caption);
// Keeps a layout at least this wide, whatever its size constraint makes of its size hint.
void ReserveWidth(QLayout& layout, int width);

} // namespace qx
