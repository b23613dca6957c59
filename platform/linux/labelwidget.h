#pragma once

#include "platform/tcolor.h"

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

namespace vantorel::platform {

class TLabel;

/// The Qt widget behind a TLabel: it draws the caption, takes clicks and
/// keys for the TLabel's handlers and tells assistive technologies of
/// itself (TLabelAccessible).
class LabelWidget : public QWidget {
    Q_OBJECT
public:
    LabelWidget(TLabel& label, QWidget* parent);
    ~LabelWidget() override;

    TLabel& label() const { return label_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view caption);
    /// The caption as shown, decoded from code page 936.
    const QString& shownText() const { return shown_; }
    /// The caption as drawn: shownText() without the "&" that are not drawn.
    QString drawnText() const;

    void setAutoSize(bool on);
    void setFontColor(TColor color);
    TColor fontColor() const { return fontColor_; }
    Qt::KeyboardModifiers keyModifiers() const { return keyModifiers_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fit();

    TLabel& label_;
    std::string caption_;
    QString shown_;
    bool autoSize_ = false;
    bool pressed_ = false;
    TColor fontColor_ = 0;
    Qt::KeyboardModifiers keyModifiers_;
};

} // namespace vantorel::platform
