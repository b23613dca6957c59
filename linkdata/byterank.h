#pragma once

namespace vantorel {

/// How common `byte` is in link list files, on a scale of 0 (almost never
/// seen) to 255 (in nearly every line): a guess from what such files hold
/// (Latin titles and web addresses, code page 936 Chinese), used to pick
/// the bytes of a keyword that rule out the most candidates. Letters rank as
/// their lower-case form does when `foldCase`, since both cases are then
/// looked for.
unsigned char ByteRank(unsigned char byte, bool foldCase);

} // namespace vantorel
