/*
 * A status bar of two panes: pane 0 holds the text and takes the spare width, and any other pane
 * number means the coordinates. These have a fixed width, so the layout does not shift as the
 * numbers change.
 */
#include "xmfc/EditorStatusBar.h"

#include "Logging.h"

#include <QLabel>

EditorStatusBar::EditorStatusBar(QWidget* parent) : QStatusBar(parent) {
    TRACE_OP(1, "EditorStatusBar::EditorStatusBar");
    setObjectName("StatusBar");
    text_ = new QLabel(this);
    coordinates_ = new QLabel(this);
    coordinates_->setFixedWidth(CoordinatesWidth);
    addWidget(text_, 1);
    addPermanentWidget(coordinates_);
}

EditorStatusBar::~EditorStatusBar() = default;

QString EditorStatusBar::PaneText(int pane) const {
    return pane == 0 ? text_->text() : coordinates_->text();
}

void EditorStatusBar::SetCoordinates(int x, int y) {
    SetPaneText(1, QString::asprintf("(%d, %d)", x, y));
}

void EditorStatusBar::SetPaneText(int pane, const QString& text) {
    (pane == 0 ? text_ : coordinates_)->setText(text);
}
