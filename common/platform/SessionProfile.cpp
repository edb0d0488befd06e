/*
 * Lays a memory store of this run's changes over the stored profile, which is only ever read. A
 * lookup tries the changes first, then the stored profile unless the section was removed in this
 * run.
 */
#include "SessionProfile.h"

#include "Logging.h"

namespace qx {

SessionProfile::SessionProfile(ProfileStore& stored) : stored_(stored) {}

int SessionProfile::GetInt(const std::string& section, const std::string& name, int fallback) {
    // For a hidden section the memory store is asked even without the value, so that the caller's
    // fallback comes back instead of the stored value.
    if (changes_.Has(section, name) || Hidden(section))
        return changes_.GetInt(section, name, fallback);
    return stored_.GetInt(section, name, fallback);
}

std::string SessionProfile::GetString(const std::string& section, const std::string& name,
                                      const std::string& fallback) {
    if (changes_.Has(section, name) || Hidden(section))
        return changes_.GetString(section, name, fallback);
    return stored_.GetString(section, name, fallback);
}

bool SessionProfile::Has(const std::string& section, const std::string& name) {
    return changes_.Has(section, name) || (!Hidden(section) && stored_.Has(section, name));
}

void SessionProfile::RemoveSection(const std::string& section) {
    TRACE_OP(1, "SessionProfile::RemoveSection");
    changes_.RemoveSection(section);
    // The mark stays for good: values set later are found in changes_, while the section's other
    // stored names remain hidden.
    removed_.insert(section);
}

void SessionProfile::SetInt(const std::string& section, const std::string& name, int value) {
    changes_.SetInt(section, name, value);
}

void SessionProfile::SetString(const std::string& section, const std::string& name,
                               const std::string& value) {
    changes_.SetString(section, name, value);
}

} // namespace qx
