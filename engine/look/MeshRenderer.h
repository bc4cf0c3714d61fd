// MeshRenderer: draws a mesh (a named primitive or a generated mesh) with a material, and optionally
// its own colour in place of the material's. Colour tweens and opacity tracks drive it as a Tintable;
// a colour with alpha below 1 is drawn blended.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Tintable.h"
#include "engine/look/Material.h"
#include "engine/look/Mesh.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer>, public Tintable {
public:
    MeshRenderer();

    void ReadFields(const nlohmann::json& fields) override;

    // A primitive by name; an unknown name is logged and leaves no mesh (nothing is drawn).
    void SetPrimitive(std::string_view name);
    // A generated mesh, owned by the caller and kept alive while set (nullptr: back to the primitive).
    void SetMesh(const Mesh* mesh) { generated_ = mesh; }
    const Mesh* GetMesh() const { return generated_ ? generated_ : primitive_; }

    void SetMaterial(std::string_view path);  // reuses the path's buffer: a per-frame recolour allocates nothing
    const std::string& MaterialPath() const { return materialPath_; }
    const Material& GetMaterial() const { return *material_; }

    // The colour drawn: the renderer's own when set, else the material's.
    Color GetColor() const override { return color_.value_or(material_->color); }
    void SetColor(Color color) override { color_ = color; }
    void ResetColor() { color_.reset(); }

private:
    const Mesh* primitive_ = nullptr;
    const Mesh* generated_ = nullptr;
    std::string materialPath_;
    const Material* material_;
    std::optional<Color> color_;
};

}  // namespace engine
