/*
 * Puts the TEdit's handlers between the user's input and QLineEdit. A key press passes OnKeyDown,
 * then OnKeyPress, and reaches the base class only if neither leaves it at 0; text committed by an
 * input method passes OnKeyPress alone.
 */
#include "editwidget.h"

#include "keycharacter.h"
#include "platform/tedit.h"
#include "qtconversions.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace vantorel::platform {

EditWidget::EditWidget(TEdit& edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {
    // As Windows's edit control, the box takes no drops: files dropped on it
    // go to the window.
    setAcceptDrops(false);
}

bool EditWidget::takeKey(const QString& text) {
    // Keys without text, such as the arrows, and input still being composed skip OnKeyPress and go
    // on.
    if (text.isEmpty() || !edit_.OnKeyPress)
        return true;
    char key = keyCharacter(text);
    edit_.OnKeyPress(key);
    return key != 0;
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
    int key = virtualKeyOf(event->key());
    if (edit_.OnKeyDown)
        edit_.OnKeyDown(&edit_, key);
    if (key != 0 && takeKey(event->text()))
        QLineEdit::keyPressEvent(event);
}

void EditWidget::inputMethodEvent(QInputMethodEvent* event) {
    if (takeKey(event->commitString()))
        QLineEdit::inputMethodEvent(event);
}

void EditWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!autoSelect && hasSelectedText())
        deselect();
}

void EditWidget::focusOutEvent(QFocusEvent* event) {
    // Read before the base class handles the event, since it may clear the selection; a start of
    // -1 means there was none to restore.
    const int start = selectionStart();
    const int length = selectionLength();
    QLineEdit::focusOutEvent(event);
    if (!hideSelection && start >= 0 && !hasSelectedText())
        setSelection(start, length);
}

} // namespace vantorel::platform
