/*
 * Finds the nodes of a window, reports what its template lacks and paints buy buttons. The
 * header's Control goes through Child first and ReportMissingComponent second, so a failed lookup
 * gives one log line, from the step that failed, and a null result.
 */
#include "ui/windows/WindowKit.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "framework/tools/ToolMgr.h"

namespace windowkit {
namespace {

struct BuyColors {
    engine::Color face, shadow;
};

// Read from their texts once, for every button of the game.
const BuyColors& BuyButtonColors(bool affordable) {
    // Built at the first call rather than at program start, so ToolMgr is not needed during static
    // initialization.
    static const BuyColors buyable{ToolMgr::Instance().HexToColor("#27D463"), ToolMgr::Instance().HexToColor("#09B043")};
    static const BuyColors unaffordable{ToolMgr::Instance().HexToColor("#8C8C8C"),
                                        ToolMgr::Instance().HexToColor("#6B6B6B")};
    return affordable ? buyable : unaffordable;
}

}  // namespace

void PaintBuyButton(engine::Image* face, engine::Shadow* shadow, bool affordable) {
    const BuyColors& colors = BuyButtonColors(affordable);
    if (face) face->SetColor(colors.face);
    if (shadow) shadow->SetEffectColor(colors.shadow);
}

engine::Node* Child(const engine::Node* root, std::string_view path, std::string_view owner) {
    engine::Node* node = root ? root->Find(path) : nullptr;
    // A null root counts as a missing child and is logged the same way.
    if (!node) engine::Log::Error("{0}: child \"{1}\" is missing from its template", owner, path);
    return node;
}

void ReportMissingComponent(std::string_view owner, std::string_view path, std::string_view type) {
    engine::Log::Error("{0}: child \"{1}\" has no {2}", owner, path, type);
}

}  // namespace windowkit
