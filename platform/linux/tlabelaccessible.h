#pragma once

#include <QAccessibleWidget>

namespace vantorel::platform {

class LabelWidget;

/// What assistive technologies see of a TLabel's widget: static text, or a link with
/// a press action when the label has a click handler. The name is the
/// caption as drawn; extents and states are the widget's own.
class TLabelAccessible : public QAccessibleWidget {
public:
    explicit TLabelAccessible(LabelWidget* label);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    LabelWidget* label() const;
    bool isLink() const;
};

/// Makes Qt create a TLabelAccessible for every TLabel's widget; done once, on the
/// first call.
void installLabelAccessibility();

} // namespace vantorel::platform
