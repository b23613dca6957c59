#pragma once

namespace vantorel::platform {

/// A rectangle in pixels, as the window system gives one: Right and Bottom
/// lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }

    /// The rectangle at `left`, `top` of `width` by `height` pixels.
    static TRect Sized(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }

    bool operator==(const TRect&) const = default;
};

} // namespace vantorel::platform
