#pragma once

#include "platform/tcontrol.h"

#include <QPointer>
#include <QWidget>

namespace vantorel::platform {

/// A control on Linux: the Qt widget that stands for it, a child of its
/// form's client area, which goes with the control.
class TControl::Impl {
public:
    explicit Impl(QWidget* widget) : widget_(widget) {}
    ~Impl() { delete widget_.data(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    QWidget& widget() const { return *widget_; }

private:
    QPointer<QWidget> widget_;
};

} // namespace vantorel::platform
