/*
 * Wraps a key-function host so that, in debug builds, each call first asserts it runs on the
 * application's thread and then forwards to the host unchanged. guiThreadChecked builds that
 * wrapper into the caller's unique_ptr and returns it. In release builds, or for a null host, it
 * clears that pointer and returns the host itself.
 */
#include "guiThreadHost.h"

#include <QCoreApplication>
#include <QThread>

namespace {

#ifndef QT_NO_DEBUG
void assertGuiThread(const char* call)
{
    // Before a QCoreApplication exists there is no GUI thread to compare against, so the check
    // passes.
    const QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT_X(!app || QThread::currentThread() == app->thread(), call,
               "the key-function engine calls its host on the GUI thread only");
    Q_UNUSED(app)
    Q_UNUSED(call)
}

class guiThreadHost final : public keyFunctionHost
{
public:
    explicit guiThreadHost(keyFunctionHost* host) : m_host(host) {}

    QByteArray profileXmlPath() const override
    {
        assertGuiThread("keyFunctionHost::profileXmlPath");
        return m_host->profileXmlPath();
    }
    int profileIndex() const override
    {
        assertGuiThread("keyFunctionHost::profileIndex");
        return m_host->profileIndex();
    }
    void offerKeyReportToCapturePage(const unsigned char* report, int length) override
    {
        assertGuiThread("keyFunctionHost::offerKeyReportToCapturePage");
        m_host->offerKeyReportToCapturePage(report, length);
    }
    int keyboardLightType() const override
    {
        assertGuiThread("keyFunctionHost::keyboardLightType");
        return m_host->keyboardLightType();
    }
    bool isLightInfoLoading() const override
    {
        assertGuiThread("keyFunctionHost::isLightInfoLoading");
        return m_host->isLightInfoLoading();
    }
    bool keyGridPosition(int code, int* row, int* column) const override
    {
        assertGuiThread("keyFunctionHost::keyGridPosition");
        return m_host->keyGridPosition(code, row, column);
    }
    void deviceKeyPressed(int row, int column) override
    {
        assertGuiThread("keyFunctionHost::deviceKeyPressed");
        m_host->deviceKeyPressed(row, column);
    }
    void switchProfile(int profileIndex) override
    {
        assertGuiThread("keyFunctionHost::switchProfile");
        m_host->switchProfile(profileIndex);
    }

private:
    // Not owned: the wrapped host must outlive this wrapper.
    keyFunctionHost* m_host;
};
#endif

} // namespace

keyFunctionHost* guiThreadChecked(keyFunctionHost* host, std::unique_ptr<keyFunctionHost>& keep)
{
#ifndef QT_NO_DEBUG
    if (host) {
        // The returned pointer lives only as long as keep holds the wrapper.
        keep = std::make_unique<guiThreadHost>(host);
        return keep.get();
    }
#endif
    // Drops any wrapper left from an earlier call, so keep never holds one the returned pointer
    // does not use.
    keep.reset();
    return host;
}
