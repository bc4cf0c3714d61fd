// Small functions every window uses to find its controls by child path and to switch them: a missing
// child is one log line naming the window and the path, and the caller gets none and carries on.
#pragma once

#include <string_view>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class Shadow;
class Text;
}  // namespace engine

namespace windowkit {

// Paints a buy button's face and its shadow (either may be missing), one look for the upgrade items and
// the map's entries: green when the player can pay, a grey dark enough that the white price stays
// readable when not.
void PaintBuyButton(engine::Image* face, engine::Shadow* shadow, bool affordable);

// The node at `path` below `root`; nullptr (logged with `owner`) when it is missing.
engine::Node* Child(const engine::Node* root, std::string_view path, std::string_view owner);

void ReportMissingComponent(std::string_view owner, std::string_view path, std::string_view type);

// The type's name as templates write it, for log lines.
template <class T>
inline constexpr std::string_view kComponentName = T::kTypeName;

inline void SetActive(engine::Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}
inline bool IsShown(const engine::Node* node) { return node && node->ActiveSelf(); }

template <> inline constexpr std::string_view kComponentName<engine::Animator> = "Animator";
template <> inline constexpr std::string_view kComponentName<engine::Button> = "Button";
template <> inline constexpr std::string_view kComponentName<engine::CanvasGroup> = "CanvasGroup";
template <> inline constexpr std::string_view kComponentName<engine::Image> = "Image";
template <> inline constexpr std::string_view kComponentName<engine::ParticleSystem> = "ParticleSystem";
template <> inline constexpr std::string_view kComponentName<engine::RectTransform> = "RectTransform";
template <> inline constexpr std::string_view kComponentName<engine::Shadow> = "Shadow";
template <> inline constexpr std::string_view kComponentName<engine::Text> = "Text";

// Component T of the node at `path`; nullptr (logged with `owner`) when the node or the component is
// missing.
template <class T>
T* Control(const engine::Node* root, std::string_view path, std::string_view owner) {
    engine::Node* node = Child(root, path, owner);
    if (!node) return nullptr;
    T* component = node->GetComponent<T>();
    if (!component) ReportMissingComponent(owner, path, kComponentName<T>);
    return component;
}

// Click listeners that tolerate a missing button (already logged when it was looked up).
template <auto Method, class Owner>
void AddClick(engine::Button* button, Owner* owner) {
    if (button) button->AddListener<Method>(owner);
}
template <auto Method, class Owner>
void RemoveClick(engine::Button* button, Owner* owner) {
    if (button) button->RemoveListener<Method>(owner);
}

inline engine::Node* NodeOf(const engine::Component* component) {
    return component ? component->GetNode() : nullptr;
}

}  // namespace windowkit
