/*
 * Shows a frameless dialog that maximises itself on its first show: showEvent runs OnInitDialog
 * until it returns true, and later shows leave the window state alone.
 */
#include "xmfc/XCCurtain.h"

#include "Logging.h"
#include "xmfc/XCSplashDS.h"

XCCurtain::XCCurtain(QWidget* parent) : QDialog(parent) {
    TRACE_OP(1, "XCCurtain::XCCurtain");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    XCSplashDS::OnEraseBkgnd(*this);
}

XCCurtain::~XCCurtain() {
    TRACE_OP(1, "XCCurtain::~XCCurtain");
}

bool XCCurtain::OnInitDialog() {
    TRACE_OP(1, "XCCurtain::OnInitDialog");
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void XCCurtain::showEvent(QShowEvent* event) {
    TRACE_OP(1, "XCCurtain::showEvent");
    QDialog::showEvent(event);
    if (!initialised_)
        initialised_ = OnInitDialog();
}
