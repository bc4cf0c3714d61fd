// BaseWindowWrapper<T>: the base of every concrete window T (class X : public BaseWindowWrapper<X>).
// It gives T its name in the window manager (T::kWindowName, the class's simple name), its Clone, and
// Instance(): the one window of class T, created hidden on first use and never opened by it.
//   class MapWindow : public BaseWindowWrapper<MapWindow> {
//   public:
//       static constexpr const char* kWindowName = "MapWindow";
//       ...
//   };
#pragma once

#include "ui/window/BaseWindow.h"
#include "ui/window/WindowMgr.h"

template <class T>
class BaseWindowWrapper : public engine::ComponentOf<T, BaseWindow> {
public:
    // nullptr while the window's asset is missing (the manager has logged it).
    static T* Instance() {
        if (!instance_) instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(T::kWindowName));
        return instance_;
    }

    std::string_view WindowName() const override { return T::kWindowName; }

protected:
    BaseWindowWrapper() = default;
    BaseWindowWrapper(const BaseWindowWrapper& other) : engine::ComponentOf<T, BaseWindow>(other) {}
    ~BaseWindowWrapper() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};
