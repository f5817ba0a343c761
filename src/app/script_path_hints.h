#pragma once

#include <string>

#include "platform/ui/ui_query.h"

namespace liftload {

class Scene;

// What a script is told when a path names no UI element or several: the elements it names, or
// those with a name like the one asked for (it holds the wanted name, or is a typo or two away).
class ScriptPathHints {
 public:
  // The message for a path that match did not resolve to one element.
  static std::string Explain(const Scene& scene, const std::string& path,
                             const UIQuery::Match& match);
};

}  // namespace liftload
