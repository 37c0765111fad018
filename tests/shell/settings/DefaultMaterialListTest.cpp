/*
 * Tests listing the material files of a folder, writing the list file that names the initial
 * material file, and reading that choice back. Each test gets its own emptied scratch folder
 * through MaterialFolder. ListMaterialFiles supplies the entries that WriteDefaultMaterialList
 * writes, and ReadInitialMaterialFile reads the first row of that file. A failed write returns
 * false and reports one message box.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FileIO.h"
#include "shell/settings/DefaultMaterialList.h"

using namespace fento;

namespace {

// Owns a temporary folder for one test: the constructor clears and recreates it, the destructor
// deletes it with everything written inside.
struct MaterialFolder {
    std::filesystem::path Path;
    MaterialFolder() {
        // The random seed and test name keep folders of different tests apart and clear leftovers
        // of an earlier run with the same seed.
        Path = std::filesystem::temp_directory_path() /
               ("fento-mtl-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~MaterialFolder() { std::filesystem::remove_all(Path); }
    // Writes exactly the given number of bytes, so a file's size alone sets the kilobyte figure
    // listed for it.
    void Write(const std::string& name, std::size_t bytes) const {
        std::ofstream(Path / name, std::ios::binary) << std::string(bytes, 'x');
    }
};

}  // namespace

TEST(DefaultMaterialList, ListsMaterialFilesOfAnyCase) {
    MaterialFolder folder;
    folder.Write("en_din.mtl", 1536);     // 1.5 kb: ties to even, 2
    folder.Write("Default.MTL", 2560);    // 2.5 kb: ties to even, 2
    folder.Write("notes.txt", 10);
    // The .txt file and the folder named like a material file are both left out, leaving two
    // entries.
    std::filesystem::create_directory(folder.Path / "old.mtl");
    const auto entries = ListMaterialFiles(folder.Path);
    ASSERT_EQ(entries.size(), 2u);
    // Names are listed in upper case and sorted, DEFAULT.MTL before EN_DIN.MTL, while FileName
    // keeps the spelling on disk.
    EXPECT_EQ(entries[0].Name, "DEFAULT.MTL");
    EXPECT_EQ(entries[0].SizeKb, "2");
    EXPECT_EQ(entries[0].Notes, "");
    EXPECT_EQ(entries[1].Name, "EN_DIN.MTL");
    EXPECT_EQ(entries[1].SizeKb, "2");
    EXPECT_EQ(entries[1].Notes, "In German");
    EXPECT_EQ(entries[1].FileName, "en_din.mtl");
    EXPECT_EQ(entries[1].Folder, folder.Path);
    // A folder that does not exist yields an empty list, not an error.
    EXPECT_TRUE(ListMaterialFiles(folder.Path / "missing").empty());
}

TEST(DefaultMaterialList, WritesTheChoiceThatTheEditorReadsAtStart) {
    MaterialFolder folder;
    // With no list file yet, the read falls back to "DEFAULT.MTL".
    EXPECT_EQ(ReadInitialMaterialFile(folder.Path), "DEFAULT.MTL");
    folder.Write("A.MTL", 89);
    folder.Write("B.MTL", 89);
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(WriteDefaultMaterialList(folder.Path, "B.MTL", ListMaterialFiles(folder.Path),
                                         diagnostics));
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(folder.Path / DefaultMaterialListName, bytes));
    // The chosen file fills the first row, then a blank line, each listed file on its own line, a
    // blank line and a closing note, all ending in CRLF.
    EXPECT_EQ(bytes,
              "B.MTL\r\n\r\nA.MTL\r\nB.MTL\r\n\r\nThe material file on the first row will be used "
              "as the initial one when FENTO starts.\r\n");
    EXPECT_EQ(ReadInitialMaterialFile(folder.Path), "B.MTL");
    EXPECT_TRUE(diagnostics.Boxes.empty());
}

TEST(DefaultMaterialList, SkipsLeadingEmptyLinesWhenReading) {
    MaterialFolder folder;
    // Empty and space-only lines before the name are skipped and the spaces around the name are
    // trimmed.
    std::ofstream(folder.Path / DefaultMaterialListName, std::ios::binary) << "\r\n  \r\n  EN.MTL \r\n";
    EXPECT_EQ(ReadInitialMaterialFile(folder.Path), "EN.MTL");
}

TEST(DefaultMaterialList, ReportsItsOwnWriteError) {
    platform::RecordingDiagnostics diagnostics;
    // A folder that cannot be written makes the call return false and report one box naming the
    // list file.
    EXPECT_FALSE(WriteDefaultMaterialList("/nonexistent-folder/fento", "A.MTL", {}, diagnostics));
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text,
              "Could not save file Default_MTL_Filename.txt. Make sure it is not write-protected!");
}
