/*
 * Forwards the named animation event to the current SynthesisWindow; without one nothing happens,
 * and other names only log a warning.
 */
#include "ui/windows/AnimationEvent.h"

#include "engine/core/Log.h"
#include "ui/windows/SynthesisWindow.h"

void AnimationEvent::ShowNewTentWindow() {
    if (SynthesisWindow* window = SynthesisWindow::Instance()) window->ShowTentWindow();
}

void AnimationEvent::OnAnimationEvent(const std::string& name) {
    if (name == kShowNewTentWindow) ShowNewTentWindow();
    else engine::Log::Warning("AnimationEvent: unknown event \"{0}\" ignored", name);
}
