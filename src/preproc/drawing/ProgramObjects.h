#pragma once
// The program's own drawn objects: material boxes, boundary-condition boxes, the cut-out box,
// temperature lines, reference and expansion points, and pictures. Each adds its fields to a
// general class and writes them after that class's record: in full, or in the reduced form of
// MORVA drawings (StreamFormat::Q6PMode). Hidden-axis extents are drawing units.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "preproc/drawing/KitObjects.h"
#include "preproc/drawing/ShortString.h"

namespace fento {

// Material box. Full record adds 80 bytes, reduced record the 51 bytes of the name.
class TPipeObj : public TLineObj {
public:
    ObjectClass Class() const override { return ObjectClass::Pipe; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TPipeObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    ShortString<50> Name;            // material name, Windows-1252
    std::int32_t MaterialIndex = 0;  // index in the material list, -1 when not found
    std::int32_t Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;  // hidden-axis extents
    std::uint8_t Hidden = 0;         // 1: not shown in the post-processors
    float StartTemp = 0;             // °C
    float HeatSource = 0;            // W, when the box is a heat source
};

// Boundary-condition box. Full record adds 26 bytes, reduced record nothing.
class TBCObj : public TLineObj {
public:
    ObjectClass Class() const override { return ObjectClass::BoundaryCondition; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TBCObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    std::int32_t Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
    std::int32_t BCType = 0;  // 1..BCTypeDefCount
    // Input-mesh line indices from the model export; not stored.
    std::int32_t I1 = 0, J1 = 0, I2 = 0, J2 = 0, K1 = 0, K2 = 0;
    std::array<std::uint8_t, 6> Sides{};  // x-, x+, y-, y+, z-, z+: 1 carries the condition
};

// Cut-out box of the post-processors. Full record adds 16 bytes, reduced record nothing.
class TCutOutObj : public TLineObj {
public:
    ObjectClass Class() const override { return ObjectClass::CutOut; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TCutOutObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    std::int32_t Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
};

// Temperature line between two end circles. Full record adds 20 bytes, reduced record the
// line number.
class TTempLineObj : public TLineObj {
public:
    ObjectClass Class() const override { return ObjectClass::TempLine; }
    std::unique_ptr<TcdObject> Clone() const override {
        return std::make_unique<TTempLineObj>(*this);
    }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    // Hidden-axis coordinates of the first and the second end (not ordered).
    std::int32_t Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
    std::int32_t LineNumber = 0;
};

// Reference point. Full record adds 8 bytes, reduced record nothing.
class TRefObj : public TLabelObj {
public:
    ObjectClass Class() const override { return ObjectClass::ReferencePoint; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TRefObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    std::int32_t PointY = 0, PointZ = 0;  // the point's y and z
};

// Expansion point of the numerical mesh. Full record adds 12 bytes, reduced record Reserved.
class TexpObj : public TLabelObj {
public:
    ObjectClass Class() const override { return ObjectClass::ExpansionPoint; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TexpObj>(*this); }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    std::int32_t PointY = 0, PointZ = 0;
    std::int32_t I = 0, J = 0, K = 0;  // input-mesh line indices; not stored
    std::int32_t Reserved = 0;         // stored and read back unchanged
};

// A picture placed in the drawing: the encoded image as it was imported.
struct Picture {
    enum class Format { None, Bitmap, Metafile, Icon };
    Format Kind = Format::None;
    std::string Bytes;
    bool operator==(const Picture&) const = default;
};

// Picture object. Pictures are never written: the object writes no record at all.
class TPicObj : public TLineObj {
public:
    ObjectClass Class() const override { return ObjectClass::Picture; }
    std::unique_ptr<TcdObject> Clone() const override { return std::make_unique<TPicObj>(*this); }
    bool IsStored() const override { return false; }
    void StreamObject(platform::BinaryWriter& writer, const StreamFormat& format) const override;
    // Reads nothing: a picture object has no record, so one made while reading keeps its empty
    // picture and the stream goes on with the next creator ID.
    void StreamObject(platform::BinaryReader& reader, const StreamFormat& format) override;

    void SetPicture(Picture picture) { Image = std::move(picture); }
    const Picture& GetPicture() const { return Image; }

private:
    Picture Image;
};

}  // namespace fento
