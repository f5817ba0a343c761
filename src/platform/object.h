#pragma once

#include <memory>

namespace liftload {

// Base of everything that lives in a scene (objects and their components). It carries the life
// token that weak references watch: the token dies the moment the object is destroyed, even
// though the memory itself is freed later, at the end of the frame.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  bool IsAlive() const { return life_ != nullptr; }
  std::weak_ptr<const bool> LifeToken() const { return life_; }

 protected:
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace liftload
