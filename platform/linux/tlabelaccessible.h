#pragma once

#include <QAccessibleWidget>

namespace vantorel::platform {

class TLabel;

/// What assistive technologies see of a TLabel: static text, or a link with
/// a press action when the label has a click handler. The name is the
/// caption as drawn; extents and states are the widget's own.
class TLabelAccessible : public QAccessibleWidget {
public:
    explicit TLabelAccessible(TLabel* label);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    TLabel* label() const;
    bool isLink() const;
};

/// Makes Qt create a TLabelAccessible for every TLabel; done once, on the
/// first call.
void installLabelAccessibility();

} // namespace vantorel::platform
