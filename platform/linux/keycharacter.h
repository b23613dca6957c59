#pragma once

#include <QString>

namespace vantorel::platform {

/// The character a key-press handler gets for a key that typed `text`, which
/// is not empty: the first byte of its code page 936 form, "?" when it has none.
char keyCharacter(const QString& text);

} // namespace vantorel::platform
