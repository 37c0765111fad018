/*
 * Loads each .dat sample of the examples folder into a fake input editor and requires
 * ValidateInput to accept it with the status " Validation OK".
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "inputdata/FakeInputEditor.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "shell/inputdata/InputDataReader.h"

using namespace fento;

// Every sample problem of examples/ is a valid input-data text.
TEST(ExampleProblems, EverySampleIsValidInput) {
    const std::filesystem::path folder = std::filesystem::path(FENTO_TEST_DATA_DIR) / ".." / ".." / "examples";
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".dat") continue;
        ++samples;
        std::string bytes;
        ASSERT_TRUE(platform::ReadFileBytes(entry.path(), bytes));
        // Converted so that the editor gets UTF-8 text with LF-only line ends.
        std::string text = platform::Cp1252ToUtf8(bytes);
        std::erase(text, '\r');
        FakeInputEditor editor;
        editor.SetText(text);
        State state;
        platform::RecordingDiagnostics diagnostics;
        EXPECT_TRUE(ValidateInput(state, editor, diagnostics)) << entry.path() << editor.StatusText;
        EXPECT_EQ(editor.StatusText, " Validation OK") << entry.path();
    }
    // Guards against a wrong folder: with no .dat files, the loop would pass without checking
    // anything.
    EXPECT_GT(samples, 0);
}
