#pragma once

#include <type_traits>

#include "platform/check.h"
#include "platform/ref.h"
#include "platform/ui/button.h"

namespace liftload {

// Ties a button to a method of the component that answers it: each press calls the method with
// the arguments given here, unless the component has been destroyed since.
class ClickBinding {
 public:
  template <class T, class... Params>
  static void Bind(Button& button, Ref<T> target, void (T::*method)(Params...),
                   std::type_identity_t<Params>... args) {
    button.onClick.AddListener([target, method, args...] {
      if (T* object = target.get()) {
        (object->*method)(args...);
      }
    });
  }
  template <class T, class... Params>
  static void Bind(const Ref<Button>& button, Ref<T> target, void (T::*method)(Params...),
                   std::type_identity_t<Params>... args) {
    LIFTLOAD_CHECK(button, "the layout builds every button the scene binds");
    Bind(*button, std::move(target), method, args...);
  }
};

}  // namespace liftload
