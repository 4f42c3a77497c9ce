// UTF-8 decoding and encoding for the width and wrapping code: the shared ones of base/, under
// the names this library has always used.
#ifndef QUORVANE_TABLE_WIDTH_UTF8_H_
#define QUORVANE_TABLE_WIDTH_UTF8_H_

#include "base/utf8.h"

namespace quorvane::table::width {

using quorvane::AppendUtf8;
using quorvane::DecodedRune;
using quorvane::DecodeRune;
using quorvane::IsValidUtf8;
using quorvane::kMaxRune;
using quorvane::kReplacementChar;

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_UTF8_H_
