#pragma once
// The application profile: integers and texts by section and name. The platform installs a
// persistent store; the default keeps everything in memory.
#include <map>
#include <string>

namespace qx {
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual int GetInt(const std::string& section, const std::string& name, int fallback) = 0;
    virtual std::string GetString(const std::string& section, const std::string& name,
                                  const std::string& fallback) = 0;
    virtual bool Has(const std::string& section, const std::string& name) = 0;
    virtual void RemoveSection(const std::string& section) = 0;
    virtual void SetInt(const std::string& section, const std::string& name, int value) = 0;
    virtual void SetString(const std::string& section, const std::string& name, const std::string& value) = 0;
};

class MemoryProfileStore : public ProfileStore {
public:
    int GetInt(const std::string& section, const std::string& name, int fallback) override;
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& fallback) override;
    bool Has(const std::string& section, const std::string& name) override;
    void RemoveSection(const std::string& section) override;
    void SetInt(const std::string& section, const std::string& name, int value) override;
    void SetString(const std::string& section, const std::string& name, const std::string& value) override;

private:
    std::map<std::string, std::map<std::string, std::string>> values_;
};

// The store in use; never null. Passing null returns to the in-memory default.
ProfileStore& Profile();
void SetProfileStore(ProfileStore* store);
} // namespace qx
