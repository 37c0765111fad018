#pragma once
// The drawn objects of the drawing: the common part of every object and the general classes
// (points, lines, labels, texts, dimension lines, polygons). The program's own classes derive
// from the point, line and label classes (ProgramObjects.h). Coordinates are signed 32-bit
// drawing units; the vertical axis grows downwards.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "preproc/drawing/StreamFormat.h"

namespace fento {

enum class ObjectClass {
    Point, Line, Label, Text, TextWithBreaks, TextLabel, DimensionLine, Polygon,
    Pipe, BoundaryCondition, CutOut, TempLine, ReferencePoint, ExpansionPoint, Picture,
};

// The common part of every drawn object.
class TcdObject {
public:
    virtual ~TcdObject() = default;
    virtual ObjectClass Class() const = 0;
    virtual std::unique_ptr<TcdObject> Clone() const = 0;
    // False for objects that are never written (pictures).
    virtual bool IsStored() const { return true; }

    // Writes the whole record, beginning with the creator ID; selection and deletion bits of
    // the flags are cleared in the written bytes only.
    virtual void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const;
    // Reads the record that follows the creator ID (already read and set in CreatorId).
    virtual void StreamObject(platform::BinaryReader& reader, const StreamFormat& format);
    // The references to other objects that this object holds.
    virtual void CollectReferences(std::vector<ObjectRef*>& refs);

    ObjectRef Ref() const { return {CreatorId, Number}; }
    bool FirstPointAttached() const {
        return (Flags & (FlagFirstPointMaster | FlagFirstPointSlave)) != 0;
    }

    std::int16_t CreatorId = 0;
    std::int16_t Number = 0;
    std::uint16_t Flags = 0;
    std::int32_t X = 0, Y = 0;     // first point
    ObjectRef FirstAttachment;     // the object the first point follows, when attached

protected:
    TcdObject() = default;
    TcdObject(const TcdObject&) = default;
    TcdObject& operator=(const TcdObject&) = default;
};

class TPointObj : public TcdObject {
public:
    ObjectClass Class() const override { return ObjectClass::Point; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TPointObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;
    using TcdObject::StreamObject;

    std::int16_t Rotation = 0;  // milliradians, 0..6283
};

class TLineObj : public TPointObj {
public:
    ObjectClass Class() const override { return ObjectClass::Line; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TLineObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;
    void CollectReferences(std::vector<ObjectRef*>& refs) override;
    bool SecondPointAttached() const { return (Flags & FlagSecondPointAttached) != 0; }

    std::int32_t EndX = 0, EndY = 0;  // second point (a rectangle's opposite corner)
    ObjectRef SecondAttachment;   // the object the second point follows, when attached
};

// Height, width and the two text offsets of a label, drawing units.
using LabelFrame = std::array<std::int32_t, 4>;

class TLabelObj : public TPointObj {
public:
    ObjectClass Class() const override { return ObjectClass::Label; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TLabelObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    std::string Text;  // UTF-8
    LabelFrame Frame{};
};

class TTextObj : public TPointObj {
public:
    ObjectClass Class() const override { return ObjectClass::Text; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TTextObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    std::string Text;               // UTF-8
    std::array<std::uint8_t, 8> Extra{};  // kept as read
};

// A list of line-break records of a text, kept as read.
struct TBreakList {
    std::uint16_t RecordSize = 0;
    std::int32_t Count = 0;
    std::int32_t Capacity = 0;  // stored only when Count > 0
    std::string Records;        // Count × RecordSize bytes
};

class TTextWbrkObj : public TTextObj {
public:
    ObjectClass Class() const override { return ObjectClass::TextWithBreaks; }
    std::unique_ptr<TcdObject> Clone() const override {
        return std::make_unique<TTextWbrkObj>(*this);
    }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    std::int32_t HasBreaks = 0;  // non-zero: Breaks and Trailer follow
    TBreakList Breaks;
    std::uint16_t Trailer = 0;
};

class TTxtLabObj : public TPointObj {
public:
    ObjectClass Class() const override { return ObjectClass::TextLabel; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TTxtLabObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    TTextWbrkObj TextPart;  // a complete record of its own, with its own creator ID
};

class TDimLineObj : public TLineObj {
public:
    ObjectClass Class() const override { return ObjectClass::DimensionLine; }
    std::unique_ptr<TcdObject> Clone() const override {
        return std::make_unique<TDimLineObj>(*this);
    }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;
    void CollectReferences(std::vector<ObjectRef*>& refs) override;

    std::int32_t DimensionData = 0;  // kept as read
    ObjectRef Owner;                 // the object the dimension belongs to, or none
};

class TPolygonObj : public TcdObject {
public:
    ObjectClass Class() const override { return ObjectClass::Polygon; }
    std::unique_ptr<TcdObject> Clone() const override {
        return std::make_unique<TPolygonObj>(*this);
    }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;
    void CollectReferences(std::vector<ObjectRef*>& refs) override;

    std::vector<ObjectRef> Corners;  // the corner points
    LabelFrame Frame{};
};

// The frame of a label whose stream carries none: a fixed character cell per character.
LabelFrame EstimatedLabelFrame(const std::string& text);

}  // namespace fento
