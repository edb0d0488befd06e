#include "OptionsMenu.h"

#include "GameSettings.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ScrollingBufferDialog.h"
#include "UiServices.h"

OptionsMenu::OptionsMenu(WindowServices services) : ApplWindow(std::move(services)) {
    Commands().Add(1353, [this]() { OnScrollingBuffer(); });
    Commands().SetPrompt(1353, "Change the window edge scrolling buffer\nScrolling Buffer");
}

OptionsMenu::~OptionsMenu() = default;

void OptionsMenu::OnScrollingBuffer() {
    TRACE_OP(1, "OptionsMenu::OnScrollingBuffer");
    GameSettings& settings = GameSettings::Instance();
    ScrollingBufferDialog dialog(settings.scrollingbuffer.Get(), this);
    if (dialog.DoModal() == IDOK)
        settings.scrollingbuffer.Set(dialog.Value());
}
