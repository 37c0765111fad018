/*
 * Holds the program's layer table and implements the copying, lookup, numbering and attachment
 * handling of a drawing's content. DrawingContent::Find scans layers and objects in drawing order.
 * ObjectIndex builds a hash over the same order once, keeping the first object per reference so
 * both lookups agree. FollowAttachments uses that index to snap attached points onto their
 * targets. NextNumber hands out per-group numbers from counters that ClearObjects resets.
 */
#include "preproc/drawing/DrawingContent.h"

#include <algorithm>
#include <array>

namespace fento {

namespace {

// Each row gives the layer's 1-based number, its name and its initial capacity.
constexpr std::array<ProgramLayer, 8> Layers = {{
    {1, "Images", 10},
    {2, "Materials", 100},
    {3, "Reference points", 10},
    {4, "BC:s", 20},
    {5, "Expansion points", 10},
    {6, "Post-processor cut-out box", 1},
    {7, "Temp lines", 100},
    {8, "Temp lines circles", 100},
}};

}  // namespace

DrawingLayer::DrawingLayer(const DrawingLayer& other)
    : Name(other.Name), InitialCapacity(other.InitialCapacity) {
    Objects.reserve(other.Objects.size());
    // Each object is cloned, so the copy owns separate objects and edits to it leave the original
    // alone.
    for (const auto& object : other.Objects) Objects.push_back(object->Clone());
}

DrawingLayer& DrawingLayer::operator=(const DrawingLayer& other) {
    // Builds a full copy first and then move-assigns it; self-assignment is skipped.
    if (this != &other) *this = DrawingLayer(other);
    return *this;
}

std::span<const ProgramLayer> ProgramLayers() { return Layers; }

TcdObject* DrawingContent::Find(ObjectRef ref) const {
    for (const DrawingLayer& layer : Layers)
        for (const auto& object : layer.Objects)
            if (object->CreatorId == ref.CreatorId && object->Number == ref.Number)
                return object.get();
    return nullptr;
}

void DrawingContent::ForEachObject(const std::function<void(TcdObject&)>& visit) const {
    for (const DrawingLayer& layer : Layers)
        for (const auto& object : layer.Objects) visit(*object);
}

bool DrawingContent::HasObjects() const {
    for (const DrawingLayer& layer : Layers)
        if (!layer.Objects.empty()) return true;
    return false;
}

int DrawingContent::LayerOf(const TcdObject& object) const {
    for (std::size_t i = 0; i < Layers.size(); ++i)
        for (const auto& candidate : Layers[i].Objects)
            if (candidate.get() == &object) return static_cast<int>(i + 1);
    return 0;
}

void DrawingContent::ClearObjects() {
    for (DrawingLayer& layer : Layers) layer.Objects.clear();
    // With the counters cleared, numbering restarts at 1 in every group.
    Counters.clear();
}

std::int16_t DrawingContent::NextNumber(int group) {
    // Negative groups share group 0; with empty counters, NextNumber(2) grows them to {0,0,0} and
    // returns 1.
    if (group < 0) group = 0;
    if (Counters.size() <= static_cast<std::size_t>(group)) Counters.resize(group + 1, 0);
    ++Counters[group];
    return static_cast<std::int16_t>(Counters[group]);
}

DrawingContent MakeProgramDrawing() {
    DrawingContent content;
    for (const ProgramLayer& layer : Layers)
        content.Layers.emplace_back(std::string(layer.Name), layer.InitialCapacity);
    return content;
}

void AddLayersUpTo(DrawingContent& content, int count) {
    // A count at or below the present size, or below zero, adds nothing; existing layers are never
    // renamed.
    while (content.Layers.size() < static_cast<std::size_t>(std::max(count, 0))) {
        const std::size_t position = content.Layers.size();
        if (position < Layers.size())
            content.Layers.emplace_back(std::string(Layers[position].Name), Layers[position].InitialCapacity);
        else
            content.Layers.emplace_back();
    }
}

ObjectIndex::ObjectIndex(const DrawingContent& content) {
    content.ForEachObject([&](TcdObject& object) {
        // emplace leaves an existing key in place, so a duplicate reference keeps its first object
        // in drawing order, like DrawingContent::Find.
        objects_.emplace(Key({object.CreatorId, object.Number}), &object);  // the first one stays
    });
}

std::uint32_t ObjectIndex::Key(ObjectRef ref) {
    // The creator ID goes in the high 16 bits and the number in the low 16 bits; creator 3 with
    // number 7 gives 0x00030007. The uint16 casts stop negative IDs from sign-extending, so -1
    // becomes 0xFFFF.
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(ref.CreatorId)) << 16 |
           static_cast<std::uint16_t>(ref.Number);
}

TcdObject* ObjectIndex::Find(ObjectRef ref) const {
    const auto found = objects_.find(Key(ref));
    return found == objects_.end() ? nullptr : found->second;
}

void FollowAttachments(DrawingContent& content) {
    const ObjectIndex index(content);
    // Objects move in drawing order, so a follower sees its target's updated position only when
    // that target comes earlier.
    content.ForEachObject([&](TcdObject& object) {
        if (object.FirstPointAttached())
            if (const TcdObject* target = index.Find(object.FirstAttachment)) {
                object.X = target->X;
                object.Y = target->Y;
            }
        // Only line objects have a second point that can be attached; the target's first point
        // becomes the line's end.
        if (auto* line = dynamic_cast<TLineObj*>(&object); line && line->SecondPointAttached())
            if (const TcdObject* target = index.Find(line->SecondAttachment)) {
                line->EndX = target->X;
                line->EndY = target->Y;
            }
    });
}

}  // namespace fento
