#pragma once
// One key of the keyboard view. It paints itself in one of three views: its
// lighting colour (lighting page and live preview), its key-function state
// (hovered, selected, assigned) or the custom-light edit view, where the user
// colours keys one by one or by a drag rectangle.

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QToolButton>

class keyLightLayer;

class keyboardButCustom : public QToolButton
{
    Q_OBJECT
public:
    explicit keyboardButCustom(QWidget* parent = nullptr);
    ~keyboardButCustom() override;

    void setKeySize(int width, int height);
    // Only stores the point; the view places the widget.
    void setKeyPosition(int x, int y);
    void setKeyInfo(int keyDec, const QString& keyCharacter);
    void setRowAndColumn(int row, int column);
    void setAssigned(bool assigned);
    void setSelected(bool selected, bool repaint);
    void setKeyFunctionView(bool on);
    void setCustomLightEditMode(bool on);
    void setMarked(bool marked);
    void setColor(const QColor& color);

    int row() const { return m_row; }
    int column() const { return m_column; }
    int keyDec() const { return m_keyDec; }
    QString keyCharacter() const { return m_keyCharacter; }
    QColor color() const { return lightColor; }

    // Hands the light view's painting to the view's shared layer (see
    // keyLightLayer.h); the key paints itself in the other views.
    void setLightLayer(keyLightLayer* layer);
    keyLightLayer* lightLayer() const;
    bool paintedByLayer() const;
    // The light view into a painter whose origin is the key's top left.
    void paintLightShape(QPainter& painter) const;
    bool isSelected() const { return selected; }
    int posX() const { return m_posX; }
    int posY() const { return m_posY; }

signals:
    void sigCustomButMouseEnter();
    void sigCustomButMouseLeave();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fillInner(QPainter& painter, const QColor& color) const;
    void drawOutline(QPainter& painter, const QColor& color) const;
    // After a change of view: the key stops or starts painting itself.
    void followLightLayer();

    bool hovered = false;
    int keyWidth = 34;
    int keyHeight = 38;
    bool assigned = false;
    bool selected = false;
    int m_posX = 0;
    int m_posY = 0;
    QPoint position;
    int m_row = 0;
    int m_column = 0;
    int m_keyDec = 0;               // 0 for gaps, -10 for Fn
    QString m_keyCharacter;         // as the layout prints it, quotes included
    QColor fillColor{0, 0, 0, 0};
    QColor borderColor{0, 0, 0, 0};
    bool keyFunctionView = true;
    bool customLightEditView = false;   // wins over the key-function view
    QColor hoverFillColor{255, 49, 53, 50};
    QColor hoverBorderColor{255, 49, 53, 255};
    QColor selectedFillColor{255, 128, 0, 50};
    QColor selectedBorderColor{255, 128, 0, 255};
    QColor assignedFillColor{255, 49, 53, 50};
    QColor assignedBorderColor{255, 49, 53, 255};
    QColor lightColor{0, 0, 0, 180};
    bool marked = false;            // inside the last drag rectangle
    QPointer<keyLightLayer> m_lightLayer;
};
