/*
 * Covers the recent-file list, which keeps paths newest first up to MaxRecFiles and, when
 * IniFileName is set, mirrors them into the settings store's RecentFiles section as Num and File1
 * to FileN; Load reads that back, skipping entries it cannot use.
 */
#include "shell/problemfiles/RecentFileList.h"

#include <gtest/gtest.h>

namespace fento {
namespace {

// Absent keys read as "<missing>" so they can be told apart from empty values.
std::string Stored(MemorySettingsStore& store, const std::string& name) {
    return store.ReadValue("RecFile", "RecentFiles", name).value_or("<missing>");
}

TRecentFileList MainWindowList(MemorySettingsStore& store) {
    TRecentFileList list(&store);
    list.IniFileName = "RecFile";
    list.MaxRecFiles = 10;
    return list;
}

TEST(RecentFileList, EleventhPathDropsTheOldestAndTheStoreFollows) {
    MemorySettingsStore store;
    TRecentFileList list = MainWindowList(store);
    // With a cap of ten, the eleventh add drops f1, leaving f11 first and f2 last, and File11 is
    // never written.
    for (int n = 1; n <= 11; ++n) list.AddRecentFile("/p/f" + std::to_string(n) + ".dat");
    ASSERT_EQ(list.Paths().size(), 10u);
    EXPECT_EQ(list.Paths().front(), "/p/f11.dat");
    EXPECT_EQ(list.Paths().back(), "/p/f2.dat");
    EXPECT_EQ(Stored(store, "Num"), "10");
    EXPECT_EQ(Stored(store, "File1"), "/p/f11.dat");
    EXPECT_EQ(Stored(store, "File10"), "/p/f2.dat");
    EXPECT_EQ(Stored(store, "File11"), "<missing>");
}

TEST(RecentFileList, ReopeningMovesTheEntryUpWithoutDuplicateAndCaseMatters) {
    MemorySettingsStore store;
    TRecentFileList list = MainWindowList(store);
    // The second b.q7p moves to the front instead of repeating, while B.q7p differs by case and
    // becomes a new entry: five adds give four paths.
    for (const char* path : {"/p/a.dat", "/p/b.q7p", "/p/c.dat", "/p/b.q7p", "/p/B.q7p"})
        list.AddRecentFile(path);
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/p/B.q7p", "/p/b.q7p", "/p/c.dat", "/p/a.dat"}));

    TRecentFileList reloaded = MainWindowList(store);
    reloaded.Load();
    EXPECT_EQ(reloaded.Paths(), list.Paths());
}

TEST(RecentFileList, LoadingTakesOnlyWhatTheStoreCanTrust) {
    struct Case {
        const char* num;
        std::vector<std::string> expected;
    } cases[] = {
        {"abc", {}},
        {"-3", {}},
        {"3", {"/a", "/c"}},  // File2 is empty
        {"99999999", {"/a", "/c", "/d"}},
    };
    // abc and -3 load nothing; 3 reads File1 to File3 and skips the empty File2; a huge count is
    // held to MaxRecFiles, so File1 to File4 give three paths and File5 is never read.
    for (const Case& c : cases) {
        MemorySettingsStore store;
        store.WriteValue("RecFile", "RecentFiles", "Num", c.num);
        for (auto [name, value] : {std::pair{"File1", "/a"}, {"File2", ""}, {"File3", "/c"},
                                   {"File4", "/d"}, {"File5", "/e"}})
            store.WriteValue("RecFile", "RecentFiles", name, value);
        TRecentFileList list(&store);
        list.IniFileName = "RecFile";
        list.MaxRecFiles = 4;
        list.Load();
        EXPECT_EQ(list.Paths(), c.expected) << c.num;
    }
}

TEST(RecentFileList, WithoutKeyTheListLivesInMemoryOnly) {
    MemorySettingsStore store;
    TRecentFileList list(&store);
    list.AddRecentFile("/p/a.dat");
    EXPECT_EQ(list.Paths().size(), 1u);
    EXPECT_TRUE(store.Values.empty());
}

TEST(RecentFileList, MenuCaptionShowsAmpersandsOfThePath) {
    // The number becomes the & accelerator, and each & of the path is doubled so it shows as
    // itself.
    EXPECT_EQ(RecentEntryCaption(3, "/p/R&D.dat"), "&3 /p/R&&D.dat");
}

}  // namespace
}  // namespace fento
