#pragma once

#include <memory>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/scene/FieldCodec.h"

namespace Tavoro {

Resources& CurrentResources();

// A resource field: the resource path as a string, loaded when the template is made.
template <class R> struct FieldCodec<std::shared_ptr<R>> {
  static bool Decode(const Json& j, std::shared_ptr<R>& v, LoadContext& ctx) {
    if (j.is_null()) { v.reset(); return true; }
    if (!j.is_string()) return false;
    const auto path = j.get<std::string>();
    if (path.empty()) { v.reset(); return true; }
    v = CurrentResources().Load<R>(path);
    if (!v) ctx.Error("missing resource " + path);
    return true;
  }
};

}  // namespace Tavoro
