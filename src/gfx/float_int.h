// Float-to-int conversion for drawing positions: truncates toward zero like a plain cast, but
// values outside the int range are held at its ends instead of being undefined.
#pragma once

inline int trunc_to_int(float v) {
  if (!(v == v)) return 0; // not a number
  if (v >= 2147483648.0f) return 2147483647;
  if (v < -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}
