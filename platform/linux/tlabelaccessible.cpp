/*
 * Presents a LabelWidget to assistive technologies once the factory is installed with Qt. Whether
 * the label has a click handler is looked up on each query, so role, states and actions follow a
 * handler set or removed later.
 */
#include "tlabelaccessible.h"

#include "labelwidget.h"
#include "platform/tlabel.h"

namespace vantorel::platform {

namespace {

QAccessibleInterface* labelAccessibleFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<LabelWidget*>(object))
        return new TLabelAccessible(label);
    // Null tells Qt to go on looking for another interface for this object.
    return nullptr;
}

} // namespace

TLabelAccessible::TLabelAccessible(LabelWidget* label) : QAccessibleWidget(label) {}

LabelWidget* TLabelAccessible::label() const {
    return static_cast<LabelWidget*>(widget());
}

bool TLabelAccessible::isLink() const {
    return bool(label()->label().OnClick);
}

QAccessible::Role TLabelAccessible::role() const {
    return isLink() ? QAccessible::Link : QAccessible::StaticText;
}

QAccessible::State TLabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // A link row takes the focus from the keyboard although its focus policy
    // keeps Tab and clicks from giving it.
    state.focusable = isLink();
    state.linked = isLink();
    return state;
}

QString TLabelAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name)
        return label()->drawnText();
    return QAccessibleWidget::text(t);
}

QStringList TLabelAccessible::actionNames() const {
    // A disabled label still reports the link role, but offers nothing to do.
    if (!isLink() || !label()->isEnabled())
        return {};
    return {pressAction(), setFocusAction()};
}

void TLabelAccessible::doAction(const QString& actionName) {
    // Asks again at the time of the call, so a label that lost its handler or was disabled since
    // is left alone.
    if (!actionNames().contains(actionName))
        return;
    // Only the two offered names get this far, so the else branch is the focus action.
    if (actionName == pressAction())
        label()->label().click();
    else
        label()->setFocus(Qt::OtherFocusReason);
}

void installLabelAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(labelAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace vantorel::platform
