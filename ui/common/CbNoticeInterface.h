#pragma once

#include <QPoint>
#include <QString>

// The three ways a page shows a toast; pages hold the notice through this.
class CbNoticeInterface
{
public:
    virtual ~CbNoticeInterface() = default;

    // The current text again, at the stored centre point.
    virtual void showNotice() = 0;
    // A new text at the stored centre point.
    virtual void showNotice(QString text) = 0;
    // A new text centred on pos; a null pos means the stored centre point.
    virtual void showNotice(QString text, QPoint pos) = 0;
};
