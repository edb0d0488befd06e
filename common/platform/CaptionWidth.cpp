#include "CaptionWidth.h"

#include "Logging.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

namespace qx {

namespace {
// The title bar's icon, its three buttons and the margins between them.
constexpr int TitleBarFurniture = 136;
} // namespace

int CaptionWidth(const QWidget& window, const QString& caption) {
    TRACE_OP(1, "CaptionWidth");
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(caption) + TitleBarFurniture;
}

void ReserveWidth(QLayout& layout, int width) {
    TRACE_OP(1, "ReserveWidth");
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, std::max(grid->columnCount(), 1));
        return;
    }
    // In a row the spacer's width would add to the widgets' own: only a column takes it.
    auto* box = qobject_cast<QBoxLayout*>(&layout);
    if (box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop))
        box->addItem(new QSpacerItem(width, 0));
}

} // namespace qx
