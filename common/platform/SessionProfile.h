#pragma once
// A profile that reads the stored one and keeps its own changes in memory: an unattended run sees
// the player's settings but leaves them as they were.
#include "Profile.h"

#include <set>

namespace qx {

class SessionProfile : public ProfileStore {
public:
    // The stored profile must outlive this one.
    explicit SessionProfile(ProfileStore& stored);

    int GetInt(const std::string& section, const std::string& name, int fallback) override;
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& fallback) override;
    bool Has(const std::string& section, const std::string& name) override;
    void RemoveSection(const std::string& section) override;
    void SetInt(const std::string& section, const std::string& name, int value) override;
    void SetString(const std::string& section, const std::string& name, const std::string& value) override;

private:
    bool Hidden(const std::string& section) const { return removed_.count(section) != 0; }

    ProfileStore& stored_;
    MemoryProfileStore changes_;
    std::set<std::string> removed_; // sections removed in this run: the stored values no longer show
};

} // namespace qx
