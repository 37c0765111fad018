#pragma once
// A drawing with one object of every class the program draws: a picture, a material box, a
// reference point, a boundary-condition box with its type label, an expansion point, the
// cut-out box, and a temperature line attached to its two end circles with its label.

#include <string>

#include "platform/BinaryStream.h"
#include "preproc/drawing/DrawingDocument.h"
#include "preproc/drawing/DrawingStreamWriter.h"
#include "preproc/drawing/Generators.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento::testing {

inline void FillSampleDrawing(DrawingDocument& document) {
    auto& picture = document.AddNew<TPicObj>(Creator::cdPointsPic);
    picture.SetPicture({Picture::Format::Bitmap, "BM-bytes"});
    picture.EndX = 500, picture.EndY = 400;

    auto& box = document.AddNew<TPipeObj>(Creator::cdLines1);
    box.X = 0, box.Y = 0, box.EndX = 200, box.EndY = 100;
    box.Name.SetText("Béton");
    box.MaterialIndex = 4, box.Hidden = 1, box.StartTemp = 12.5f, box.HeatSource = 1.0f;
    box.Y1 = 0, box.Y2 = 100, box.Z1 = -20, box.Z2 = 80;

    auto& reference = document.AddNew<TRefObj>(Creator::reflabel);
    reference.X = 10, reference.Y = 10, reference.Text = "X", reference.Frame = {16, 8, 0, 0};
    reference.PointY = 10, reference.PointZ = 100;

    auto& bc = document.AddNew<TBCObj>(Creator::cdLinesBC);
    bc.X = 0, bc.Y = 100, bc.EndX = 200, bc.EndY = 120, bc.BCType = 3;
    bc.Sides = {0, 0, 0, 0, 0, 0}, bc.Y2 = 100, bc.Z2 = 100;
    auto& bcLabel = document.AddNew<TLabelObj>(Creator::cdLabelsBC1);
    bcLabel.Flags = FlagFirstPointSlave, bcLabel.FirstAttachment = bc.Ref(), bcLabel.Text = "3";
    bcLabel.X = bc.X, bcLabel.Y = bc.Y;

    auto& expansion = document.AddNew<TexpObj>(Creator::expLabel);
    expansion.X = 50, expansion.Y = 50, expansion.Text = "X", expansion.PointY = 50;

    auto& cutOut = document.AddNew<TCutOutObj>(Creator::cdLinesCutOut);
    cutOut.EndX = 30, cutOut.EndY = 30, cutOut.Y2 = 30, cutOut.Z2 = 30;

    auto& first = document.AddNew<TPointObj>(Creator::cdPoints1);
    first.X = 0, first.Y = 50;
    auto& second = document.AddNew<TPointObj>(Creator::cdPoints1);
    second.X = 200, second.Y = 60;
    auto& line = document.AddNew<TTempLineObj>(Creator::LineDependsTemp1);
    line.Flags = FlagFirstPointMaster | FlagSecondPointAttached;
    line.FirstAttachment = first.Ref(), line.SecondAttachment = second.Ref();
    line.LineNumber = 1, line.Y1 = 50, line.Y2 = 60, line.Z1 = 5, line.Z2 = 5;
    auto& lineLabel = document.AddNew<TLabelObj>(Creator::cdLabelsTempLine);
    lineLabel.Flags = FlagFirstPointSlave, lineLabel.FirstAttachment = line.Ref();
    lineLabel.Text = "T1";
    FollowAttachments(document.Content());
}

// The drawing stream the program writes of a drawing's content.
inline std::string StreamOf(const DrawingContent& content, bool q6pMode = false) {
    platform::BinaryWriter writer;
    WriteDrawingStream(content, q6pMode, writer);
    return writer.TakeBytes();
}

// The first object of class T in drawing order, or null.
template <typename T>
const T* FirstOf(const DrawingContent& content) {
    const T* found = nullptr;
    content.ForEachObject([&](TcdObject& object) {
        if (!found) found = dynamic_cast<const T*>(&object);
    });
    return found;
}

}  // namespace fento::testing
