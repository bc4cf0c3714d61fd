// Camera: the perspective view the world is drawn through, with its vertical field of view, clip
// planes and the solid colour behind everything. Camera::Main() is the one the renderer uses.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    void ReadFields(const nlohmann::json& fields) override;

    // The first enabled camera (in creation order) on an active node tagged "MainCamera"; nullptr
    // when there is none.
    static Camera* Main();

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    Color Background() const { return background_; }
    void SetBackground(Color color) { background_ = color; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // World point to the viewport: x, y in [0, 1] from the bottom left, z the distance along the view;
    // nullopt when the point is behind the camera.
    std::optional<Vec3> WorldToViewportPoint(Vec3 world, float aspect) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Unlist();

    float fieldOfView_ = 60;
    Color background_{0, 0, 0, 1};
    float near_ = 0.3f;
    float far_ = 1000;
    bool listed_ = false;
};

}  // namespace engine
