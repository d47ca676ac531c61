#pragma once
// Position, rotation and scale of a scene object, local to its parent.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vandrel::engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    invalidate();
  }
  void setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    invalidate();
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    invalidate();
  }
  // Euler angles in degrees (x, then y, then z applied as in a yaw-pitch-roll rig).
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& worldPosition);
  void setRotation(const glm::quat& worldRotation);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);

  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  void rotate(const glm::vec3& localEulerDegrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Turns the object so that its forward (+z) axis points at the target.
  void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  glm::mat4 localMatrix() const;
  glm::mat4 worldMatrix() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

  // The world matrix is kept until this transform or one above it changes. The owner calls this
  // when its parent changes.
  void invalidate();
  // A number that changes whenever the world matrix is worked out anew, so a reader can tell that
  // nothing moved since it last looked (the physics' static shapes).
  std::uint64_t worldStamp() const {
    (void)worldMatrix();
    return stamp_;
  }

 private:
  Object& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Computed as parent's world x local, the same product as without the cache. A transform whose
  // cache is stale has stale descendants too, so invalidating stops at the first stale one.
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverseWorld_{1.0f};
  mutable std::uint64_t stamp_ = 0;
  mutable bool worldValid_ = false;
  mutable bool inverseValid_ = false;
};

}  // namespace vandrel::engine
