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
class TLabel : public QWidget {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string_view caption);
    /// The caption as shown, decoded from code page 936.
    const QString& shownText() const { return shown_; }

    void setAutoSize(bool on);

    /// The application's font with family `name` and a size of `points`
    /// at 96 pixels per inch; set it whole with setFont.
    static QFont fontOf(const QString& name, int points);

    void setFontColor(TColor color);
    TColor FontColor() const { return fontColor_; }

    /// Called with the label when it is clicked; empty for none.
    std::function<void(TLabel*)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    std::string caption_;
    QString shown_;
    bool autoSize_ = false;
    bool pressed_ = false;
    TColor fontColor_ = 0;
};

} // namespace vantorel::platform
