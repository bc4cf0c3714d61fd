#include "engine/ui/Button.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/ui/PointerInput.h"

namespace engine {

Button::Button(const Button& other) : ComponentOf<Button>(other), interactable_(other.interactable_) {}

Button::Handle Button::AddListener(Action action) { return Add(nullptr, nullptr, std::move(action)); }

Button::Handle Button::Add(void* owner, Invoke invoke, Action action) {
    const Handle handle = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;
    listeners_.push_back(Listener{handle, owner, invoke, std::move(action)});
    return handle;
}

void Button::RemoveListener(Handle handle) {
    for (Listener& l : listeners_)
        if (l.handle == handle && handle != 0) {
            l.handle = 0;
            removed_ = true;
        }
    Compact();
}

void Button::RemoveWhere(void* owner, Invoke invoke) {
    for (Listener& l : listeners_)
        if (l.handle != 0 && l.owner == owner && l.invoke == invoke) {
            l.handle = 0;
            removed_ = true;
        }
    Compact();
}

void Button::RemoveAllListeners() {
    for (Listener& l : listeners_) l.handle = 0;
    removed_ = !listeners_.empty();
    Compact();
}

int Button::ListenerCount() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.handle; }));
}

// Removed entries are only erased when no click is being dispatched, so indices stay put meanwhile.
void Button::Compact() {
    if (dispatching_ > 0 || !removed_) return;
    removed_ = false;
    std::erase_if(listeners_, [](const Listener& l) { return l.handle == 0; });
}

void Button::Click() {
    ++dispatching_;
    const size_t count = listeners_.size();  // listeners added meanwhile wait for the next click
    for (size_t i = 0; i < count; ++i) {
        // By index and re-read each time: a listener may grow the vector.
        if (listeners_[i].handle == 0) continue;
        if (listeners_[i].invoke) {
            listeners_[i].invoke(listeners_[i].owner);
        } else {
            const Action action = listeners_[i].action;  // the listener may remove (and so reset) itself
            action();
        }
    }
    --dispatching_;
    Compact();
}

void Button::ReadFields(const nlohmann::json& fields) { interactable_ = FieldValue(fields, "interactable", interactable_); }

void Button::OnDestroy() { PointerInput::Forget(this); }

}  // namespace engine
