#pragma once
// The per-user settings store on QSettings: each key is an INI file named after it in the
// user's settings folder of the organisation FENTO (for example ~/.config/FENTO/RecFile.ini),
// with the sections and values as they are named.

#include "shell/settings/SettingsStore.h"

namespace fento::gui {

class QtSettingsStore : public SettingsStore {
public:
    std::optional<std::string> ReadValue(std::string_view key, std::string_view section,
                                         std::string_view name) override;
    void WriteValue(std::string_view key, std::string_view section, std::string_view name,
                    std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    // Under an exclusive lock of the settings folder (programs of the same user, parallel batch
    // jobs among them, each rewrite in turn), read afresh and written in one atomic save.
    void RewriteKey(std::string_view key, std::string_view section,
                    const std::function<void(Section&)>& change) override;
};

}  // namespace fento::gui
