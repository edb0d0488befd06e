// The game window's tool bar: none, the static bar with every button, or a drawn bar of the common
// buttons and one category's; and the row breaks for the frame's width.
#include "ApplWindow.h"
#include "Control.h"
#include "GameSettings.h"
#include "Logging.h"
#include "MediaLayout.h"
#include "xmfc/FlowToolBar.h"
#include "xmfc/XCDrawnToolBar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {
struct StaticSize {
    int buttonWidth, buttonHeight, image, barHeight;
};
// One row for each of the types 3, 4 and 5, found by type - 3: type 4 has buttons of 41 by 37 in a
// bar 47 high.
const StaticSize StaticSizes[3] = {{27, 26, 20, 36}, {41, 37, 30, 47}, {54, 48, 40, 58}};

QImage Resource(int id) {
    return QImage(QString(media::ResourcePrefix) + QString::number(id) + ".bmp");
}

// Works on its own copy of the list and turns both 201 and 202 into the one wanted now, so the
// command tables may hold either.
std::vector<int> WithNext(std::vector<int> ids, int next) {
    for (int& id : ids)
        if (id == 201 || id == 202)
            id = next;
    return ids;
}
} // namespace

void ApplWindow::DeleteToolBar() {
    TRACE_OP(1, "ApplWindow::DeleteToolBar");
    // The static and drawn pointers name this same widget, so there is one delete, and all three
    // must be cleared: WrapToolBar chooses by them.
    delete toolBarWidget_;
    toolBarWidget_ = nullptr;
    staticBar_ = nullptr;
    drawnBar_ = nullptr;
    staticButtonWidth_ = 0;
}

// Sets the bar pointers without freeing an earlier bar, so DeleteToolBar has to come first when
// one exists.
void ApplWindow::MakeToolBar() {
    TRACE_OP(1, "ApplWindow::MakeToolBar");
    const int type = qx::_toolbar_type;
    const int category = qx::_toolbar_category;
    const int next = (engine_->optionFlags & 1) != 0 ? 201 : 202;
    // Any other type still gets a widget: a thin bar holding a single separator and no buttons.
    if (type != 3 && type != 4 && type != 5) {
        staticBar_ = new FlowToolBar(Resource(media::ToolBarEmptyId), 1, QSize(8, 7), 3, client_);
        const int separator = 0;
        staticBar_->SetButtons(&separator, 1);
        staticButtonWidth_ = 0;
        toolBarWidget_ = staticBar_;
    } else if (category < 0) {
        const StaticSize& size = StaticSizes[type - 3];
        std::vector<int> ids;
        for (size_t i = 0; i < media::ToolBarStaticCommands.size(); ++i) {
            // A 0 stands for a separator and goes in after every five buttons, so separators sit
            // at indexes 5, 11, 17 and so on. The fixed breaks in WrapStatic count on this
            // spacing.
            if (i > 0 && i % 5 == 0)
                ids.push_back(0);
            ids.push_back(media::ToolBarStaticCommands[i]);
        }
        staticBar_ =
            new FlowToolBar(Resource(media::ToolBarStaticIds[static_cast<size_t>(type - 3)]), size.image,
                            QSize(size.buttonWidth, size.buttonHeight), size.barHeight, client_);
        ids = WithNext(ids, next);
        staticBar_->SetButtons(ids.data(), static_cast<int>(ids.size()));
        staticButtonWidth_ = size.buttonWidth;
        toolBarWidget_ = staticBar_;
    } else {
        std::vector<int> ids(media::DrawnCommonCommands.begin(), media::DrawnCommonCommands.end());
        // A category past the last table shares the last table's commands, while the image strip
        // below is still numbered by the category itself.
        const std::span<const int> own = media::DrawnCategoryCommands[static_cast<size_t>(
            std::min(category, media::ToolBarCategories - 1))];
        ids.insert(ids.end(), own.begin(), own.end());
        ids = WithNext(ids, next);
        const int strip = media::DrawnStripFirstIds[static_cast<size_t>(type - 3)] + category;
        drawnBar_ = new XCDrawnToolBar(Resource(strip), nullptr, client_);
        drawnBar_->setObjectName("ToolBar");
        drawnBar_->setContentsMargins(1, 1, 1, 1);
        drawnBar_->SetButtons(ids.data(), static_cast<int>(ids.size()));
        toolBarWidget_ = drawnBar_;
    }
    // Qt keeps a child hidden when it is added to a parent already on screen, so a remade bar must
    // be shown explicitly.
    toolBarWidget_->show();
}

void ApplWindow::RemakeToolBarCategory(int category) {
    TRACE_OP(1, "ApplWindow::RemakeToolBarCategory");
    // The order is fixed: the old bar goes before its pointers are overwritten, the global is set
    // before MakeToolBar reads it, and the layout comes last because the new bar may differ in
    // height.
    DeleteToolBar();
    qx::_toolbar_category = category;
    MakeToolBar();
    LayOut();
}

void ApplWindow::RemakeToolBarType(int type) {
    TRACE_OP(1, "ApplWindow::RemakeToolBarType");
    DeleteToolBar();
    qx::_toolbar_type = type;
    MakeToolBar();
    LayOut();
}

int ApplWindow::ScreenHeight() const {
    // A function supplied by the services goes before the real screen; with no screen at all the
    // height is taken as 768.
    if (services_.screenHeight)
        return services_.screenHeight();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
}

bool ApplWindow::ScreenMaximised() const {
    if (services_.activeMaximised)
        return services_.activeMaximised();
    const QWidget* active = QApplication::activeWindow();
    // With no active window the answer is true, as if maximised.
    return !active || active->isMaximized();
}

int ApplWindow::ScreenWidth() const {
    if (services_.screenWidth)
        return services_.screenWidth();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

int ApplWindow::ToolBarHeight() const {
    return toolBarWidget_ ? toolBarWidget_->sizeHint().height() : 0;
}

// The category's buttons start a row of their own and break where the next button would not fit; the
// common part breaks only where its next item itself would not fit, so that it stays one row while the
// frame is as wide as it.
void ApplWindow::WrapDrawn(int width) {
    TRACE_OP(2, "ApplWindow::WrapDrawn");
    drawnBar_->SetSeparatorWidth(2);
    for (int i = 0; i < drawnBar_->ButtonCount(); ++i) {
        // The item's old break is cleared before it is measured, and items are taken in order, so
        // the breaks already set before it count in its position.
        drawnBar_->SetWrap(i, false);
        const QRect r = drawnBar_->ItemRect(i);
        const int left = r.left();
        // QRect's right edge is the last pixel inside, so 1 is added to get the end of the item.
        const int right = r.right() + 1;
        bool wrap = i == media::DrawnCommonEnd;
        // Adds a next button of the same width and 2 pixels more: a button from 100 to 130 needs
        // 162, so it breaks at a width of 160 but not at 170.
        if (i > media::DrawnCommonEnd)
            wrap = 2 * right - left + 2 >= width;
        else if (i + 1 < media::DrawnCommonEnd)
            wrap = i > 0 && right + (drawnBar_->IsSeparator(i + 1) ? 2 : right - left) > width;
        drawnBar_->SetWrap(i, wrap);
    }
}

void ApplWindow::WrapStatic(int width) {
    TRACE_OP(2, "ApplWindow::WrapStatic");
    const int type = qx::_toolbar_type;
    for (int i = 0; i < staticBar_->ButtonCount(); ++i)
        staticBar_->SetWrap(i, false);
    if (type != 3 && type != 4 && type != 5)
        return;
    // Bars without buttons have returned by now, so only types 3 to 5 get here.
    staticBar_->SetSeparatorWidth(type == 3 ? 1 : 2);
    const bool maximised = ScreenMaximised();
    const int screen = ScreenWidth();
    std::vector<int> fixed;
    bool measured = !maximised;
    // A maximised window breaks by the screen's width and not by the width passed in. Index 29 is
    // the separator after 25 buttons, 41 the one after 35, 23 the one after 20. Type 3 on a screen
    // of 1920 or more leaves the list empty and stays in one row.
    if (maximised) {
        if (type == 3) {
            if (screen < 1024)
                fixed = {29, 59};
            else if (screen < 1920)
                fixed = {41};
        } else if (screen < 1024) {
            // The larger buttons have no fixed breaks for so narrow a screen, so each separator is
            // measured instead.
            measured = true;
        } else if (screen < 1366) {
            fixed = {23, 47, 71};
        } else if (screen < 1680) {
            fixed = {29, 59};
        } else {
            fixed = {41};
        }
    }
    for (int i = 0; i < staticBar_->ButtonCount(); ++i) {
        // Only separators can carry a break, which keeps each group of five buttons together.
        if (!staticBar_->IsSeparator(i))
            continue;
        const QRect r = staticBar_->ItemRect(i);
        const int left = r.left();
        const int right = r.right() + 1;
        bool wrap = false;
        // The next five buttons must fit, each with 2 pixels more. For type 3 that is 5 * (27 + 2)
        // = 145, so a separator ending at 300 breaks unless the width is above 445.
        if (!maximised)
            wrap = i > 0 && right + 5 * (staticButtonWidth_ + 2) >= width;
        else if (measured)
            wrap = i > 0 && 2 * right - left + 10 >= width;
        else
            wrap = std::find(fixed.begin(), fixed.end(), i) != fixed.end();
        staticBar_->SetWrap(i, wrap);
    }
}

void ApplWindow::WrapToolBar(int width) {
    TRACE_OP(1, "ApplWindow::WrapToolBar");
    // MakeToolBar sets just one of the two pointers; after DeleteToolBar both are null and nothing
    // is done.
    if (drawnBar_)
        WrapDrawn(width);
    else if (staticBar_)
        WrapStatic(width);
}
