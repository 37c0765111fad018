/*
 * Walks the drawing's objects once through ForEachObject and makes one DrawnMaterial for each
 * object of class Pipe, in visiting order, looking each object's material up by its raw name in
 * the list passed in.
 */
#include "preproc/materials/DrawnMaterials.h"

#include "preproc/drawing/ProgramObjects.h"

namespace fento {

std::vector<DrawnMaterial> DrawnMaterials(const DrawingContent& content, const MaterialList& list) {
    std::vector<DrawnMaterial> drawn;
    content.ForEachObject([&](TcdObject& object) {
        if (object.Class() != ObjectClass::Pipe) return;
        DrawnMaterial material;
        material.Index = list.IndexOf(static_cast<const TPipeObj&>(object).Name.Raw());
        // A name missing from the list leaves Index at -1, with empty texts and colour 0.
        if (material.Index >= 0) {
            const TMaterialRecord& record = list[material.Index];
            material.ConductivityX = record.ConductivityX.Raw();
            material.ConductivityY = record.ConductivityY.Raw();
            material.Capacity = record.Capacity.Raw();
            material.Color = record.Color;
        }
        drawn.push_back(std::move(material));
    });
    return drawn;
}

}  // namespace fento
