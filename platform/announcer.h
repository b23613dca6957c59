#pragma once

#include "tcontrol.h"

#include <string_view>

namespace vantorel::platform {

/// Says a short message to assistive technologies, and draws nothing.
///
/// It is an accessible notification whose name is the message: each
/// announce() shows it anew, and screen readers speak a notification when
/// it is shown. It takes no input and covers one pixel at its place.
class Announcer : public TControl {
public:
    explicit Announcer(TForm& owner);
    ~Announcer() override;

    /// Makes `message`, code page 936, heard once.
    void announce(std::string_view message);
    /// Withdraws the message, so that nothing stale is read later.
    void withdraw();
};

} // namespace vantorel::platform
