// FXProxy: a pooled one-shot effect that returns itself to the pool 2 seconds (real time) after it
// was shown, or at once when the world changes, so that nothing of the old world shows in the new
// one. Each use returns the node exactly once: an early return cancels the pending one.
#pragma once

#include "engine/core/Component.h"
#include "framework/bus/Send.h"

class FXProxy : public engine::ComponentOf<FXProxy> {
public:
    static constexpr const char* kTypeName = "FXProxy";
    static constexpr float kLifeTime = 2.0f;

    // The pending delayed return: seconds left, negative when none. Counted by the component's own
    // per-frame step, which runs exactly while the effect is shown.
    float coFXDelay = -1;

    FXProxy() = default;
    FXProxy(const FXProxy& other) : ComponentOf(other) {}

    // Starts a use of the shown effect `node` (its FXProxy is added if the template has none).
    static void Show(engine::Node* node);
    void OnShow();
    void OnWorldChange(const Args& args);
    bool InUse() const { return coFXDelay >= 0; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ReturnToPool();
    void Subscribe();
    void Unsubscribe();
    Send::Connection bus_;  // while shown: a change of world returns it at once
};
