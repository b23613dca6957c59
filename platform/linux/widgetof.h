#pragma once

// The Qt widgets behind forms and controls, for code that drives or
// inspects them as Qt widgets rather than through platform/'s interface.

#include "editwidget.h"
#include "labelwidget.h"
#include "platform/tedit.h"
#include "platform/tform.h"
#include "platform/tlabel.h"
#include "tcontrolimpl.h"
#include "tformimpl.h"

#include <vector>

namespace vantorel::platform {

/// The form's top-level widget.
inline QWidget& widgetOf(const TForm& form) {
    return form.impl();
}

/// The widget that the form's controls are placed on.
inline QWidget& clientAreaOf(const TForm& form) {
    return *form.impl().clientArea();
}

inline QWidget& widgetOf(const TControl& control) {
    return control.impl().widget();
}

inline EditWidget& widgetOf(const TEdit& edit) {
    return static_cast<EditWidget&>(edit.impl().widget());
}

inline LabelWidget& widgetOf(const TLabel& label) {
    return static_cast<LabelWidget&>(label.impl().widget());
}

/// The labels whose widgets lie on the form's client area now.
inline std::vector<TLabel*> labelsOn(const TForm& form) {
    std::vector<TLabel*> labels;
    for (const LabelWidget* widget :
         clientAreaOf(form).findChildren<LabelWidget*>(QString(), Qt::FindDirectChildrenOnly))
        labels.push_back(&widget->label());
    return labels;
}

} // namespace vantorel::platform
