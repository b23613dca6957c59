#pragma once

#include <QLineEdit>

namespace vantorel::platform {

class TEdit;

/// The Qt input box behind a TEdit: it hands the keys to the TEdit's
/// handlers first, and keeps a selection as TEdit's switches say.
class EditWidget : public QLineEdit {
public:
    EditWidget(TEdit& edit, QWidget* parent);

    TEdit& edit() const { return edit_; }

    bool autoSelect = true;
    bool hideSelection = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    /// Runs OnKeyPress for typed `text`; false when the key was swallowed.
    bool takeKey(const QString& text);

    TEdit& edit_;
};

} // namespace vantorel::platform
