#pragma once
// A per-user store of small text settings: keys that hold sections of named text values. The
// windows keep it in an INI file per key; tests and headless runs keep it in memory.

#include <functional>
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

    // The values of one section, by name.
    using Section = std::map<std::string, std::string>;
    // Reads section of key as it is stored now, lets change edit it, and replaces key with that
    // section as a whole; no other program that rewrites key this way comes in between, and a
    // reader never sees part of the change. By default (one program only) in steps.
    virtual void RewriteKey(std::string_view key, std::string_view section,
                            const std::function<void(Section&)>& change) {
        Section values = ReadSection(key, section);
        change(values);
        DeleteKey(key);
        for (const auto& [name, value] : values) WriteValue(key, section, name, value);
    }

protected:
    // Every value of section in key; by default none (a store that cannot list them).
    virtual Section ReadSection(std::string_view key, std::string_view section) {
        (void)key, (void)section;
        return {};
    }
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

protected:
    Section ReadSection(std::string_view key, std::string_view section) override {
        Section values;
        for (const auto& [address, value] : Values)
            if (std::get<0>(address) == key && std::get<1>(address) == section) values[std::get<2>(address)] = value;
        return values;
    }
};

}  // namespace fento
