#pragma once

#include "tcolor.h"

#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

namespace vantorel::platform {

/// A one-line text label placed at client coordinates.
///
/// The caption is code page 936 text, drawn as plain text with one rule: a
/// single "&" is not drawn and underlines the character after it, "&&"
/// draws one "&". Never wrapped or shortened. With AutoSize on, the label
/// fits its caption and font after every change.
///
/// A label is an accessible object: static text, or a link with a press
/// action when it has a click handler. It takes the keyboard focus only when
/// the program gives it (setFocus), never by Tab or a click, and shows the
/// focus as a frame in its font colour inside its bounds.
class TLabel : public QWidget {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);
    ~TLabel() override;

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string_view caption);
    /// The caption as shown, decoded from code page 936.
    const QString& shownText() const { return shown_; }
    /// The caption as drawn: shownText() without the "&" that are not drawn.
    QString drawnText() const;

    void setAutoSize(bool on);

    /// The application's font with family `name` and a size of `points`
    /// at 96 pixels per inch; set it whole with setFont.
    static QFont fontOf(const QString& name, int points);

    void setFontColor(TColor color);
    TColor FontColor() const { return fontColor_; }

    /// Called with the label when it is clicked; empty for none.
    std::function<void(TLabel*)> OnClick;
    /// Runs OnClick as a click of the left button does.
    void click();

    /// Keys pressed while the label has the focus, in the way of TEdit: each
    /// key first goes to OnKeyDown with its Qt::Key code, then, when it
    /// produces characters, to OnKeyPress with its character (the first byte
    /// of its code page 936 form); setting either to 0 swallows the key. A
    /// key that neither swallows goes on to the control that has the focus
    /// then, as the window system sends a typed character to the control
    /// focused at that moment.
    std::function<void(TLabel*, int& key)> OnKeyDown;
    std::function<void(TLabel*, char& key)> OnKeyPress;
    /// The modifier keys held with the key being handled, for OnKeyDown.
    Qt::KeyboardModifiers KeyModifiers() const { return keyModifiers_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fit();

    std::string caption_;
    QString shown_;
    bool autoSize_ = false;
    bool pressed_ = false;
    TColor fontColor_ = 0;
    Qt::KeyboardModifiers keyModifiers_;
};

} // namespace vantorel::platform
