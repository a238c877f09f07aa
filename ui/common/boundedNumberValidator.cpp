/*
 * Checks and clamps whole numbers within [m_bottom, m_top]. validate judges the text as it is
 * typed, and fixup rewrites non-empty text through bounded, which reads the leading digits and
 * clamps them into the range.
 */
#include "boundedNumberValidator.h"

#include <QtGlobal>

boundedNumberValidator::boundedNumberValidator(int bottom, int top, QObject* parent)
    : QValidator(parent)
    , m_bottom(bottom)
    , m_top(top)
{
}

QValidator::State boundedNumberValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    qint64 value = 0;
    for (const QChar c : qAsConst(input)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
        value = value * 10 + (c.unicode() - '0');
        // The value is checked after each digit, so it stays small. With top 255, typing 2, 5, 6
        // is refused at the third digit (256).
        if (value > m_top)
            return Invalid;
    }
    return value < m_bottom ? Intermediate : Acceptable;
}

void boundedNumberValidator::fixup(QString& input) const
{
    if (!input.isEmpty())
        input = QString::number(bounded(input));
}

int boundedNumberValidator::bounded(const QString& text) const
{
    qint64 value = 0;
    bool digits = false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        digits = true;
        // Capping at top + 1 stops a long run of digits from overflowing, and it still clamps down
        // to top on return.
        value = qMin<qint64>(value * 10 + (c.unicode() - '0'), qint64(m_top) + 1);
    }
    return digits ? int(qBound<qint64>(m_bottom, value, m_top)) : m_bottom;
}
