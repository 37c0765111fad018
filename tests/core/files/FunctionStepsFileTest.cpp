/*
 * Checks that step files are written as Windows text and read back to the same lines, that a
 * missing file leaves the target untouched, and how SetStepsFileName names the first and later
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/FunctionStepsFile.h"
#include "core/State.h"

using namespace fento;

TEST(StepsFile, SavesWindowsTextAndReadsItBack) {
    const auto folder = std::filesystem::temp_directory_path() / "fento_steps_file_test";
    std::filesystem::create_directories(folder);
    const auto path = folder / "WALL.FUN";
    const std::vector<std::string> lines{"% outdoor °C", "0\t-5", "1d 3"};
    ASSERT_TRUE(SaveStepsFile(path, lines));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Lines end in CR LF and the degree sign is stored as the single byte 0xB0, which
    // LoadStepsFile turns back into the text held in lines.
    EXPECT_EQ(bytes, "% outdoor \xB0" "C\r\n0\t-5\r\n1d 3\r\n");
    std::vector<std::string> read;
    ASSERT_TRUE(LoadStepsFile(path, read));
    EXPECT_EQ(read, lines);
    std::vector<std::string> kept{"kept"};
    EXPECT_FALSE(LoadStepsFile(folder / "none.fun", kept));
    EXPECT_EQ(kept, std::vector<std::string>{"kept"});
    std::filesystem::remove_all(folder);
}

TEST(SetStepsFileName, FirstNameIsTheDefaultStepsName) {
    FileNames files;
    files.CurrentFileName = "/home/user/Problems/wall.dat";
    // The first call ignores the chosen path and names the file from the project's stem,
    // upper-cased, with .FUN. The second call stores the chosen path whole.
    EXPECT_EQ(SetStepsFileName(files, "/data/chosen.fun"), "Function 1 - WALL.FUN     ");
    EXPECT_EQ(files.FunctionFileName, "WALL.FUN");
    EXPECT_EQ(SetStepsFileName(files, "/data/chosen.fun"), "Function 1 - CHOSEN.FUN     ");
    EXPECT_EQ(files.FunctionFileName, "/data/chosen.fun");
}
