#pragma once
// Gives an existing class the reference-counted object form, so that a plain value (a list of
// parameter values, a string array, an event) can travel as a notification payload, sit in a
// pointer array or be shared between threads. The wrapped class comes first and keeps its own
// virtual operations.
#include <utility>

#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

template <class T, class Base>
class LWrapper : public T, public virtual Base {
 public:
  // Constructs the wrapped value from the arguments.
  template <class... Args>
  explicit LWrapper(Args &&...args) : T(std::forward<Args>(args)...) {}
};

}  // namespace ZR
