/*
 * A line edit that takes and gives code page 936 text and lets handlers swallow input before
 * QLineEdit acts on it. A key press passes OnKeyDown, then OnKeyPress; text from an input method
 * meets only OnKeyPress.
 */
#include "tedit.h"

#include "codepage/cp936.h"
#include "platform/linux/keycharacter.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace vantorel::platform {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

std::string TEdit::Text() const {
    return cp936::fromUtf8(text().toStdString());
}

void TEdit::setText(const std::string& text) {
    QLineEdit::setText(QString::fromStdString(cp936::toUtf8(text)));
}

// Returns whether the input may go on to QLineEdit. Input without characters passes unasked, which
// lets input method events that commit nothing through.
bool TEdit::takeKey(const QString& text) {
    if (text.isEmpty() || !OnKeyPress)
        return true;
    char key = keyCharacter(text);
    OnKeyPress(key);
    return key != 0;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(this, key);
    if (key != 0 && takeKey(event->text()))
        QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (takeKey(event->commitString()))
        QLineEdit::inputMethodEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Runs after the base class, which may itself select the text on focus.
    if (!autoSelect_ && hasSelectedText())
        deselect();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    // Saved before the base class can clear the selection; start is -1 when nothing was selected.
    const int start = selectionStart();
    const int length = selectionLength();
    QLineEdit::focusOutEvent(event);
    if (!hideSelection_ && start >= 0 && !hasSelectedText())
        setSelection(start, length);
}

} // namespace vantorel::platform
