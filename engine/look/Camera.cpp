/*
 * Keeps a process-wide list of cameras and turns a camera's node pose and lens values into
 * matrices and viewport points. OnCreate lists a camera, OnDestroy or the destructor takes it out,
 * and Main() searches the list in creation order. WorldToViewportPoint chains the view and
 * projection matrices.
 */
#include "engine/look/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/look/Projection.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// listed_ is not copied: the copy starts unlisted and joins the list through its own OnCreate.
Camera::Camera(const Camera& other)
    : ComponentOf<Camera>(other),
      fieldOfView_(other.fieldOfView_),
      background_(other.background_),
      near_(other.near_),
      far_(other.far_) {}

Camera::~Camera() { Unlist(); }

void Camera::ReadFields(const nlohmann::json& fields) {
    fieldOfView_ = ReadNumber(fields, "fieldOfView", fieldOfView_, "Camera");
    background_ = ReadColor(fields, "background", background_, "Camera");
    near_ = ReadNumber(fields, "near", near_, "Camera");
    far_ = ReadNumber(fields, "far", far_, "Camera");
    // Negated so that NaN fails too; at 0 or 180 degrees the tangent in PerspectiveMatrix breaks
    // down.
    if (!(fieldOfView_ > 1 && fieldOfView_ < 179)) {
        Log::Warning("Camera: field of view {0} is out of (1, 179) degrees: 60 used", fieldOfView_);
        fieldOfView_ = 60;
    }
    if (!(near_ > 0 && far_ > near_)) {
        Log::Warning("Camera: clip planes {0} to {1} are not 0 < near < far: 0.3 to 1000 used", near_, far_);
        near_ = 0.3f;
        far_ = 1000;
    }
}

Camera* Camera::Main() {
    for (Camera* camera : Cameras())
        if (camera->Enabled() && camera->GetNode()->ActiveInHierarchy() && camera->GetNode()->Tag() == "MainCamera")
            return camera;
    return nullptr;
}

Mat4 Camera::ViewMatrix() const { return engine::ViewMatrix(GetNode()->Position(), GetNode()->Rotation()); }

Mat4 Camera::ProjectionMatrix(float aspect) const { return PerspectiveMatrix(fieldOfView_, aspect, near_, far_); }

std::optional<Vec3> Camera::WorldToViewportPoint(Vec3 world, float aspect) const {
    const Vec4 clip = Project(ProjectionMatrix(aspect) * ViewMatrix(), world);
    // clip.w is the distance along the view, so this also prevents a division by zero.
    if (clip.w <= 1e-6f) return std::nullopt;
    // Maps -1..1 to 0..1: clip.x 2 at clip.w 4 gives 0.75. Points off screen fall outside 0..1.
    return Vec3{clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, clip.w};
}

void Camera::OnCreate() {
    Cameras().push_back(this);
    listed_ = true;
}

void Camera::OnDestroy() { Unlist(); }

void Camera::Unlist() {
    // Makes the second call do nothing when the destructor follows OnDestroy.
    if (!listed_) return;
    auto& cameras = Cameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    listed_ = false;
}

}  // namespace engine
