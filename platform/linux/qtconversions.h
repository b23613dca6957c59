#pragma once

// Between the window code's own types and Qt's.

#include "platform/keys.h"
#include "platform/tcolor.h"
#include "platform/tfont.h"
#include "platform/trect.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

namespace vantorel::platform {

/// The colour that a 0xBBGGRR value stands for.
QColor toQColor(TColor color);

/// The application's font with the face, pixel height and weight of `font`.
/// The Chinese faces of Windows that Linux lacks ("宋体") have stand-ins.
QFont toQFont(const TFont& font);

QRect toQRect(const TRect& rect);
TRect fromQRect(const QRect& rect);

/// Code page 936 text as Qt's text, and back ("?" for what it cannot hold).
QString fromCp936(std::string_view text);
std::string toCp936(const QString& text);

/// The virtual-key code of a Qt::Key: 0 stays 0, a key without one is
/// kUnknownVirtualKey.
int virtualKeyOf(int qtKey);
inline constexpr int kUnknownVirtualKey = 0xFF;

TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers);

} // namespace vantorel::platform
