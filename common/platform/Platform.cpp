/*
 * Owns the platform services for the whole run and lends them to the support library as raw
 * pointers. Installing builds the objects first and then registers them; uninstalling goes the
 * other way, so that no registered pointer outlives its object.
 */
#include "Platform.h"

#include "Auxiliary.h"
#include "DocumentOpener.h"
#include "EventPump.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Profile.h"
#include "QtUiServices.h"
#include "SettingsProfile.h"
#include "UiServices.h"

#include <memory>

namespace {
struct Installed {
    std::unique_ptr<qx::SettingsProfile> profile;
    std::unique_ptr<qx::QtUiServices> ui;
    std::unique_ptr<qx::DocumentOpener> opener;
};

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
    // The hook captures a plain pointer to the opener held in Services(), so it must be cleared
    // before that opener is reset.
    SetOpenDocumentHook([opener](const std::string& path, const std::string& destination) {
        return opener->Open(path, destination);
    });
    InstallPlatformHooks();
}

void InstallPlatformHooks() {
    TRACE_OP(1, "InstallPlatformHooks");
    SetMessageBoxHook([](const char* text, const char* caption, unsigned type) {
        // Ui() is asked at each box, so a service set later is used without new hooks; a null text
        // or caption becomes an empty string.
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
}

} // namespace qx
