#pragma once

#include <QRadioButton>
#include <QStringList>

// A radio button whose caption wraps at word boundaries once it is wider
// than the column allows, so a long translated choice stays whole and apart
// from its neighbours instead of being cut at the column's edge.
class WrappingRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit WrappingRadioButton(QWidget* parent = nullptr);

    // Widest the button asks for before its caption wraps.
    static constexpr int kPreferredWidth = 210;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The caption's lines at a button width.
    QStringList captionLines(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Width of the indicator and its gap beside the caption.
    int indicatorRoom() const;
    int singleLineHeight() const;
};
