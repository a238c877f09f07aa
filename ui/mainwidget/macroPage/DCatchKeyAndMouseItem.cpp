// The event row of the macro page. See DCatchKeyAndMouseItem.h.

#include "DCatchKeyAndMouseItem.h"

#include "storeRecords.h"
#include "ui_DCatchKeyAndMouseItem.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace {

QString iconSheet(const char* file)
{
    // The file name is looked up among the resources under :/images/macro/ and becomes the
    // button's border image.
    return QStringLiteral("QPushButton{ border-image:url(:/images/macro/%1);}").arg(QLatin1String(file));
}

QString delayCaption(const QString& number)
{
    // The label text and the width measure both use this one caption, so the measured width
    // matches what a translation shows.
    return DCatchKeyAndMouseItem::tr("%1 MS").arg(number);
}

// The width of the longest delay text in the label's font and language: as
// many of the widest digit as the longest delay has.
int longestDelayWidth(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    // The search starts at '0', and only a strictly wider digit replaces the current one, so among
    // digits of equal width the lowest wins.
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    // The measured text has as many digits as macroLimits::maxDelayMs: with a five-digit maximum
    // and '8' as the widest digit, the text measured is "88888 MS" in the current translation.
    const int digits = QString::number(macroLimits::maxDelayMs).size();
    return metrics.size(0, delayCaption(QString(digits, widest))).width();
}

} // namespace

DCatchKeyAndMouseItem::DCatchKeyAndMouseItem(QString mark, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DCatchKeyAndMouseItem)
    , m_mark(std::move(mark))
{
    ui->setupUi(this);
    // The delete button stays hidden until the pointer enters the row; the mark is stored in a
    // label that is never shown here.
    ui->pushButton_Delete->hide();
    ui->label_2->hide();
    ui->label_MarkNum->hide();
    ui->label_MarkNum->setText(m_mark);
    // The column is sized once the form exists, because the measure reads the label's font.
    fitDelayColumn();
}

DCatchKeyAndMouseItem::~DCatchKeyAndMouseItem()
{
    delete ui;
}

void DCatchKeyAndMouseItem::setEventData(int delay, QString type, int keyCode, QString codeName,
                                         QString operateExplain)
{
    // Only key and mouse events get a status icon; any other type shows the time icon and keeps
    // the status sheet it had.
    const bool known = type == QLatin1String("key") || type == QLatin1String("mouse");
    if (type == QLatin1String("key"))
        ui->pushButton_EventSelect->setStyleSheet(iconSheet("keyboardSel.png"));
    else if (type == QLatin1String("mouse"))
        ui->pushButton_EventSelect->setStyleSheet(iconSheet("mouseSel.png"));
    else
        ui->pushButton_EventSelect->setStyleSheet(iconSheet("timeSel.png"));

    // Only "down" and "up" change the status icon; any other value leaves the previous one in
    // place.
    if (known && operateExplain == QLatin1String("down"))
        ui->pushButton_EventStatus->setStyleSheet(iconSheet("keyDownSel.png"));
    else if (known && operateExplain == QLatin1String("up"))
        ui->pushButton_EventStatus->setStyleSheet(iconSheet("keyUpDef.png"));

    setDelay(delay);

    // This test matches any type that contains "mouse", while the icon test above needs exactly
    // "mouse". The checks run Left, then Center, then Right, so a name holding more than one of
    // these takes the first; any other mouse name clears the text.
    if (type.contains(QLatin1String("mouse"))) {
        if (codeName.contains(QLatin1String("Left")))
            ui->label_CatchEventExplain->setText(tr("Left Click"));
        else if (codeName.contains(QLatin1String("Center")))
            ui->label_CatchEventExplain->setText(tr("Center Click"));
        else if (codeName.contains(QLatin1String("Right")))
            ui->label_CatchEventExplain->setText(tr("Right Click"));
        else
            ui->label_CatchEventExplain->setText(QString());
    } else {
        ui->label_CatchEventExplain->setText(codeName);
    }

    // These stored values are what a press on the row reports; the key code is kept as a decimal
    // string.
    m_type = type;
    m_keyCode = QString::number(keyCode);
    m_codeName = codeName;
    m_operateExplain = operateExplain;
}

void DCatchKeyAndMouseItem::setDelay(int delay)
{
    // The raw number is kept for the click signal, and the label shows it in the translated
    // caption.
    m_delay = QString::number(delay);
    ui->label_DelayTime->setText(delayCaption(QString::number(delay)));
}

void DCatchKeyAndMouseItem::fitDelayColumn()
{
    // Every row's delay column is as wide as the longest delay needs, so the
    // numbers stay whole in every language and line up from row to row.
    ui->label_DelayTime->ensurePolished();
    const int m = ui->label_DelayTime->margin();
    // The fixed width is the longest caption plus the margin and the frame on both sides.
    ui->label_DelayTime->setFixedWidth(longestDelayWidth(ui->label_DelayTime) + 2 * m
                                       + ui->label_DelayTime->frameWidth() * 2);
}

// Each call replaces the frame's whole sheet. The red rule also sets a bold 10 pt font, which
// changes the width the caption needs, so the column is measured again.
void DCatchKeyAndMouseItem::setFrameStyle(const char* background, bool redLabels)
{
    QString sheet = QStringLiteral("#frame{border:none;border-bottom:1px solid #323232;background:%1;}")
                        .arg(QLatin1String(background));
    if (redLabels)
        sheet += QStringLiteral("\nQLabel{color:rgb(255, 49, 53);font:75 10pt \"Microsoft YaHei\";}");
    ui->frame->setStyleSheet(sheet);
    fitDelayColumn();
}

void DCatchKeyAndMouseItem::setHighlight(bool on)
{
    // A highlighted row only changes the background; setCurrentHighlight adds the red, bold
    // labels.
    setFrameStyle(on ? "rgb(45, 45, 45)" : "rgb(35, 35, 35)", false);
}

void DCatchKeyAndMouseItem::setCurrentHighlight(bool on)
{
    setFrameStyle(on ? "rgb(45, 45, 45)" : "rgb(35, 35, 35)", on);
}

// These accessors read back what the widgets now show rather than the stored event fields.
QString DCatchKeyAndMouseItem::actionText() const { return ui->label_CatchEventExplain->text(); }
QString DCatchKeyAndMouseItem::delayText() const { return ui->label_DelayTime->text(); }
QString DCatchKeyAndMouseItem::typeIconSheet() const { return ui->pushButton_EventSelect->styleSheet(); }
QString DCatchKeyAndMouseItem::statusIconSheet() const { return ui->pushButton_EventStatus->styleSheet(); }
bool DCatchKeyAndMouseItem::deleteButtonVisible() const { return ui->pushButton_Delete->isVisible(); }

void DCatchKeyAndMouseItem::on_pushButton_Delete_clicked()
{
    emit sigDeleteKeyAndMouseEvent();
}

void DCatchKeyAndMouseItem::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from reaching the list; the signal carries the fields stored by
    // setEventData and setDelay.
    event->accept();
    emit sigKeyOrMouseEventClick(m_delay, m_type, m_keyCode, m_codeName, m_operateExplain);
}

void DCatchKeyAndMouseItem::enterEvent(QEvent* event)
{
    // The delete button is shown only while the pointer is over the row; leaveEvent hides it
    // again.
    ui->pushButton_Delete->show();
    QWidget::enterEvent(event);
}

void DCatchKeyAndMouseItem::leaveEvent(QEvent* event)
{
    ui->pushButton_Delete->hide();
    QWidget::leaveEvent(event);
}
