// A file that is not a map at all (a picture, a text) opened in the submap editor gets one message that
// names it and says so, before any question; nothing is asked about creating a sub-map.
#include "LastBox.h"
#include "QxsubTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NotAMapTest : public qxsubtest::WindowFixture {};

TEST_F(NotAMapTest, AFileThatIsNotAMapGetsOneClearMessageAndNoQuestion) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"picture.map", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 24)},
        {"bitmap.map", "BM6\x0c\0\0\0\0\0\x36\0\0\0"},
        {"notes.map", "Dear designer,\nthis is a letter.\n"},
        {"version.map", "99\nValcresse.map\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::WriteText(HomePath(std::string("Scenarios/") + c.name), c.content);
        window.reset();
        const size_t asked = ui.Questions().size();
        Start(std::string("Scenarios/") + c.name);
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        const std::string box = test_support::LastBox(ui).text;
        EXPECT_NE(box.find(c.name), std::string::npos) << box;
        EXPECT_NE(box.find("it is not a map file"), std::string::npos) << box;
        EXPECT_EQ(box.find("full data map"), std::string::npos) << box;
        EXPECT_NE(ErrorLog().find(std::string(c.name) + " file data error"), std::string::npos) << ErrorLog();
        EXPECT_TRUE(window->Sub().baseName.IsBlank());
    }
}

} // namespace
