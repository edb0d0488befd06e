#pragma once
// The application profile as an INI file through QSettings: organisation "Quillon LLC", application
// the profile name, one group per section ("Options", "Install", "DialogPreferences").
#include "Profile.h"

#include <QSettings>
#include <string>

namespace qx {

class SettingsProfile : public ProfileStore {
public:
    explicit SettingsProfile(const std::string& profileName);
    ~SettingsProfile() override;

    // Sends every later profile of this process, and Qt's own settings, to files in a folder (tests,
    // portable runs).
    static void RedirectTo(const std::string& folder);

    std::string FilePath() const;
    void Sync();

    int GetInt(const std::string& section, const std::string& name, int fallback) override;
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& fallback) override;
    bool Has(const std::string& section, const std::string& name) override;
    void RemoveSection(const std::string& section) override;
    void SetInt(const std::string& section, const std::string& name, int value) override;
    void SetString(const std::string& section, const std::string& name, const std::string& value) override;

private:
    QSettings settings_;
};

} // namespace qx
