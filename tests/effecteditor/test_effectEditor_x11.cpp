// The effect editor on a real X server: a press in the colour disc reads the
// pixel the screen shows under the cursor, and the lighting panel with the
// editor open is saved as a picture for review.

#include "devicePageFixture.h"

#include "ColorWheelTool.h"
#include "CustomButton.h"
#include "SVColorArea.h"
#include "shownOnScreen.h"

#include <QCursor>
#include <QScreen>

#include <cstdlib>

namespace devicePageTest {
namespace {

TEST(EffectEditorX11, DiscPressPicksTheScreenPixel)
{
    SVColorArea area;
    area.move(100, 100);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    const QPoint at(60, 90);
    const QPoint global = area.mapToGlobal(at);
    const QColor shown = area.grab().toImage().pixelColor(at);
    // Exposed is not yet painted: the press reads the screen, so the test
    // waits until the X server shows the disc, and the cursor is over it.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
               && std::abs(a.blue() - b.blue()) <= 2;
    };
    ASSERT_TRUE(waitUntil([&] {
        return near(area.screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0), shown);
    }));
    QCursor::setPos(global);
    ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == global; }));
    QSignalSpy rgb(&area, &SVColorArea::sigGetRGB);
    QTest::mousePress(&area, Qt::LeftButton, {}, at);
    ASSERT_EQ(rgb.count(), 1);
    EXPECT_NEAR(rgb.first().at(0).toInt(), shown.red(), 2);
    EXPECT_NEAR(rgb.first().at(1).toInt(), shown.green(), 2);
    EXPECT_NEAR(rgb.first().at(2).toInt(), shown.blue(), 2);
}

class EffectEditorScreenshot : public DevicePageTest
{
};

TEST_F(EffectEditorScreenshot, LightingPanelWithTheEditor)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    page->resize(1400, 860);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QTest::mouseClick(widget<QPushButton>("pushButton_Led"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return probe->lightInfoLoaded(); }));
    widget<CustomButton>("toolButton_Wave")->click();
    auto* editor = page->findChild<ColorWheelTool*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    int notShown = 0;
    ASSERT_TRUE(quorixtest::waitUntilShownAsPainted(*page, &notShown)) << notShown << " pixels not shown as painted";
    const QPixmap shot = page->screen()->grabWindow(page->winId());
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUORIX_ARTIFACT_DIR)));
    ASSERT_TRUE(shot.save(QStringLiteral(QUORIX_ARTIFACT_DIR "/effect-editor.png")));
}

} // namespace
} // namespace devicePageTest
