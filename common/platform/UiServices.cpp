#include "UiServices.h"

#include "Logging.h"
#include "MessageBox.h"
#include "ScriptedUiServices.h"

namespace {
qx::UiServices*& Installed() {
    static qx::UiServices* services = nullptr;
    return services;
}
} // namespace

namespace qx {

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
    static ScriptedUiServices defaults;
    return Installed() ? *Installed() : defaults;
}

} // namespace qx
