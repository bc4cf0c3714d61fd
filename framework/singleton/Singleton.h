// The two singleton bases of the game.
// Singleton<T>: a plain manager, default-constructed on the first Instance() and never destroyed or
// replaced while the process runs. Main thread only, so no locking.
// SingletonComponent<T>: a scene component of which one exists. Instance() finds it in the active
// scene, or makes a node named after the type and attaches a new T. A second T destroys itself (and
// its node) when it is created, with the warning "has instance destory <type>".
// T names itself with `static constexpr const char* kTypeName`.
#pragma once

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

class ISingleton {
protected:
    ISingleton() = default;
    ~ISingleton() = default;
};

template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        static T* instance = new T();  // lives until the process ends, on purpose
        return *instance;
    }

protected:
    Singleton() = default;
};

template <class T>
class SingletonComponent : public engine::ComponentOf<T> {
public:
    static T& Instance() {
        if (!instance_) {
            engine::Scene* scene = engine::Scene::Active();
            assert(scene && "SingletonComponent::Instance needs an active scene");
            instance_ = scene->FindComponent<T>(true);
            if (!instance_) instance_ = scene->CreateNode(T::kTypeName)->template AddComponent<T>();
        }
        return *instance_;
    }
    static bool HasInstance() { return instance_ != nullptr; }

    ~SingletonComponent() override {
        if (instance_ == this) instance_ = nullptr;
    }

protected:
    SingletonComponent() = default;
    SingletonComponent(const SingletonComponent&) : engine::ComponentOf<T>() {}

    // The duplicate check; a type with its own creation step (Launch) simply does not call it.
    void OnCreate() override {
        if (!instance_) instance_ = static_cast<T*>(this);
        if (instance_ != this) {
            engine::Log::Warning("has instance destory {0}", T::kTypeName);
            engine::Scene::Destroy(this->GetNode());
        }
    }

private:
    static inline T* instance_ = nullptr;
};
