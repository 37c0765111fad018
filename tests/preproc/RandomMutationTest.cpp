/*
 * Feeds 3000 randomly damaged copies of a valid drawing stream, and 3000 of a valid two-record
 * material file, to their readers. Each copy must be either loaded into something consistent or
 * refused cleanly. A loaded drawing is written again in the same mode and must read back with as
 * many layers. Parsed material records are added to a fresh list, and the trailing count must
 * match the leftover bytes. Fixed seeds make each failing trial number repeatable.
 */
#include <gtest/gtest.h>

#include <random>

#include "SampleDrawing.h"
#include "preproc/drawing/DrawingStreamReader.h"
#include "preproc/drawing/DrawingStreamWriter.h"
#include "preproc/materials/MaterialFile.h"

using namespace fento;

namespace {

// Flips, overwrites, inserts or cuts a few bytes; the values favour lengths and counts.
std::string Mutate(std::string bytes, std::mt19937& random) {
    // From one to four edits per copy.
    const int edits = 1 + static_cast<int>(random() % 4);
    // Stops once the bytes are empty, because `random() % bytes.size()` would then divide by zero.
    for (int edit = 0; edit < edits && !bytes.empty(); ++edit) {
        const std::size_t at = random() % bytes.size();
        static constexpr unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x33};
        switch (random() % 5) {
        // Flips one of the eight bits of the chosen byte.
        case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1u << (random() % 8))); break;
        case 1: bytes[at] = static_cast<char>(values[random() % 6]); break;
        case 2: bytes.insert(at, 1, static_cast<char>(random())); break;
        // Cuts one to eight bytes; erase stops at the end of the string if fewer remain.
        case 3: bytes.erase(at, 1 + random() % 8); break;
        // Truncates at `at`, which empties the string when `at` is 0 and so ends the loop.
        default: bytes.resize(at); break;
        }
    }
    return bytes;
}

}  // namespace

TEST(RandomMutation, DamagedDrawingStreamsAreReadOrRefusedCleanly) {
    DrawingDocument sample;
    fento::testing::FillSampleDrawing(sample);
    platform::BinaryWriter writer;
    WriteDrawingStream(sample.Content(), false, writer);
    const std::string valid = writer.TakeBytes();
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::string damaged = Mutate(valid, random);
        platform::RecordingDiagnostics diagnostics;
        DrawingReadOptions options;
        // Trials 0, 7, 14, … are read in Q6P mode, and a loaded result is rewritten in that same
        // mode.
        options.Q6PMode = trial % 7 == 0;
        const DrawingReadResult result = ReadDrawingStream(damaged, options, diagnostics);
        if (result.Status == DrawingReadStatus::Loaded) {
            // A loaded stream's settings must start within the damaged bytes.
            ASSERT_LE(result.SettingsOffset, damaged.size());
            platform::BinaryWriter again;
            WriteDrawingStream(*result.Content, options.Q6PMode, again);
            // What was read is written whole: it reads back with the same layers.
            const DrawingReadResult reread = ReadDrawingStream(again.Bytes(), options, diagnostics);
            ASSERT_EQ(reread.Status, DrawingReadStatus::Loaded) << trial;
            EXPECT_EQ(reread.Content->Layers.size(), result.Content->Layers.size()) << trial;
        } else {
            // Anything not loaded must be the Failed status, with no content.
            ASSERT_EQ(result.Status, DrawingReadStatus::Failed);
            EXPECT_FALSE(result.Content.has_value());
        }
    }
}

TEST(RandomMutation, DamagedMaterialFilesAreReadOrRefusedCleanly) {
    MaterialList list;
    AddReservedEntries(list);
    // Only the first two records are kept, so each edit lands in a small input.
    const std::string valid = MaterialFileBytes(list).substr(0, 2 * TMaterialRecord::ByteCount);
    std::mt19937 random(89);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::string damaged = Mutate(valid, random);
        std::string error;
        std::size_t trailing = 0;
        if (const auto records = ParseMaterialFile(damaged, error, trailing)) {
            MaterialList loaded;
            MaterialAddReport report;
            platform::RecordingDiagnostics diagnostics;
            for (const TMaterialRecord& record : *records)
                AddCurrentRecord(loaded, record, false, report, diagnostics);
            AddReservedEntries(loaded);
            // Trailing counts the bytes past the last whole record; 2 records plus 3 bytes gives
            // 3.
            EXPECT_EQ(trailing, damaged.size() % TMaterialRecord::ByteCount);
            // The rewritten file must still hold whole records only.
            EXPECT_EQ(MaterialFileBytes(loaded).size() % TMaterialRecord::ByteCount, 0u);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}
