/*
 * Resolves mesh and material names to shared objects that the renderer points to but does not own.
 * Until a material is set it uses one built-in white Material, so material_ is never null.
 */
#include "engine/look/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
const Material& DefaultMaterial() {
    static const Material white;
    return white;
}
}  // namespace

MeshRenderer::MeshRenderer() : material_(&DefaultMaterial()) {}

void MeshRenderer::ReadFields(const nlohmann::json& fields) {
    if (fields.contains("mesh")) SetPrimitive(ReadString(fields, "mesh", "", "MeshRenderer"));
    if (fields.contains("material")) SetMaterial(ReadString(fields, "material", "", "MeshRenderer"));
    // Comes after the material, because the fallback GetColor() may be that material's colour.
    if (fields.contains("color")) color_ = ReadColor(fields, "color", GetColor(), "MeshRenderer");
}

void MeshRenderer::SetPrimitive(std::string_view name) {
    // A generated mesh, if set, still wins in GetMesh().
    primitive_ = PrimitiveMesh(name);
    if (!primitive_) Log::Warning("MeshRenderer: no primitive mesh named \"{0}\"", name);
}

void MeshRenderer::SetMaterial(std::string_view path) {
    material_ = path.empty() ? &DefaultMaterial() : &Material::Load(path);
    materialPath_.assign(path);
}

}  // namespace engine
