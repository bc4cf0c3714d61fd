// Button: a click target. The pointer input clicks it when a press and the following release both hit
// it while it is interactable. Listeners run in the order added; one may add or remove listeners
// (itself included) while the click is dispatched: an added one runs from the next click, a removed
// one does not run again. Removing listeners allocates nothing and re-adding reuses the storage.
// A tap on a button that is not interactable clicks nothing; its one refusal action (if set) runs
// instead, so a disabled button can still answer (a shake, say) without doing what it offers.
//
//   button->AddListener<&MainWindow::OnWorldClick>(this);     // InitMsg
//   button->RemoveListener<&MainWindow::OnWorldClick>(this);  // ClearMsg
//   const auto handle = button->AddListener([&] { ... });    button->RemoveListener(handle);
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Button : public ComponentOf<Button> {
public:
    using Action = std::function<void()>;
    using Handle = std::uint32_t;  // 0 is no listener

    Button() = default;
    Button(const Button& other);  // a copy (template instance) has no listeners

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    Handle AddListener(Action action);
    void RemoveListener(Handle handle);
    // A method of an owner; removing it again takes the same owner and method.
    template <auto Method, class Owner>
    void AddListener(Owner* owner) {
        Add(owner, &Call<Method, Owner>, nullptr);
    }
    template <auto Method, class Owner>
    void RemoveListener(Owner* owner) {
        RemoveWhere(owner, &Call<Method, Owner>);
    }
    void RemoveAllListeners();
    int ListenerCount() const;

    // Runs the listeners (even when not interactable: the pointer input checks that before).
    void Click();
    // What a tap does while the button is not interactable; an empty action does nothing.
    void SetRefusal(Action action) { refusal_ = std::move(action); }
    void Refuse() {
        if (refusal_) refusal_();
    }

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnDestroy() override;

private:
    using Invoke = void (*)(void*);
    struct Listener {
        Handle handle = 0;  // 0 once removed
        void* owner = nullptr;
        Invoke invoke = nullptr;
        Action action;
    };

    template <auto Method, class Owner>
    static void Call(void* owner) {
        (static_cast<Owner*>(owner)->*Method)();
    }
    Handle Add(void* owner, Invoke invoke, Action action);
    void RemoveWhere(void* owner, Invoke invoke);
    void Compact();

    bool interactable_ = true;
    std::vector<Listener> listeners_;
    Action refusal_;
    Handle nextHandle_ = 1;
    int dispatching_ = 0;
    bool removed_ = false;  // some listener awaits compaction
};

}  // namespace engine
