#include "UiServices.h"

#include "Logging.h"
#include "MessageBox.h"
#include "ScriptedUiServices.h"

namespace {

qx::UiServices*& Installed() {
    static qx::UiServices* services = nullptr;
    return services;
}

int& OpenBoxes() {
    static int open = 0;
    return open;
}

// A box waits for its answer in an event loop of its own, in which the windows' timers go on.
class OpenBox {
public:
    OpenBox() { ++OpenBoxes(); }
    ~OpenBox() { --OpenBoxes(); }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

// Hands each question to the service installed, counting the boxes open meanwhile.
class CountingUi : public qx::UiServices {
public:
    void Beep() override { Target().Beep(); }
    std::optional<qx::FileChoice> ChooseFile(const qx::FileRequest& request) override {
        const OpenBox open;
        return Target().ChooseFile(request);
    }
    int Message(const std::string& text, const std::string& caption, unsigned type) override {
        const OpenBox open;
        return Target().Message(text, caption, type);
    }
    int RunModal(QDialog& dialog) override {
        const OpenBox open;
        return Target().RunModal(dialog);
    }
    void SetWaitCursor(bool on) override { Target().SetWaitCursor(on); }

private:
    static qx::UiServices& Target() {
        static qx::ScriptedUiServices defaults;
        return Installed() ? *Installed() : defaults;
    }
};

} // namespace

namespace qx {

bool BoxOpen() {
    return OpenBoxes() > 0;
}

int DialogResultCode(int result) {
    TRACE_OP(3, "DialogResultCode");
    return result == 0 ? IDCANCEL : result;
}

void SetUiServices(UiServices* services) {
    TRACE_OP(1, "SetUiServices");
    Installed() = services;
}

UiServices& Ui() {
    TRACE_OP(4, "Ui");
    static CountingUi counting;
    return counting;
}

} // namespace qx
