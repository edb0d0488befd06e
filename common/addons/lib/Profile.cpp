/*
 * Keeps profile values as text in a two-level map and hands callers the store in use. Profile()
 * reads the installed pointer at each call and falls back to a function-local memory store while
 * it is null. Both kinds of value share the one map, so a later write of either kind replaces the
 * earlier.
 */
#include "Profile.h"

#include <charconv>

namespace {

qx::ProfileStore*& Installed() {
    static qx::ProfileStore* store = nullptr;
    return store;
}

qx::MemoryProfileStore& Fallback() {
    static qx::MemoryProfileStore store;
    return store;
}

} // namespace

namespace qx {

int MemoryProfileStore::GetInt(const std::string& section, const std::string& name, int fallback) {
    if (!Has(section, name))
        return fallback;
    const std::string& text = values_[section][name];
    int value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in int range: "12" gives 12, while "12x", an empty text or
    // an overflow gives the fallback.
    return failed == std::errc() && end == text.data() + text.size() ? value : fallback;
}

std::string MemoryProfileStore::GetString(const std::string& section, const std::string& name,
                                          const std::string& fallback) {
    return Has(section, name) ? values_[section][name] : fallback;
}

bool MemoryProfileStore::Has(const std::string& section, const std::string& name) {
    // Uses find because operator[] would create the missing section.
    auto found = values_.find(section);
    return found != values_.end() && found->second.count(name) != 0;
}

void MemoryProfileStore::RemoveSection(const std::string& section) {
    values_.erase(section);
}

void MemoryProfileStore::SetInt(const std::string& section, const std::string& name, int value) {
    values_[section][name] = std::to_string(value);
}

void MemoryProfileStore::SetString(const std::string& section, const std::string& name,
                                   const std::string& value) {
    values_[section][name] = value;
}

ProfileStore& Profile() {
    return Installed() ? *Installed() : Fallback();
}

// The pointer is borrowed, so the store must outlive its time as the installed one.
void SetProfileStore(ProfileStore* store) {
    Installed() = store;
}

} // namespace qx
