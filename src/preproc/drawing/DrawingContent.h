#pragma once
// What a drawing holds: its layers with their objects in drawing order (the front is the end of
// a layer's list) and the object counters. Copying makes a deep copy, pictures included; the
// one-step undo keeps such a copy.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "preproc/drawing/KitObjects.h"

namespace fento {

struct DrawingLayer {
    std::string Name;  // UTF-8; empty: no name
    std::size_t InitialCapacity = 0;
    std::vector<std::unique_ptr<TcdObject>> Objects;

    DrawingLayer() = default;
    DrawingLayer(std::string name, std::size_t capacity) : Name(std::move(name)),
                                                           InitialCapacity(capacity) {}
    DrawingLayer(const DrawingLayer& other);
    DrawingLayer& operator=(const DrawingLayer& other);
    DrawingLayer(DrawingLayer&&) = default;
    DrawingLayer& operator=(DrawingLayer&&) = default;
};

// A layer of the program's drawing, by number (position from 1).
struct ProgramLayer {
    int Number;
    std::string_view Name;
    std::size_t InitialCapacity;
};
// The eight layers of the program's drawing: 1 pictures, 2 material boxes, 3 reference point,
// 4 boundary-condition boxes, 5 expansion points, 6 cut-out box, 7 temperature lines,
// 8 end points of temperature lines.
std::span<const ProgramLayer> ProgramLayers();

struct DrawingContent {
    std::vector<DrawingLayer> Layers;
    std::vector<std::uint16_t> Counters;  // last number given out, per counter group

    // The object that ref names, or nullptr.
    TcdObject* Find(ObjectRef ref) const;
    // Every object, layer by layer in drawing order.
    void ForEachObject(const std::function<void(TcdObject&)>& visit) const;
    bool HasObjects() const;
    // 1-based layer number of object, 0 when it is not in the drawing.
    int LayerOf(const TcdObject& object) const;
    // Frees every object and clears the counters; the layers stay.
    void ClearObjects();
    // The next number of a counter group; the counters grow with zeros as needed.
    std::int16_t NextNumber(int group);
};

// The objects of a drawing by the reference that names them, for resolving many references at
// once: Find gives what DrawingContent::Find gives (the first such object in drawing order)
// without searching the drawing. Valid while no object is added or removed.
class ObjectIndex {
public:
    explicit ObjectIndex(const DrawingContent& content);
    TcdObject* Find(ObjectRef ref) const;

private:
    static std::uint32_t Key(ObjectRef ref);
    std::unordered_map<std::uint32_t, TcdObject*> objects_;
};

// LayerModule1InitLayers: a drawing with the eight program layers and nothing else.
DrawingContent MakeProgramDrawing();

// Adds layers after the drawing's last one until it has `count`: at the positions of the
// program's layers those layers, beyond them layers without a name. A drawing read from a file
// holds the layers stored there; an object drawn onto a layer that it lacks gets it this way.
void AddLayersUpTo(DrawingContent& content, int count);

// Moves every attached point onto the first point of the object it follows.
void FollowAttachments(DrawingContent& content);

}  // namespace fento
