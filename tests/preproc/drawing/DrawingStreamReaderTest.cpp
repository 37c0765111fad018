/*
 * Checks that the drawing stream reader loads streams of each older layout and of the present
 * writer, turns damaged input into a failure that leaves the open drawing as it was, and resolves
 * attachments quickly. OldStream builds older streams byte by byte with the Bytes builder. It
 * picks the header, ID width, point size and optional sections from the version number. Other
 * tests splice records after the first 694 bytes of an empty drawing's stream, or damage a stream
 * that StreamOf wrote. ReadDrawingStream works on bytes in memory and LoadDrawingFile on a file
 * and a document; each run reports its message boxes through a RecordingDiagnostics that the tests
 * inspect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>

#include "../SampleDrawing.h"
#include "../StreamBytes.h"
#include "preproc/drawing/DrawingStreamReader.h"
#include "preproc/drawing/DrawingStreamWriter.h"

using namespace fento;
using namespace fento::testing;

namespace {

// Generator names in the order OldStream writes its creator table; the order matters when
// firstTableId numbers them one after another, so cdLines1 gets firstTableId and reflabel gets
// firstTableId + 2.
const char* const GeneratorNames[] = {
    "cdLines1", "Matlabels", "reflabel", "cdPointsPic", "cdLines2", "cdLines3", "cdLinesBC",
    "cdLabelsBC1", "expLabel", "cdLinesCutOut", "cdPoints1", "LineDependsTemp1",
    "cdLabelsTempLine", "DimLines1", "DimLines2", "cdTextlabsTLine", "BCPointLabel",
    "cdPointsMatLab", "LineDependsmatLabel", "cdLabelsMatLab", "cdPointsPoly", "cdPolygons1"};

// A stream of version v as an older writer made it: two layers, a material box (full record)
// and a reference point. pipeId and refId are the creator IDs the writing program used; its
// creator table names the generators with IDs from firstTableId on.
std::string OldStream(int v, bool utf16, int pipeId = 112, int refId = 120, int firstTableId = -1) {
    Bytes b;
    // Creator and object IDs take four bytes before version 8336 and two bytes from it on; the id
    // lambda switches on this, so every record of one stream uses one width.
    const bool wideIds = v < 8336;
    const auto id = [&](int value) { wideIds ? b.I32(value) : b.I16(value); };
    // Before version 8192 each point carries a third 32-bit value, written as -1, after x and y.
    const auto point = [&](int x, int y) { b.I32(x).I32(y); if (v < 8192) b.I32(-1); };
    // From 17664 the header is the negated version, a zero, 7, the application version and a
    // 32-bit word that is non-zero for UTF-16 text. From 8196 it is a shorter header of 16-bit
    // fields. Below 8196 there is no header at all.
    if (v >= 17664) b.I16(-v).I16(0).I32(7).I32(0x06000300).I32(utf16 ? 150994944 : 0);
    else if (v >= 8196) b.I16(-v).I16(7).I16(0x6030).I16(utf16 ? 0x9000 : 0);
    // Creator table, present from 12290: for each generator a 32-bit name length, the name, and
    // the ID the writing program used.
    if (v >= 12290) {
        Bytes table;
        int next = firstTableId;
        const std::pair<const char*, int> known[] = {{"cdLines1", 112}, {"reflabel", 120}};
        for (const char* name : GeneratorNames) {
            // With firstTableId set, IDs run in GeneratorNames order (10, 11, 12 and on in the
            // foreign-ID test). Otherwise only cdLines1 and reflabel get 112 and 120, and every
            // other name gets 0.
            int tableId = next >= 0 ? next++ : 0;
            if (firstTableId < 0)
                for (const auto& [knownName, knownId] : known)
                    if (std::string_view(name) == knownName) tableId = knownId;
            table.I32(std::string_view(name).size()).Chars(name, utf16).I32(tableId);
        }
        // The table is built separately first, so that its byte size can be written ahead of it.
        b.I32(table.Data.size()).Raw(table.Data);
    }
    // Counters: from 12352 a count of 2 and then the two values; older streams have six fixed
    // 16-bit values and no count, which is why the test expects 2 or 6 counters.
    if (v >= 12352) b.I16(2).I16(5).I16(1);
    else b.I16(5).I16(1).I16(0).I16(0).I16(0).I16(0);
    // Layer count: two layers follow, each ended by id(-32767).
    b.I32(2);
    // Layer 1: the material box.
    if (v >= 8196) b.I32(4).Chars("Mats", utf16).Chars(std::string(1, '\0'), utf16);
    id(pipeId);
    id(1);
    // Flags come next, then the first corner; from 8196 a 16-bit value sits between the two
    // corners.
    b.I16(0);
    point(10, 20);
    if (v >= 8196) b.I16(0);
    point(110, 70);
    // The fixed-size name field and the material values of the full record, which the test reads
    // back as MaterialIndex 3 and Z2 100.
    b.Raw(Hex("05 53 74 65 65 6C") + Zeros(45)).I32(3).U8(0).I32(0).I32(0).I32(100).I32(0).I32(100).I32(0);
    // -32767 in the ID position ends the layer.
    id(-32767);
    // Layer 2: the reference point.
    if (v >= 8196) b.I32(4).Chars("Refs", utf16).Chars(std::string(1, '\0'), utf16);
    id(refId);
    id(2);
    b.I16(0);
    point(-5, 6);
    if (v >= 8196) b.I16(0);
    // Label text X with its length and terminator. From 8196 a stored frame (20, 9, 1, 2) follows;
    // with older streams the reader estimates a frame from the text.
    b.I32(1).Chars("X", utf16).Chars(std::string(1, '\0'), utf16);
    if (v >= 8196) b.I32(20).I32(9).I32(1).I32(2);
    // PointY and PointZ, which the test expects back as 30 and 40.
    b.I32(30).I32(40);
    id(-32767);
    return b.Data;
}

// Writes the bytes to a file with a fixed name in the temp directory and returns its path. A
// second call with the same name overwrites the file, and callers remove it themselves.
std::filesystem::path TempFile(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("fento_reader_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(DrawingStreamReader, ReadsEveryOlderVersion) {
    struct Case {
        int version;
        bool utf16;
    };
    // The versions sit on either side of each step in OldStream: 8192/8196 for points, header and
    // names, 8336 for ID width, 12290 for the creator table, 12352 for counted counters and 17664
    // for the long header.
    const Case cases[] = {{4608, false}, {8196, false}, {8257, false}, {8336, true},
                          {12290, false}, {12352, true}, {17664, true}, {17969, false}};
    for (const Case& c : cases) {
        platform::RecordingDiagnostics diagnostics;
        const DrawingReadResult result = ReadDrawingStream(OldStream(c.version, c.utf16), {}, diagnostics);
        ASSERT_EQ(result.Status, DrawingReadStatus::Loaded) << c.version;
        const bool hasHeader = c.version >= 8196;
        // A headerless stream carries no version of its own, so the reader reports 4608 for it.
        EXPECT_EQ(result.Header.Version, hasHeader ? c.version : 4608);
        EXPECT_EQ(result.Header.ApplicationVersion, hasHeader ? 0x06000300u : 0u) << c.version;
        const DrawingContent& content = *result.Content;
        ASSERT_EQ(content.Layers.size(), 2u) << c.version;  // exactly the layers stored
        EXPECT_EQ(content.Layers[0].Name, hasHeader ? "Mats" : "") << c.version;
        EXPECT_EQ(content.Layers[1].Name, hasHeader ? "Refs" : "") << c.version;
        // Six counters for streams before 12352, where the fixed block has no count; two from
        // 12352.
        EXPECT_EQ(content.Counters.size(), c.version >= 12352 ? 2u : 6u) << c.version;

        const TPipeObj* box = FirstOf<TPipeObj>(content);
        ASSERT_NE(box, nullptr) << c.version;
        EXPECT_EQ(std::tuple(box->X, box->Y, box->EndX, box->EndY, box->MaterialIndex, box->Z2),
                  std::tuple(10, 20, 110, 70, 3, 100)) << c.version;
        EXPECT_EQ(box->Name.Text(), "Steel");
        const TRefObj* reference = FirstOf<TRefObj>(content);
        ASSERT_NE(reference, nullptr) << c.version;
        EXPECT_EQ(reference->Text, "X");
        EXPECT_EQ(std::tuple(reference->X, reference->Y, reference->PointY, reference->PointZ),
                  std::tuple(-5, 6, 30, 40)) << c.version;
        // Streams with a header return the stored frame; older ones get the frame
        // EstimatedLabelFrame derives from the text.
        EXPECT_EQ(reference->Frame, (hasHeader ? LabelFrame{20, 9, 1, 2} : EstimatedLabelFrame("X")))
            << c.version;
    }
}

TEST(DrawingStreamReader, ForeignCreatorIdsAreMappedThroughTheCreatorTable) {
    platform::RecordingDiagnostics diagnostics;
    // The table numbers generators from 10, so the box written with ID 10 is cdLines1 and the
    // reference written with ID 12 is reflabel; no question box may appear.
    const std::string stream = OldStream(17969, true, 10, 12, 10);  // reflabel is third: 12
    const DrawingReadResult result = ReadDrawingStream(stream, {}, diagnostics);
    ASSERT_EQ(result.Status, DrawingReadStatus::Loaded);
    EXPECT_TRUE(diagnostics.Boxes.empty());
    ASSERT_NE(FirstOf<TPipeObj>(*result.Content), nullptr);
    // After mapping, CreatorId holds the program's own ID: 112 for cdLines1 and 120 for reflabel.
    EXPECT_EQ(FirstOf<TPipeObj>(*result.Content)->CreatorId, 112);
    EXPECT_EQ(FirstOf<TRefObj>(*result.Content)->CreatorId, 120);
}

TEST(DrawingStreamReader, MapFileIsOfferedWhenTheStreamHasNoCreatorTable) {
    // Version 8336 has no creator table, so IDs 10 and 12 cannot be mapped and the reader asks for
    // a map file.
    const std::string stream = OldStream(8336, false, 10, 12);
    struct Case {
        std::string mapText;
        platform::Button answer;
        DrawingReadStatus status;
        std::string lastBox;
    };
    // A full map, with name, foreign ID and own ID on each line between map*** and end***, loads.
    // A map without the map*** line fails with "map not found". Cancelling the question fails, and
    // no second box is checked.
    const Case cases[] = {
        {"FENTO map\r\nmap***\r\ncdLines1 10 112\r\nreflabel 12 120\r\nend***\r\n",
         platform::ButtonYes, DrawingReadStatus::Loaded, "wrong file version - load map file?"},
        {"cdLines1 10 112\r\n", platform::ButtonYes, DrawingReadStatus::Failed, "map not found"},
        {"map***\r\ncdLines1 10 112\r\n", platform::ButtonCancel, DrawingReadStatus::Failed, ""},
    };
    for (const Case& c : cases) {
        const auto mapPath = TempFile("test.map", c.mapText);
        platform::RecordingDiagnostics diagnostics;
        // The scripted answer replies to the first question box; ChooseMapFile then supplies the
        // path without a dialog.
        diagnostics.ScriptedAnswers = {c.answer};
        DrawingReadOptions options;
        options.ChooseMapFile = [&] { return std::optional(mapPath); };
        const DrawingReadResult result = ReadDrawingStream(stream, options, diagnostics);
        EXPECT_EQ(result.Status, c.status) << c.mapText;
        ASSERT_FALSE(diagnostics.Boxes.empty());
        EXPECT_EQ(diagnostics.Boxes[0].Text, "wrong file version - load map file?");
        if (c.status == DrawingReadStatus::Loaded) {
            EXPECT_EQ(diagnostics.Boxes.size(), 1u);
            EXPECT_EQ(FirstOf<TRefObj>(*result.Content)->CreatorId, 120);
        } else {
            if (!c.lastBox.empty()) {
                EXPECT_EQ(diagnostics.Boxes[1].Text, c.lastBox);
            }
            // Every failure ends with the same closing box, whatever caused it.
            EXPECT_EQ(diagnostics.Boxes.back().Text,
                      "The drawing could not be read. The drawing was not changed.");
        }
        std::filesystem::remove(mapPath);
    }
}

TEST(DrawingStreamReader, DamagedFileLeavesThePresentDrawingAndSaysSo) {
    DrawingDocument sample;
    FillSampleDrawing(sample);
    const std::string valid = StreamOf(sample.Content());
    // A copy in which each temperature line points its second end at number 99, which no object
    // has, so resolving that reference fails.
    DrawingContent unresolved = sample.Content();
    unresolved.ForEachObject([](TcdObject& object) {
        if (auto* line = dynamic_cast<TTempLineObj*>(&object)) line->SecondAttachment.Number = 99;
    });
    std::string unknownCreator = valid;
    // The offset is the 694-byte prefix, the counter count and two bytes per counter, the layer
    // count, the first layer's name length and 14 bytes for a six-character UTF-16 name and its
    // null. The changed byte therefore lands where the first creator ID of that layer is read.
    unknownCreator[694 + 2 + 2 * sample.Content().Counters.size() + 4 + 4 + 2 * 7] = char(0xE7);

    struct Case {
        const char* what;
        std::string bytes;
    };
    // 10 bytes ends inside the 16-byte header, 300 inside the creator table that runs to byte 694,
    // and dropping 3 bytes cuts into the end of the last layer.
    const Case cases[] = {
        {"empty file", ""},
        {"cut inside the header", valid.substr(0, 10)},
        {"cut inside the creator table", valid.substr(0, 300)},
        {"cut inside the last layer", valid.substr(0, valid.size() - 3)},
        {"unknown creator ID", unknownCreator},
        {"reference to no object", StreamOf(unresolved)},
    };
    for (const Case& c : cases) {
        DrawingDocument document;
        // An object already in the document; its stream is compared before and after, to show that
        // a failed load changes nothing.
        auto& kept = document.AddNew<TPipeObj>(Creator::cdLines1);
        kept.Name.SetText("kept");
        const std::string before = StreamOf(document.Content());
        const auto path = TempFile("damaged.Q7P", c.bytes);
        platform::RecordingDiagnostics diagnostics;
        std::string bytes;
        // bytes receives what LoadDrawingFile read; only the status, the document and the boxes
        // are checked.
        const DrawingReadResult result = LoadDrawingFile(path, document, {}, bytes, diagnostics);
        EXPECT_EQ(result.Status, DrawingReadStatus::Failed) << c.what;
        EXPECT_EQ(StreamOf(document.Content()), before) << c.what;
        ASSERT_FALSE(diagnostics.Boxes.empty()) << c.what;
        // Unlike ReadDrawingStream's closing box in the map test, this final box names the file
        // path.
        EXPECT_EQ(diagnostics.Boxes.back().Text, "The drawing in " + path.string() +
                                                     " could not be read. The drawing was not changed.");
        std::filesystem::remove(path);
    }
}

TEST(DrawingStreamReader, GeneralClassesAreKeptByteForByte) {
    // The first 694 bytes of an empty drawing's stream are the 16 header bytes, the 4-byte table
    // length and the 674-byte creator table, as the writer test lays them out. The test supplies
    // its own counters and layers after them.
    const std::string prefix = StreamOf(DrawingContent{}).substr(0, 694);
    Bytes b;
    // A counter count of 2 with values 6 and 1, then 8 layers; layer 1 is named Kit.
    b.Raw(prefix).I16(2).I16(6).I16(1).I32(8);
    b.I32(3).Chars("Kit", true).I16(0);
    // A material label (counter group 1) and a dimension line that belongs to it.
    b.I16(113).I16(1).I16(0).I32(1).I32(2).I16(100).I32(2).Chars("ab", true).I16(0)
        .I32(10).I32(20).I32(0).I32(0);
    // IDs are the program's creator IDs (113 Matlabels, 146 DimLines1); the dimension line ends
    // with the creator and number of its label, 113 and 1.
    b.I16(146).I16(1).I16(0).I32(0).I32(0).I16(0).I32(5).I32(5).I32(77).I16(113).I16(1);
    // Two corner points and a polygon through them.
    b.I16(153).I16(2).I16(0).I32(0).I32(0).I16(0);
    b.I16(153).I16(3).I16(0).I32(9).I32(9).I16(0);
    // The cdPolygons1 record (154) lists two vertices by creator and number: cdPointsPoly points 2
    // and 3.
    b.I16(154).I16(4).I16(0).I32(0).I32(0).I32(2).I16(153).I16(2).I16(153).I16(3)
        .I32(0).I32(0).I32(9).I32(9);
    // A text label with a text part that carries a break list.
    b.I16(148).I16(5).I16(0).I32(3).I32(4).I16(0);
    b.I16(148).I16(6).I16(0).I32(3).I32(4).I16(0).I32(1).Chars("t", true).I16(0)
        .Raw(Hex("0102030405060708")).I32(7).I16(4).I32(2).I32(4).Raw(Hex("AABBCCDD EEFF0011")).I16(0x55);
    b.I16(-32767);
    // Layers 2 to 8 are empty: a zero-length name with no null, then the end marker.
    for (int layer = 2; layer <= 8; ++layer) b.I32(0).I16(-32767);

    platform::RecordingDiagnostics diagnostics;
    const DrawingReadResult result = ReadDrawingStream(b.Data, {}, diagnostics);
    ASSERT_EQ(result.Status, DrawingReadStatus::Loaded);
    // The stream is written again and must match byte for byte, so every field of these classes
    // must survive reading, break list and trailing bytes included.
    EXPECT_EQ(StreamOf(*result.Content), b.Data);
    // The second layer was stored with a zero-length name, and that name stays empty after
    // reading.
    EXPECT_EQ(result.Content->Layers[1].Name, "");
}

TEST(DrawingStreamReader, MorvaDrawingKeepsItsLayersThroughLoadAndSave) {
    // A MORVA drawing of two layers in reduced records, loaded into a drawing and saved again.
    DrawingContent morva;
    morva.Layers.emplace_back("Mats", 10);
    morva.Layers.emplace_back("Refs", 10);
    auto box = std::make_unique<TPipeObj>();
    box->CreatorId = 112, box->Number = 1, box->EndX = 100, box->EndY = 50;
    box->Name.SetText("Steel");
    morva.Layers[0].Objects.push_back(std::move(box));
    auto reference = std::make_unique<TRefObj>();
    reference->CreatorId = 120, reference->Number = 2, reference->Text = "X";
    morva.Layers[1].Objects.push_back(std::move(reference));
    // A single counter with value 2.
    morva.Counters = {2};
    // StreamOf's second argument selects the reduced records.
    const std::string stored = StreamOf(morva, true);

    const auto path = TempFile("two-layers.Q6P", stored);
    DrawingDocument document;
    DrawingReadOptions options;
    // Q6PMode makes the reader expect reduced records; the reduced-record test shows the same kind
    // of bytes failing without it.
    options.Q6PMode = true;
    platform::RecordingDiagnostics diagnostics;
    std::string bytes;
    ASSERT_EQ(LoadDrawingFile(path, document, options, bytes, diagnostics).Status, DrawingReadStatus::Loaded);
    std::filesystem::remove(path);
    EXPECT_EQ(document.Content().Layers.size(), 2u);
    EXPECT_EQ(StreamOf(document.Content(), true), stored);

    // A boundary-condition box drawn then brings the program's layers up to its own.
    document.AddNew<TBCObj>(Creator::cdLinesBC);
    // The BC box goes to layer index 3, "BC:s" in the program's list. The drawing grows to four
    // layers: the loaded names stay and the added layer 2 takes the program's name.
    ASSERT_EQ(document.Content().Layers.size(), 4u);
    EXPECT_EQ(document.Content().Layers[1].Name, "Refs");
    EXPECT_EQ(document.Content().Layers[2].Name, "Reference points");
    EXPECT_EQ(document.Content().Layers[3].Objects.size(), 1u);
}

TEST(DrawingStreamReader, PictureRecordReadsNothingAndIsDroppedOnSaving) {
    const std::string prefix = StreamOf(DrawingContent{}).substr(0, 694);
    const auto stream = [&](bool withPicture) {
        Bytes b;
        // After the prefix: a counter count of 1 with value 3, then one layer with a zero-length
        // name.
        b.Raw(prefix).I16(1).I16(3).I32(1).I32(0);
        if (withPicture) b.I16(124);  // a picture object: its creator ID and nothing more
        // A reference point: creator 120, number 2, flags, point (-5, 6), the 16-bit field, text X
        // with its null, the frame, then PointY and PointZ 30 and 40.
        b.I16(120).I16(2).I16(0).I32(-5).I32(6).I16(0).I32(1).Chars("X", true).I16(0)
            .I32(16).I32(8).I32(0).I32(0).I32(30).I32(40);
        b.I16(-32767);
        return b.Data;
    };
    platform::RecordingDiagnostics diagnostics;
    const DrawingReadResult result = ReadDrawingStream(stream(true), {}, diagnostics);
    ASSERT_EQ(result.Status, DrawingReadStatus::Loaded);
    // The picture record is recognised even though it has no body, so no diagnostic is raised.
    EXPECT_TRUE(diagnostics.Boxes.empty());
    const auto& objects = result.Content->Layers.at(0).Objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->Class(), ObjectClass::Picture);
    const auto* reference = dynamic_cast<const TRefObj*>(objects[1].get());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(std::tuple(reference->X, reference->Y, reference->Text, reference->PointY, reference->PointZ),
              std::tuple(-5, 6, std::string("X"), 30, 40));
    // Pictures write no bytes (see the writer test), so the saved stream equals the one built
    // without the picture record.
    EXPECT_EQ(StreamOf(*result.Content), stream(false));
}

// Every attachment is looked up when a drawing is read: a lookup that searched the drawing
// made a file of many points and many attached labels load in a time that grew with their
// product (tens of seconds here), with the program deaf to signals meanwhile.
TEST(DrawingStreamReader, ManyAttachmentsResolveInLinearTime) {
    // 32000 points times 100000 labels: a search per reference would touch about 3.2e9 object
    // pairs.
    constexpr int pointCount = 32000, labelCount = 100000;
    DrawingDocument document;
    std::vector<ObjectRef> points;
    for (int n = 0; n < pointCount; ++n) {
        auto& point = document.AddNew<TPointObj>(Creator::cdPoints1);
        point.X = n, point.Y = -n;
        points.push_back(point.Ref());
    }
    for (int n = 0; n < labelCount; ++n) {
        auto& label = document.AddNew<TLabelObj>(Creator::cdLabelsBC1);
        // FlagFirstPointSlave ties the label's first point to FirstAttachment, so after reading
        // the label sits at that point.
        label.Flags = FlagFirstPointSlave;
        // Label n refers to point 31999 - n % 32000: label 0 to the last point, label 1 to the one
        // before it, and on backwards through the drawing.
        label.FirstAttachment = points[static_cast<std::size_t>(pointCount - 1 - n % pointCount)];
    }
    const std::string stream = StreamOf(document.Content());

    platform::RecordingDiagnostics diagnostics;
    const auto start = std::chrono::steady_clock::now();
    const DrawingReadResult result = ReadDrawingStream(stream, {}, diagnostics);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(result.Status, DrawingReadStatus::Loaded);
    // A search per reference takes minutes here; the index well under a second in an optimised
    // build, and some seconds with the sanitizers' checks.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(seconds, 5.0);
#else
    EXPECT_LT(seconds, 60.0);
#endif
    // Each label followed its point, the last point first.
    int checked = 0;
    result.Content->ForEachObject([&](TcdObject& object) {
        // Only the first three labels in iteration order are checked. Point n was placed at (n,
        // -n), so label k must sit at (31999 - k, -(31999 - k)).
        if (object.Class() != ObjectClass::Label || checked >= 3) return;
        EXPECT_EQ(std::tuple(object.X, object.Y), std::tuple(pointCount - 1 - checked, -(pointCount - 1 - checked)));
        ++checked;
    });
    EXPECT_EQ(checked, 3);
}
