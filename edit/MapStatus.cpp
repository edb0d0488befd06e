/*
 * Builds a status bar of two labels and sets or reads them by pane number, where any number but 0
 * means the coordinates.
 */
#include "MapStatus.h"

#include "Logging.h"

#include <QLabel>

namespace edit {
MapStatus::MapStatus(QWidget* parent) : QStatusBar(parent) {
    TRACE_OP(1, "MapStatus::MapStatus");
    setObjectName("StatusBar");
    text_ = new QLabel(this);
    coordinates_ = new QLabel(this);
    coordinates_->setFixedWidth(CoordinatesWidth);
    // Stretch 1 gives the text the width the fixed coordinates leave; a permanent widget stays
    // visible during temporary messages.
    addWidget(text_, 1);
    addPermanentWidget(coordinates_);
}

MapStatus::~MapStatus() = default;

QString MapStatus::PaneText(int pane) const {
    return pane == 0 ? text_->text() : coordinates_->text();
}

void MapStatus::SetCoordinates(int x, int y) {
    SetPaneText(1, QString::asprintf("(%d, %d)", x, y));
}

void MapStatus::SetPaneText(int pane, const QString& text) {
    (pane == 0 ? text_ : coordinates_)->setText(text);
}
} // namespace edit
