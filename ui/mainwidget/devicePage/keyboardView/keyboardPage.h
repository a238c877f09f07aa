// The picture of the current keyboard with one button per key (and the side
// LEDs), placed from the model's key layout file. It serves the key page
// (choosing a key, tool tips), the lighting page (live colours) and custom
// lighting (colouring keys by click or by a drag rectangle).
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

namespace Ui {
class keyboardPage;
}
namespace KeyLayout {
struct KeyEntry;
struct Layout;
}
class ArrowWidget;
class QShortcut;
class buildUpColorShowArea;
class dragShowArea;
class keyboardButCustom;
class sideLightButtonCustom;

class keyboardPage : public QWidget
{
    Q_OBJECT
public:
    // keyCount is not used: every model gets the same view.
    explicit keyboardPage(int keyCount, QWidget* parent = nullptr);
    ~keyboardPage() override;

    void setKeyboardModel(const QString& model, int keyCount);
    void loadKeyboardInfo(const QString& model, int keyCount);

    void setLightingMode(bool on);
    void setCustomLightEditMode(bool on);
    void setKeyFunctionView(bool selectedShown, bool keyFunctionView);
    void setSideLightsVisible(bool visible);
    void clearSelectedKeys();
    void setSelectedKeysColor(int red, int green, int blue);
    void hideKeyToolTips();
    void setColorBuildUp(const QList<double>& stops, const QList<QColor>& colors);

    QMap<int, keyboardButCustom*> keyButtonMap() const { return keyButtonsByCode; }
    QList<keyboardButCustom*> selectedKeys() const { return m_selectedKeys; }
    QList<sideLightButtonCustom*> sideLightButtons() const { return sideLeds; }
    bool hasSideLight() const { return m_hasSideLight; }

    // The frame's style sheet that shows the picture file. The URL is quoted,
    // so a ")" or blank in the program's folder cannot end it early.
    static QString frameStyleSheet(const QString& picturePath);

    // 6 x 22 key buttons, row-major; after loading every cell holds a button
    // (cells without a key hold a zero-size button with usage 0).
    keyboardButCustom* keyGrid[6][22] = {};
    keyboardButCustom* (&keyButtonGrid)[6][22] = keyGrid;

signals:
    void sigKeyboardAlreadyLoad();
    void sigKeyboardClicked(int keyDec, QString keyCharacter);
    void sigUpdateCustomLight();

public slots:
    void onKeyButtonClicked();
    void onCustomButMouseEnter();
    void onCustomButMouseLeave();
    void onDragArea(int startX, int startY, int endX, int endY);
    void onDragAreaMousePress();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createKeyButtons(const KeyLayout::Layout& layout);
    void addKeyButton(const KeyLayout::KeyEntry& entry, int row);
    void selectForColouring(keyboardButCustom* key, bool mark);

    Ui::keyboardPage* ui;
    bool m_hasSideLight = false;
    ArrowWidget* currentToolTip = nullptr;
    QList<ArrowWidget*> toolTips;
    keyboardButCustom* currentKey = nullptr;
    QMap<int, keyboardButCustom*> keyButtonsByCode;
    buildUpColorShowArea* colourPreview = nullptr;
    bool lightingMode = false;
    bool customLightEditMode = false;
    dragShowArea* dragArea = nullptr;
    QList<keyboardButCustom*> markedKeys;
    // Escape clears the keys selected for colouring.
    QShortcut* clearSelection = nullptr;
    QList<keyboardButCustom*> m_selectedKeys;
    QList<sideLightButtonCustom*> sideLeds;
    int sideLedOffsetX = 10;
    int sideLedOffsetY = 10;
};
