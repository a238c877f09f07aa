// The capture pages' hooks on a real X server (run under Xvfb): while the key
// field of the remap or combination page has the focus, keys are kept from
// every other window; once the field loses the focus, the page is hidden or
// the page goes, another window gets its keys again.

#include "DChangeKeyPage.h"
#include "DKeyCombinationPage.h"
#include "WindowsHookInterface.h"
#include "inputHook.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
constexpr int waitLimitMs = 10000;
}

class KeyFunctionHooksX11Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void otherWindowGetsKeysAgain_data();
    void otherWindowGetsKeysAgain();

private:
    void xdotool(const QStringList& arguments);
    void focus(QWidget* window, QWidget* field);
    // Types the letter and says whether the other window's field got it.
    bool otherWindowGets(const QString& letter);

    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_other = nullptr;
};

void KeyFunctionHooksX11Test::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "these tests run under an X server (xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed to inject input");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void KeyFunctionHooksX11Test::init()
{
    WindowsHookInterface::setBackend(createInputHookBackend());
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_other = new QLineEdit(m_window.get());
    layout->addWidget(m_other);
    m_window->setGeometry(500, 100, 300, 80);
    m_window->show();
}

void KeyFunctionHooksX11Test::cleanup()
{
    WindowsHookInterface().uninstallHooks();
    m_window.reset();
    WindowsHookInterface::setBackend(nullptr);
}

void KeyFunctionHooksX11Test::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY2(process.waitForFinished(waitLimitMs), qPrintable(arguments.join(' ')));
    QVERIFY2(process.exitCode() == 0, qPrintable(process.readAllStandardError()));
}

void KeyFunctionHooksX11Test::focus(QWidget* window, QWidget* field)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window, waitLimitMs));
    field->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), waitLimitMs);
}

bool KeyFunctionHooksX11Test::otherWindowGets(const QString& letter)
{
    focus(m_window.get(), m_other);
    m_other->clear();
    // Without a window manager the keys may follow the pointer.
    const QPoint centre = m_other->mapToGlobal(m_other->rect().center());
    xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
    xdotool({QStringLiteral("key"), letter});
    return QTest::qWaitFor([&] { return m_other->text() == letter; }, 2000);
}

void KeyFunctionHooksX11Test::otherWindowGetsKeysAgain_data()
{
    QTest::addColumn<bool>("combination");
    QTest::addColumn<int>("how");   // 0 focus out, 1 hide, 2 delete
    for (bool combination : {false, true}) {
        const char* page = combination ? "combination" : "remap";
        QTest::newRow(QByteArray(page).append(" focus out").constData()) << combination << 0;
        QTest::newRow(QByteArray(page).append(" hide").constData()) << combination << 1;
        QTest::newRow(QByteArray(page).append(" delete").constData()) << combination << 2;
    }
}

void KeyFunctionHooksX11Test::otherWindowGetsKeysAgain()
{
    QFETCH(bool, combination);
    QFETCH(int, how);
    DKeyCapturePageBase* page = combination ? static_cast<DKeyCapturePageBase*>(new DKeyCombinationPage)
                                            : new DChangeKeyPage;
    page->setGeometry(100, 100, 250, 300);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page, waitLimitMs));
    QLineEdit* field = page->findChild<QLineEdit*>();
    focus(page, field);
    QTRY_VERIFY_WITH_TIMEOUT(page->isCapturing(), waitLimitMs);

    // Keys pressed while the field captures reach no other window.
    m_other->clear();
    xdotool({QStringLiteral("key"), QStringLiteral("x")});
    // Room for the key to reach the other window, which it must not: a slow
    // machine can only hide that fault, never fail the test.
    QTest::qWait(300);
    QCOMPARE(m_other->text(), QString());

    if (how == 0) {
        QVERIFY(otherWindowGets(QStringLiteral("a")));   // the focus moves, and with it the grab
        QVERIFY(!page->isCapturing());
        delete page;
    } else if (how == 1) {
        page->hide();
        QVERIFY(!page->isCapturing());
        QVERIFY(otherWindowGets(QStringLiteral("b")));
        delete page;
    } else {
        delete page;
        QVERIFY(otherWindowGets(QStringLiteral("c")));
    }
}

int main(int argc, char** argv)
{
    // These tests need the X server they run under, not the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    KeyFunctionHooksX11Test test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_keyfunction_hooks_x11.moc"
