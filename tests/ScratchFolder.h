#pragma once
// A fresh folder per test under the system's temporary directory, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileIO.h"

namespace fento::testing {

class ScratchFolder : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps apart the folders of test runs that go on at the same time (other
        // builds on the same machine run the same tests).
        std::string name = std::string("fento-") + info->test_suite_name() + "-" + info->name() +
                           "-" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Put(const std::string& name, const std::string& bytes = "") {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::string bytes;
        EXPECT_TRUE(platform::ReadFileBytes(path, bytes).Ok) << path;
        return bytes;
    }
};

}  // namespace fento::testing
