/*
 * Routes key presses and guards the visibility of a dialog that runs beside its parent window. An
 * event filter on the whole application picks out key presses aimed at the dialog or its controls
 * and hands them to PreTranslateMessage, which may give them to the parent's command router or
 * post them to the parent. Visibility goes through ShowWindow, which sets the shown_ flag that
 * setVisible checks before it lets the dialog appear.
 */
#include "CommandRouter.h"
#include "Logging.h"
#include "PlatformTypes.h"
#include "xmfc/SmartDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

CSmartDialogNonModal::CSmartDialogNonModal(float vertical, float horizontal, int remember, QWidget* parent)
    : CSmartDialog(vertical, horizontal, remember, parent) {
    TRACE_OP(1, "CSmartDialogNonModal::CSmartDialogNonModal");
    // Key presses are looked at before the focused control sees them, as the main window's
    // accelerators would be.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool CSmartDialogNonModal::eventFilter(QObject* watched, QEvent* event) {
    TRACE_OP(5, "CSmartDialogNonModal::eventFilter");
    // The filter sees the events of every object in the application, so both tests must come
    // before the casts below.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return CSmartDialog::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != this && !isAncestorOf(widget))
        return CSmartDialog::eventFilter(watched, event);
    return PreTranslateMessage(static_cast<QKeyEvent*>(event));
}

bool CSmartDialogNonModal::PreTranslateMessage(QKeyEvent* event) {
    TRACE_OP(2, "CSmartDialogNonModal::PreTranslateMessage");
    QWidget* parent = parentWidget();
    if (!parent)
        return false;
    if (event->modifiers() & Qt::AltModifier) {
        qx::CommandRouter* router = qx::CommandRouter::Of(parent);
        if (router && router->TranslateKey(QKeySequence(event->keyCombination())))
            return true;
    }
    if (forwardKeys_) {
        const int key = qx::VirtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
        if (std::find(keptKeys_.begin(), keptKeys_.end(), key) == keptKeys_.end()) {
            // Qt deletes a posted event after delivery, so the parent gets its own copy. Returning
            // true keeps the key from the focused control.
            QCoreApplication::postEvent(parent, new QKeyEvent(event->type(), event->key(), event->modifiers(),
                                                              event->text(), event->isAutoRepeat(),
                                                              static_cast<quint16>(event->count())));
            return true;
        }
    }
    return false;
}

// The range excludes last. An empty range still turns forwarding on, with no key kept for the
// dialog.
void CSmartDialogNonModal::SetKeptKeys(const int* first, const int* last) {
    TRACE_OP(1, "CSmartDialogNonModal::SetKeptKeys");
    forwardKeys_ = true;
    keptKeys_.assign(first, last);
}

void CSmartDialogNonModal::setVisible(bool visible) {
    TRACE_OP(1, "CSmartDialogNonModal::setVisible");
    // Nothing but ShowWindow may make the dialog visible. A dialog the user closed is no longer shown:
    // its owner's next ShowWindow must open it again rather than take it for open.
    if (visible && !shown_)
        return;
    if (!visible)
        shown_ = false;
    CSmartDialog::setVisible(visible);
}

bool CSmartDialogNonModal::ShowWindow(int command) {
    TRACE_OP(1, "CSmartDialogNonModal::ShowWindow");
    const bool wasVisible = isVisible();
    // The flag must be set before setVisible, which ignores a request to show while it is false.
    shown_ = command == SW_SHOW;
    setVisible(command != SW_HIDE);
    // Tells whether the dialog was visible before the call, not whether it is now.
    return wasVisible;
}
