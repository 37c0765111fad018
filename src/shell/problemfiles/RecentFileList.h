#pragma once
// TRecentFileList: the most recently opened problem files, most recent first, kept in a
// settings store under the key IniFileName, section "RecentFiles", values "Num" (the count as
// decimal text) and "File1" … "File<Num>" (full paths). The File menu shows one entry per path.

#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/SettingsStore.h"

namespace fento {

class TRecentFileList {
public:
    static constexpr const char* SectionName = "RecentFiles";

    // store may be null: the list then lives in memory only.
    explicit TRecentFileList(SettingsStore* store = nullptr) : store_(store) {}

    std::string IniFileName;  // key of the store; empty: nothing is read or written
    int MaxRecFiles = 5;

    // Replaces the list by the stored one (at most MaxRecFiles non-empty paths).
    void Load();
    // Puts path at the top: a path already listed moves up, a new one is inserted and the
    // oldest entry beyond MaxRecFiles drops out. The store is then rewritten.
    void AddRecentFile(std::string_view path);

    const std::vector<std::string>& Paths() const { return paths_; }

private:
    // The stored list in values ("Num", "File1", ...), at most MaxRecFiles non-empty paths.
    std::vector<std::string> PathsOf(const SettingsStore::Section& values) const;

    SettingsStore* store_;
    std::vector<std::string> paths_;
};

// The caption of the menu entry at position (from 1): "&" + position + " " + path, with every
// '&' of the path doubled so that the menu shows it.
std::string RecentEntryCaption(int position, std::string_view path);

}  // namespace fento
