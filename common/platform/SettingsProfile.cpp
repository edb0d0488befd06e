/*
 * Keeps the profile in a per-user INI file through QSettings, with each value under a key made of
 * section and name. Reads give the caller's fallback when a value is missing, and for numbers also
 * when it does not convert. Writes go to QSettings' memory first and reach the file at a sync,
 * which the destructor also does.
 */
#include "SettingsProfile.h"

#include "Logging.h"

namespace {
constexpr const char* Organisation = "Quillon LLC";

// QSettings takes the part before the slash as the INI group: "Window" and "Left" give
// "Window/Left", the entry Left under [Window].
QString KeyOf(const std::string& section, const std::string& name) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(name);
}
} // namespace

namespace qx {

SettingsProfile::SettingsProfile(const std::string& profileName)
    : settings_(QSettings::IniFormat, QSettings::UserScope, Organisation,
                QString::fromStdString(profileName)) {
    TRACE_OP(1, "SettingsProfile::SettingsProfile");
    // Values of another scope (a system-wide file) would outlive "Clear Settings".
    settings_.setFallbacksEnabled(false);
}

SettingsProfile::~SettingsProfile() {
    TRACE_OP(1, "SettingsProfile::~SettingsProfile");
    settings_.sync();
}

std::string SettingsProfile::FilePath() const {
    TRACE_OP(1, "SettingsProfile::FilePath");
    return settings_.fileName().toStdString();
}

int SettingsProfile::GetInt(const std::string& section, const std::string& name, int fallback) {
    TRACE_OP(2, "SettingsProfile::GetInt");
    const QVariant value = settings_.value(KeyOf(section, name));
    // An INI file gives its values back as text, so the conversion can fail: "12" reads as 12,
    // "abc" gives the fallback. A stored 0 is a valid number and is returned as such.
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? number : fallback;
}

std::string SettingsProfile::GetString(const std::string& section, const std::string& name,
                                       const std::string& fallback) {
    TRACE_OP(2, "SettingsProfile::GetString");
    const QVariant value = settings_.value(KeyOf(section, name));
    return value.isValid() ? value.toString().toStdString() : fallback;
}

bool SettingsProfile::Has(const std::string& section, const std::string& name) {
    TRACE_OP(2, "SettingsProfile::Has");
    return settings_.contains(KeyOf(section, name));
}

// Call it before a profile is constructed: QSettings::setPath has no effect on QSettings objects
// that already exist. The system scope gets a subfolder of its own, so that the files of the two
// scopes do not fall together.
void SettingsProfile::RedirectTo(const std::string& folder) {
    TRACE_OP(1, "SettingsProfile::RedirectTo");
    const QString path = QString::fromStdString(folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, path + "/system");
    // Qt's own settings (the file dialog's history) go along.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, path + "/system");
}

void SettingsProfile::RemoveSection(const std::string& section) {
    TRACE_OP(1, "SettingsProfile::RemoveSection");
    // Removing a group's name removes every key below it; an empty name would clear all the
    // settings.
    settings_.remove(QString::fromStdString(section));
}

void SettingsProfile::SetInt(const std::string& section, const std::string& name, int value) {
    TRACE_OP(2, "SettingsProfile::SetInt");
    settings_.setValue(KeyOf(section, name), value);
}

void SettingsProfile::SetString(const std::string& section, const std::string& name,
                                const std::string& value) {
    TRACE_OP(2, "SettingsProfile::SetString");
    settings_.setValue(KeyOf(section, name), QString::fromStdString(value));
}

void SettingsProfile::Sync() {
    TRACE_OP(1, "SettingsProfile::Sync");
    // Writes pending changes out and also reads in what other processes have changed in the file
    // meanwhile.
    settings_.sync();
}

} // namespace qx
