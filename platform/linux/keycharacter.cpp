/*
 * Reduces typed text to one code page 936 byte, a Chinese character's lead byte.
 */
#include "keycharacter.h"

#include "codepage/cp936.h"

namespace vantorel::platform {

char keyCharacter(const QString& text) {
    const std::string encoded = cp936::fromUtf8(text.toStdString());
    return encoded.empty() ? '?' : encoded.front();
}

} // namespace vantorel::platform
