#include "Draw.h"
#include "EditTestSupport.h"
#include "HexInfo.h"

#include <QMenuBar>

namespace {
using edittest::WindowFixture;

TEST_F(WindowFixture, TheWindowHasTheMapThePanelAndTheMenus) {
    Start();
    ASSERT_NE(window->View(), nullptr);
    ASSERT_NE(window->Panel(), nullptr);
    EXPECT_FALSE(window->Menu()->actions().isEmpty());
}
} // namespace
