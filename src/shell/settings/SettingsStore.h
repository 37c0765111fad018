#pragma once
// A per-user store of small text settings: keys that hold sections of named text values. The
// windows keep it in an INI file per key; tests and headless runs keep it in memory.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace fento {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value name of section in key; nullopt when it is not there.
    virtual std::optional<std::string> ReadValue(std::string_view key, std::string_view section,
                                                 std::string_view name) = 0;
    virtual void WriteValue(std::string_view key, std::string_view section, std::string_view name,
                            std::string_view value) = 0;
    // Removes key with every section and value in it.
    virtual void DeleteKey(std::string_view key) = 0;
};

// A store in memory.
class MemorySettingsStore : public SettingsStore {
public:
    using Address = std::tuple<std::string, std::string, std::string>;  // key, section, name
    std::map<Address, std::string> Values;

    std::optional<std::string> ReadValue(std::string_view key, std::string_view section,
                                         std::string_view name) override {
        const auto found = Values.find(Address(key, section, name));
        if (found == Values.end()) return std::nullopt;
        return found->second;
    }
    void WriteValue(std::string_view key, std::string_view section, std::string_view name,
                    std::string_view value) override {
        Values[Address(key, section, name)] = std::string(value);
    }
    void DeleteKey(std::string_view key) override {
        std::erase_if(Values, [&](const auto& entry) { return std::get<0>(entry.first) == key; });
    }
};

}  // namespace fento
