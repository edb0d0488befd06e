#include "Platform.h"

#include "Auxiliary.h"
#include "DocumentOpener.h"
#include "EventPump.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Profile.h"
#include "QtUiServices.h"
#include "SettingsProfile.h"
#include "Terminal.h"
#include "UiServices.h"

#include <QtGlobal>
#include <cstdio>
#include <memory>
#include <optional>

namespace {
struct Installed {
    std::unique_ptr<qx::SettingsProfile> profile;
    std::unique_ptr<qx::QtUiServices> ui;
    std::unique_ptr<qx::DocumentOpener> opener;
    // The window system's message handler before the program's own; none while that is not installed.
    std::optional<QtMessageHandler> qtMessages;
};

// The window system's warnings may name a file (a device that did not open): they reach the terminal as
// the program's own lines do, in the form the message pattern gives them. Untraced: the threads of sound
// and video give messages too, and the log is written from the window's thread alone.
void PrintQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    qx::PrintToTerminal(stderr, qFormatLogMessage(type, context, message).toStdString() + "\n");
}

Installed& Services() {
    static Installed services;
    return services;
}
} // namespace

namespace qx {

void InstallPlatform(const std::string& profileName) {
    TRACE_OP(1, "InstallPlatform");
    Installed& services = Services();
    services.profile = std::make_unique<SettingsProfile>(profileName);
    services.ui = std::make_unique<QtUiServices>();
    services.opener = std::make_unique<DocumentOpener>();
    SetProfileStore(services.profile.get());
    SetUiServices(services.ui.get());
    const DocumentOpener* opener = services.opener.get();
    SetOpenDocumentHook([opener](const std::string& path, const std::string& destination) {
        return opener->Open(path, destination);
    });
    InstallPlatformHooks();
    if (!services.qtMessages)
        services.qtMessages = qInstallMessageHandler(PrintQtMessage);
}

void InstallPlatformHooks() {
    TRACE_OP(1, "InstallPlatformHooks");
    SetMessageBoxHook([](const char* text, const char* caption, unsigned type) {
        return Ui().Message(text ? text : "", caption ? caption : "", type);
    });
    SetPumpHook(PumpEvents);
}

void UninstallPlatform() {
    TRACE_OP(1, "UninstallPlatform");
    SetMessageBoxHook(nullptr);
    SetPumpHook(nullptr);
    SetOpenDocumentHook(nullptr);
    SetProfileStore(nullptr);
    SetUiServices(nullptr);
    Installed& services = Services();
    services.opener.reset();
    services.ui.reset();
    services.profile.reset();
    if (services.qtMessages)
        qInstallMessageHandler(*services.qtMessages);
    services.qtMessages.reset();
}

} // namespace qx
