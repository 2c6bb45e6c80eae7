#pragma once

#include <string>

#include "engine/scene/FieldCodec.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Rotation.h"

namespace Tavoro {

// Eases are written by name in files ("InBounce", "Linear").
template <> struct EnumNames<Ease> {
  static bool Parse(const std::string& s, Ease& v) { return ParseEase(s, v); }
};
template <> struct EnumNames<RotateMode> {
  static bool Parse(const std::string& s, RotateMode& v) {
    if (s == "Fast") v = RotateMode::Fast;
    else if (s == "FastBeyond360") v = RotateMode::FastBeyond360;
    else return false;
    return true;
  }
};

}  // namespace Tavoro
