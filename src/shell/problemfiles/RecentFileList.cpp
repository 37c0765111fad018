#include "shell/problemfiles/RecentFileList.h"

#include <algorithm>

#include "core/NumberText.h"

namespace fento {

void TRecentFileList::Load() {
    paths_.clear();
    if (IniFileName.empty() || store_ == nullptr) return;
    int count = 0;
    if (auto num = store_->ReadValue(IniFileName, SectionName, "Num"))
        if (!TryParseInt(Trim(*num), count)) count = 0;
    // The count comes from outside: never read more entries than the list keeps.
    count = std::clamp(count, 0, MaxRecFiles);
    for (int n = 1; n <= count; ++n) {
        auto path = store_->ReadValue(IniFileName, SectionName, "File" + std::to_string(n));
        if (path && !path->empty()) paths_.push_back(*path);
    }
}

void TRecentFileList::AddRecentFile(std::string_view path) {
    const auto add = [&] {
        // Names that differ only in case are different files here, so the match is exact.
        const auto found = std::find(paths_.begin(), paths_.end(), path);
        if (found != paths_.end()) paths_.erase(found);
        paths_.insert(paths_.begin(), std::string(path));
        if (static_cast<int>(paths_.size()) > std::max(MaxRecFiles, 0))
            paths_.resize(static_cast<std::size_t>(std::max(MaxRecFiles, 0)));
    };
    if (IniFileName.empty() || store_ == nullptr) {
        add();
        return;
    }
    // Other programs of the same user (parallel batch jobs) may have changed the list since it
    // was loaded: the path is added to the list as it is stored now, and the list is written
    // back whole, with a count that matches its entries.
    store_->RewriteKey(IniFileName, SectionName, [&](SettingsStore::Section& values) {
        paths_ = PathsOf(values);
        add();
        values.clear();
        values["Num"] = std::to_string(paths_.size());
        for (std::size_t n = 0; n < paths_.size(); ++n) values["File" + std::to_string(n + 1)] = paths_[n];
    });
}

std::vector<std::string> TRecentFileList::PathsOf(const SettingsStore::Section& values) const {
    std::vector<std::string> paths;
    int count = 0;
    if (const auto num = values.find("Num"); num != values.end())
        if (!TryParseInt(Trim(num->second), count)) count = 0;
    // The count comes from outside: never read more entries than the list keeps.
    count = std::clamp(count, 0, MaxRecFiles);
    for (int n = 1; n <= count; ++n)
        if (const auto path = values.find("File" + std::to_string(n)); path != values.end() && !path->second.empty())
            paths.push_back(path->second);
    return paths;
}

std::string RecentEntryCaption(int position, std::string_view path) {
    std::string caption = "&" + std::to_string(position) + " ";
    for (char c : path) {
        if (c == '&') caption += '&';
        caption += c;
    }
    return caption;
}

}  // namespace fento
