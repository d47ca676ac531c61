/*
 * Converts poses between an object's parent space and world space by walking up the parent links.
 * Setters store local values and mark the cached world matrix stale down the subtree; the matrix
 * and its inverse are rebuilt when next read. A world pose is mapped through the parent's current
 * pose, so place a parent before its children.
 */
#include "engine/core/transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"

namespace vandrel::engine {

static glm::quat fromEulerDegrees(const glm::vec3& d) {
  // Applied z, then x, then y: yaw around world up last, as a camera or a figure expects.
  glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

static glm::vec3 toEulerDegrees(const glm::quat& q) {
  // Inverse of fromEulerDegrees (Y * X * Z order).
  glm::mat3 m = glm::mat3_cast(q);
  // In Y * X * Z order this entry (column 2, row 1) is -sin(x). The clamp keeps a rounded
  // 1.0000001 from turning asin into NaN.
  float x = std::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
  float y, z;
  if (std::abs(m[2][1]) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.8 degrees of x = 90 or -90, y and z turn about nearly the same axis and
    // cannot be told apart, so z becomes 0 and y carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0.0f) deg[i] += 360.0f;
  return deg;
}

glm::vec3 Transform::localEulerAngles() const {
  return toEulerDegrees(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = fromEulerDegrees(degrees);
  invalidate();
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const {
  if (!worldValid_) {
    const Object* parent = owner_.parent();
    world_ = parent ? parent->transform().worldMatrix() * localMatrix() : localMatrix();
    worldValid_ = true;
    static std::uint64_t lastStamp = 0;
    stamp_ = ++lastStamp;
    inverseValid_ = false;
  }
  return world_;
}

void Transform::invalidate() {
  if (!worldValid_) return;
  worldValid_ = false;
  for (std::size_t i = 0, n = owner_.childCount(); i < n; ++i) owner_.child(i)->transform().invalidate();
}

glm::vec3 Transform::position() const {
  const Object* parent = owner_.parent();
  return parent ? glm::vec3(parent->transform().worldMatrix() * glm::vec4(localPosition_, 1.0f))
                : localPosition_;
}

glm::quat Transform::rotation() const {
  const Object* parent = owner_.parent();
  return parent ? parent->transform().rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis up the chain and leaves rotation out, so for a rotated child of
// an unevenly scaled parent it only approximates the true stretch.
glm::vec3 Transform::lossyScale() const {
  const Object* parent = owner_.parent();
  return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& worldPosition) {
  const Object* parent = owner_.parent();
  localPosition_ = parent ? parent->transform().inverseTransformPoint(worldPosition) : worldPosition;
  invalidate();
}

void Transform::setRotation(const glm::quat& worldRotation) {
  const Object* parent = owner_.parent();
  // With the parent at 90 degrees of yaw and a wanted world yaw of 120, the local yaw becomes 30.
  localRotation_ =
      glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * worldRotation : worldRotation);
  invalidate();
}

glm::vec3 Transform::eulerAngles() const {
  return toEulerDegrees(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
  setRotation(fromEulerDegrees(degrees));
}

void Transform::rotate(const glm::vec3& localEulerDegrees) {
  localRotation_ = glm::normalize(localRotation_ * fromEulerDegrees(localEulerDegrees));
  invalidate();
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  glm::vec3 dir = worldTarget - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // Looking straight up or down leaves the default up vector parallel to dir, with no sideways
  // axis to derive, so world z takes over.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // glm::quatLookAt looks down -z; our forward is +z.
  setRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  // Fetched before inverseValid_ is tested: a rebuild in worldMatrix() clears that flag, and
  // testing it first could use the inverse of an old pose.
  const glm::mat4& toWorld = worldMatrix();
  if (!inverseValid_) {
    inverseWorld_ = glm::inverse(toWorld);
    inverseValid_ = true;
  }
  return glm::vec3(inverseWorld_ * glm::vec4(world, 1.0f));
}

}  // namespace vandrel::engine
