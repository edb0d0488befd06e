/*
 * Keeps registered child controls in step with a dialog's edges and carries the dialog's outer
 * size through the profile. Controls are registered by number; the first show runs OnInitDialog,
 * which fixes the smallest size and restores the stored one, and each later resize event shifts or
 * stretches the registered controls by the difference from the size before. OnDestroy stores the
 * size and clears the tracking, so the destructor's call writes nothing again after an earlier
 * one.
 */
#include "ResizingDialog.h"

#include "Logging.h"
#include "Profile.h"

#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <cstdio>

namespace edit {

CResizingDialog::CResizingDialog(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
    TRACE_OP(1, "CResizingDialog::CResizingDialog");
    setSizeGripEnabled(true);
}

CResizingDialog::~CResizingDialog() {
    TRACE_OP(1, "CResizingDialog::~CResizingDialog");
    OnDestroy();
}

void CResizingDialog::AddItem(int id, int flags) {
    TRACE_OP(1, "CResizingDialog::AddItem");
    if (flags != 0)
        items_.push_back({id, flags});
}

void CResizingDialog::OnDestroy() {
    TRACE_OP(1, "CResizingDialog::OnDestroy");
    if (rememberSize_ && sizeChanged_ && last_.isValid()) {
        const std::string section = ProfileSection();
        qx::Profile().SetInt(section, "CX", frameGeometry().width());
        qx::Profile().SetInt(section, "CY", frameGeometry().height());
    }
    last_ = QSize();
    sizeChanged_ = false;
}

bool CResizingDialog::OnInitDialog() {
    TRACE_OP(1, "CResizingDialog::OnInitDialog");
    // Taken before the stored size is applied, so the creation size is the lower limit and a
    // smaller stored size is raised to it.
    minimum_ = size();
    setMinimumSize(minimum_);
    if (rememberSize_) {
        const std::string section = ProfileSection();
        // A hand-edited profile may hold any number: a size is taken within what a window can have, so
        // that taking the frame off it cannot overflow.
        const int cx = std::clamp(qx::Profile().GetInt(section, "CX", 0), -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int cy = std::clamp(qx::Profile().GetInt(section, "CY", 0), -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A zero in either value, as from a missing key, keeps the creation size. The stored
        // numbers include the frame, while resize takes the inner size: 640 stored with a frame 16
        // wide gives 624.
        if (cx != 0 && cy != 0) {
            const QSize frame = frameGeometry().size() - size();
            resize(QSize(cx, cy) - frame);
        }
    }
    return false;
}

std::string CResizingDialog::ProfileSection() const {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(templateId_));
    return text;
}

void CResizingDialog::resizeEvent(QResizeEvent* event) {
    TRACE_OP(4, "CResizingDialog::resizeEvent");
    QDialog::resizeEvent(event);
    const QSize now = event->size();
    // The first event has no earlier size to compare with and is only recorded.
    if (last_.isValid()) {
        sizeChanged_ = true;
        const int dx = now.width() - last_.width();
        const int dy = now.height() - last_.height();
        for (const Registered& item : items_) {
            QWidget* control = findChild<QWidget*>(QString::number(item.id));
            if (!control)
                continue;
            QRect r = control->geometry();
            // When the width goes from 400 to 460, dx is 60: a growing control keeps its left edge
            // and gains 60, a moving one shifts by 60 at its old width.
            if (item.flags & GrowWidth)
                r.setRight(r.right() + dx);
            else if (item.flags & MoveRight)
                r.translate(dx, 0);
            if (item.flags & GrowHeight)
                r.setBottom(r.bottom() + dy);
            else if (item.flags & MoveDown)
                r.translate(0, dy);
            control->setGeometry(r);
        }
    }
    last_ = now;
}

void CResizingDialog::showEvent(QShowEvent* event) {
    TRACE_OP(1, "CResizingDialog::showEvent");
    // A dialog can be hidden and shown again; the flag stops a second run from taking the current
    // size as the minimum.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

} // namespace edit
