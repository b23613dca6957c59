#include "qtconversions.h"

#include "codepage/cp936.h"

#include <QApplication>
#include <QFontMetrics>
#include <array>
#include <utility>

namespace vantorel::platform {

namespace {

/// Fonts with Chinese characters in the same serif style stand in for "宋体":
/// first the Song face of the simplified set, which is also the smallest
/// file, so that drawing the window maps little of it; the next ones hold
/// the characters it lacks.
void installFontSubstitutes() {
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("宋体"),
                                   {"AR PL SungtiL GB", "AR PL UMing CN", "AR PL UMing TW",
                                    "Noto Serif CJK SC", "WenQuanYi Zen Hei"});
        return true;
    }();
    (void)installed;
}

} // namespace

QColor toQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QFont toQFont(const TFont& font) {
    installFontSubstitutes();
    QFont result = QApplication::font();
    result.setFamily(fromCp936(font.Name));
    result.setPixelSize(font.Height);
    result.setBold(font.Bold);
    return result;
}

int lineHeight(const TFont& font) {
    return QFontMetrics(toQFont(font)).height();
}

QRect toQRect(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}

TRect fromQRect(const QRect& rect) {
    return TRect::Sized(rect.x(), rect.y(), rect.width(), rect.height());
}

QString fromCp936(std::string_view text) {
    return QString::fromStdString(cp936::toUtf8(text));
}

std::string toCp936(const QString& text) {
    return cp936::fromUtf8(text.toStdString());
}

int virtualKeyOf(int qtKey) {
    static constexpr std::array<std::pair<int, int>, 19> kKeys{{
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},       {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
    }};
    if (qtKey == 0)
        return 0;
    // Letters and digits are their own codes in both.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, virtualKey] : kKeys)
        if (qt == qtKey)
            return virtualKey;
    return kUnknownVirtualKey;
}

TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers) {
    TShiftState state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ssShift;
    if (modifiers & Qt::AltModifier)
        state |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        state |= ssCtrl;
    return state;
}

} // namespace vantorel::platform
