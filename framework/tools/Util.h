// Util: static functions the windows use to parse text, fill labels and find their controls.
// Every setter does nothing when the label is absent. Text is invariant ('.' decimal separator).
// Main thread; no state.
#pragma once

#include <chrono>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/tools/NumberText.h"

class Util {
public:
    // Strict decimal; on failure value = 0, false, and the log line text + " Error:" + the reason.
    static bool TryDoubleParse(std::string_view text, double& value);

    // Where SetText finds the localised text of a key: start-up hands over the localisation table's
    // lookup; until then (and for nullptr) a key shows as itself.
    using Localisation = std::string (*)(const std::string& key);
    static void UseLocalisation(Localisation lookup);

    static void SetText(engine::Text* label, float value);                 // general text of the value
    static void SetText(engine::Text* label, const std::string& key);      // the localised text of key
    static void SetText(engine::Text* label, const char* key) { SetText(label, std::string(key)); }
    static void SetText(engine::Text* label, std::chrono::year_month_day date);  // "2024-3-7"

    // The image shows the sprite of the atlas (LocalAssetMgr::Load_UISprite); a missing one logs
    // "Sprite is null <atlas>/<sprite>" and clears the image. setNative: the rect takes the sprite's size.
    static void SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                          bool setNative = false);

    // Label text = format with {0}, {1}, ... replaced by the arguments.
    template <class... A>
    static void SetTextFormat(engine::Text* label, std::string_view format, const A&... args) {
        if (label) label->SetText(Format(format, args...));
    }

    // Replaces {0}, {1}, ... by the arguments' texts; "{{" and "}}" are literal braces. A placeholder
    // without an argument is logged and kept as written.
    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        const std::string texts[] = {std::string(), ArgText(args)...};
        return FormatTexts(format, std::span<const std::string>(texts).subspan(1));
    }
    static std::string FormatTexts(std::string_view format, std::span<const std::string> args);

    // The component T on the descendant at '/'-separated `path` below `node`; nullptr when either is
    // missing.
    template <class T>
    static T* GetChildControl(const engine::Node* node, std::string_view path) {
        const engine::Node* child = node ? node->Find(path) : nullptr;
        return child ? child->GetComponent<T>() : nullptr;
    }

    // The node's component T, added first when it has none.
    template <class T>
    static T* AddMissingComponent(engine::Node* node) {
        if (!node) return nullptr;
        if (T* existing = node->GetComponent<T>()) return existing;
        return node->AddComponent<T>();
    }

private:
    static std::string ArgText(const std::string& s) { return s; }
    static std::string ArgText(std::string_view s) { return std::string(s); }
    static std::string ArgText(const char* s) { return s ? s : ""; }
    static std::string ArgText(float v) { return FormatGeneral(v, 7); }
    static std::string ArgText(double v) { return FormatGeneral(v); }
    template <std::integral I>
    static std::string ArgText(I v) {
        if constexpr (std::is_same_v<I, bool>) return v ? "True" : "False";
        else return std::to_string(v);
    }
};
