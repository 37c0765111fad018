/*
 * Checks the bytes the drawing stream writer produces: the whole stream of an empty drawing,
 * single object records in full and reduced form, and round trips through the reader. RecordBytes
 * sends one object through StreamObject into a BinaryWriter, with a StreamFormat whose Q6PMode
 * picks the reduced form. LineHead builds the head shared by line records. Expected bytes come
 * from the Bytes builder or as hex, and round trips compare StreamOf of what ReadDrawingStream
 * returns with the written stream.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "preproc/drawing/DrawingDocument.h"
#include "preproc/drawing/DrawingStreamReader.h"
#include "preproc/drawing/DrawingStreamWriter.h"
#include "preproc/drawing/Generators.h"
#include "preproc/drawing/ProgramObjects.h"
#include "../StreamBytes.h"
#include "../SampleDrawing.h"

using namespace fento;
using namespace fento::testing;

namespace {

// Streams one object without header or layer framing, so the result is that object's record alone;
// for a picture it is an empty string.
std::string RecordBytes(const TcdObject& object, bool q6pMode) {
    platform::BinaryWriter writer;
    StreamFormat format;
    format.Q6PMode = q6pMode;
    object.StreamObject(writer, format);
    return writer.TakeBytes();
}

// Kit part of a line record: creator, number, flags, first point, rotation 0, second point.
std::string LineHead(int creator, int number, int flags, int x, int y, int x2, int y2) {
    return Bytes().I16(creator).I16(number).I16(flags).I32(x).I32(y).I16(0).I32(x2).I32(y2).Data;
}

}  // namespace

TEST(DrawingStreamWriter, EmptyDrawingIsHeaderCreatorTableCountersAndEightNamedLayers) {
    // The program's creator table in the order it is written, with IDs 112 to 154; even an empty
    // drawing writes the whole table.
    const std::pair<const char*, int> creators[] = {
        {"cdLines1", 112}, {"Matlabels", 113}, {"reflabel", 120}, {"cdPointsPic", 124},
        {"cdLines2", 133}, {"cdLines3", 134}, {"cdLinesBC", 139}, {"cdLabelsBC1", 140},
        {"expLabel", 141}, {"cdLinesCutOut", 142}, {"cdPoints1", 143},
        {"LineDependsTemp1", 144}, {"cdLabelsTempLine", 145}, {"DimLines1", 146},
        {"DimLines2", 147}, {"cdTextlabsTLine", 148}, {"BCPointLabel", 149},
        {"cdPointsMatLab", 150}, {"LineDependsmatLabel", 151}, {"cdLabelsMatLab", 152},
        {"cdPointsPoly", 153}, {"cdPolygons1", 154}};
    const char* layers[] = {"Images", "Materials", "Reference points", "BC:s", "Expansion points",
                            "Post-processor cut-out box", "Temp lines", "Temp lines circles"};
    Bytes table;
    for (const auto& [name, id] : creators)
        table.I32(std::string_view(name).size()).Chars(name, true).I32(id);
    // Each entry is a 4-byte length, two bytes per UTF-16 character and a 4-byte ID, so the 22
    // entries give 176 bytes plus the names.
    ASSERT_EQ(table.Data.size(), 674u);

    Bytes expected;
    // Fixed header bytes around the application identifier: 16 bytes in all before the table
    // length.
    expected.Raw(Hex("CF B9 00 00")).I32(ApplicationIdentifier).Raw(Hex("00 03 00 06 00 00 00 09"));
    // Table length 674, the table itself, a counter count of zero and a layer count of 8.
    expected.I32(674).Raw(table.Data).I16(0).I32(8);
    // Each layer has a name length, the UTF-16 name and a 16-bit null, then -32767 right away,
    // since it holds no objects.
    for (const char* name : layers)
        expected.I32(std::string_view(name).size()).Chars(name, true).I16(0).I16(-32767);

    EXPECT_EQ(StreamOf(DrawingDocument().Content()), expected.Data);
}

TEST(DrawingStreamWriter, ObjectRecordsInFullAndReducedForm) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TcdObject>()> make;
        std::string full, reduced;
    };
    // The material box's head: creator 112, number 1, no flags, corners (10, 20) and (110, 70).
    const std::string pipeHead = LineHead(112, 1, 0, 10, 20, 110, 70);
    // The fixed name field, 6 bytes then 45 zeros, is the same in both forms.
    const std::string steel = Hex("05 53 74 65 65 6C") + Zeros(45);
    // Label part shared by the reference and expansion points: text length 1, X in UTF-16, a null
    // and the frame (16, 8, 0, -3).
    const std::string labelX = Bytes().I32(1).Chars("X", true).I16(0).I32(16).I32(8).I32(0).I32(-3).Data;
    const Case cases[] = {
        {"material box",
         [] {
             auto box = std::make_unique<TPipeObj>();
             box->CreatorId = 112, box->Number = 1, box->X = 10, box->Y = 20, box->EndX = 110, box->EndY = 70;
             box->Name.SetText("Steel");
             // The fields from MaterialIndex on appear only in the full record; the reduced form
             // ends after the name field.
             box->MaterialIndex = 3, box->Hidden = 1, box->StartTemp = 20.0f;
             box->Y1 = 0, box->Y2 = 100, box->Z1 = -50, box->Z2 = 50, box->HeatSource = 1.5f;
             return box;
         },
         pipeHead + steel + Hex("03000000 01 0000A041 00000000 64000000 CEFFFFFF 32000000 0000C03F"),
         pipeHead + steel},
        {"boundary-condition box, selected in memory",
         [] {
             auto box = std::make_unique<TBCObj>();
             // Only the value 1 of these in-memory flags reaches the record, as LineHead's flags
             // argument shows; the other bits are not stored.
             box->CreatorId = 139, box->Number = 2, box->Flags = 0x0401 | 0x0800 | 0x0004 | 0x0002;
             box->EndX = 50, box->EndY = 60, box->BCType = 2, box->Sides = {1, 0, 1, 0, 0, 0};
             box->Y1 = 0, box->Y2 = 100, box->Z1 = 0, box->Z2 = 100;
             return box;
         },
         LineHead(139, 2, 1, 0, 0, 50, 60) + Hex("02000000 010001000000 00000000 64000000 00000000 64000000"),
         LineHead(139, 2, 1, 0, 0, 50, 60)},
        {"cut-out box",
         [] {
             // As with the BC box, the reduced cut-out record is the line head alone.
             auto box = std::make_unique<TCutOutObj>();
             box->CreatorId = 142, box->Number = 3, box->Y1 = 1, box->Y2 = 2, box->Z1 = 3, box->Z2 = 4;
             return box;
         },
         LineHead(142, 3, 0, 0, 0, 0, 0) + Hex("01000000 02000000 03000000 04000000"),
         LineHead(142, 3, 0, 0, 0, 0, 0)},
        {"temperature line attached at both ends",
         [] {
             auto line = std::make_unique<TTempLineObj>();
             line->CreatorId = 144, line->Number = 4, line->Flags = 0x0050;
             line->X = 5, line->Y = 6, line->EndX = 7, line->EndY = 8;
             // Each attachment names the creator (143, cdPoints1) and the number of the point it
             // is attached to.
             line->FirstAttachment = {143, 1}, line->SecondAttachment = {143, 2};
             line->LineNumber = 7, line->Y1 = 9, line->Y2 = 10, line->Z1 = 11, line->Z2 = 12;
             return line;
         },
         Hex("9000 0400 5000 8F00 0100 06000000 0000 8F00 0200 08000000") +
             Hex("07000000 09000000 0A000000 0B000000 0C000000"),
         Hex("9000 0400 5000 8F00 0100 06000000 0000 8F00 0200 08000000 07000000")},
        {"reference point",
         [] {
             auto point = std::make_unique<TRefObj>();
             point->CreatorId = 120, point->Number = 5, point->X = -1, point->Y = 2;
             point->Text = "X", point->Frame = {16, 8, 0, -3}, point->PointY = 30, point->PointZ = 100;
             return point;
         },
         Hex("7800 0500 0000 FFFFFFFF 02000000 0000") + labelX + Hex("1E000000 64000000"),
         Hex("7800 0500 0000 FFFFFFFF 02000000 0000") + labelX},
        {"expansion point",
         [] {
             auto point = std::make_unique<TexpObj>();
             point->CreatorId = 141, point->Number = 6, point->Text = "X", point->Frame = {16, 8, 0, -3};
             point->PointY = 1, point->PointZ = 2, point->Reserved = 0x11223344;
             point->I = 9, point->J = 9, point->K = 9;
             return point;
         },
         Hex("8D00 0600 0000 00000000 00000000 0000") + labelX + Hex("01000000 02000000 44332211"),
         Hex("8D00 0600 0000 00000000 00000000 0000") + labelX + Hex("44332211")},
        {"picture",
         [] {
             auto picture = std::make_unique<TPicObj>();
             picture->CreatorId = 124, picture->Number = 7;
             // A picture with data still writes nothing in either form.
             picture->SetPicture({Picture::Format::Bitmap, "BM...."});
             return picture;
         },
         "", ""},
    };
    // Each object is written twice from the same instance, once full and once reduced.
    for (const Case& c : cases) {
        const auto object = c.make();
        EXPECT_EQ(RecordBytes(*object, false), c.full) << c.what;
        EXPECT_EQ(RecordBytes(*object, true), c.reduced) << c.what;
    }
}

namespace {

}  // namespace

TEST(DrawingStream, DrawingWithEveryClassReadsBackAndWritesTheSameBytes) {
    DrawingDocument document;
    FillSampleDrawing(document);
    // FillSampleDrawing supplies the objects; their stream is read back and written again.
    const std::string written = StreamOf(document.Content());

    platform::RecordingDiagnostics diagnostics;
    const DrawingReadResult result = ReadDrawingStream(written, {}, diagnostics);
    ASSERT_EQ(result.Status, DrawingReadStatus::Loaded);
    // SettingsOffset is where the reader stopped; this stream ends right after the drawing, so it
    // equals the size.
    EXPECT_EQ(result.SettingsOffset, written.size());
    EXPECT_EQ(StreamOf(*result.Content), written);
    EXPECT_TRUE(diagnostics.Boxes.empty());

    const DrawingContent& read = *result.Content;
    EXPECT_EQ(FirstOf<TPicObj>(read), nullptr);  // pictures are not stored
    const TPipeObj* box = FirstOf<TPipeObj>(read);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name.Text(), "Béton");
    EXPECT_EQ(box->Z1, -20);
    EXPECT_EQ(box->StartTemp, 12.5f);
    EXPECT_EQ(read.LayerOf(*box), 2);

    // The temperature line follows its end circles again.
    const TTempLineObj* line = FirstOf<TTempLineObj>(read);
    ASSERT_NE(line, nullptr);
    // Find looks up an attachment by creator and number, and both ends must be found after
    // reading.
    const TcdObject* first = read.Find(line->FirstAttachment);
    const TcdObject* second = read.Find(line->SecondAttachment);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Class(), ObjectClass::Point);
    EXPECT_EQ(read.LayerOf(*first), 8);
    // After reading, the line's ends sit at the positions the sample gives its end circles.
    EXPECT_EQ(std::pair(line->X, line->Y), std::pair(0, 50));
    EXPECT_EQ(std::pair(line->EndX, line->EndY), std::pair(200, 60));
    // The resolve-pending flag is gone once every attachment was found.
    EXPECT_EQ(line->Flags & FlagResolvePending, 0);
}

TEST(DrawingStream, ReducedMaterialBoxKeepsNameAndGeometryOnly) {
    DrawingDocument document;
    FillSampleDrawing(document);
    // Reduced records drop the material data, so the box reads back with those fields at zero.
    const std::string written = StreamOf(document.Content(), true);

    platform::RecordingDiagnostics diagnostics;
    DrawingReadOptions options;
    options.Q6PMode = true;
    const DrawingReadResult result = ReadDrawingStream(written, options, diagnostics);
    ASSERT_EQ(result.Status, DrawingReadStatus::Loaded);
    const TPipeObj* box = FirstOf<TPipeObj>(*result.Content);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name.Text(), "Béton");
    EXPECT_EQ(std::tuple(box->X, box->Y, box->EndX, box->EndY), std::tuple(0, 0, 200, 100));
    EXPECT_EQ(std::tuple(box->MaterialIndex, box->Hidden, box->StartTemp, box->HeatSource, box->Z1,
                         box->Z2),
              std::tuple(0, 0, 0.0f, 0.0f, 0, 0));
    const TexpObj* expansion = FirstOf<TexpObj>(*result.Content);
    ASSERT_NE(expansion, nullptr);
    // Reduced expansion records keep Reserved but not PointY, which therefore reads back as 0.
    EXPECT_EQ(expansion->PointY, 0);

    // Read without the reduced mode, the same bytes are not a drawing; nothing is taken.
    const DrawingReadResult wrongMode = ReadDrawingStream(written, {}, diagnostics);
    EXPECT_EQ(wrongMode.Status, DrawingReadStatus::Failed);
}
