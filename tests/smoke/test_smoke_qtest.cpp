// A widget test on QtTest's own main gets a home of its own for each run, as
// every test does: the widget tests keep settings, a macro library and a
// daily log there, and one run's set-up empties what another run reads.

#include "otherRun.h"

#include <QDir>
#include <QtTest>

class TestRunHomeQt : public QObject
{
    Q_OBJECT

private slots:
    // Another run started as ctest starts it, while this one runs: both homes
    // lie inside the registered one, they differ, and the other's is gone
    // once it ended.
    void eachRunHasAHomeOfItsOwn()
    {
        const QString registered = qEnvironmentVariable("QUORIX_TEST_HOME");
        QVERIFY(!registered.isEmpty());
        const QString runs = registered + QStringLiteral("/runs/");
        const QString mine = smoketest::dataLocation();
        const QString other = smoketest::dataLocationOfAnotherRun();

        QVERIFY2(mine.startsWith(runs), qPrintable(mine));
        QVERIFY2(other.startsWith(runs), qPrintable(other));
        QVERIFY(mine != other);
        const QString otherHome = runs + other.mid(runs.size()).section(QLatin1Char('/'), 0, 0);
        QVERIFY2(!QDir(otherHome).exists(), qPrintable("left behind: " + otherHome));
        QVERIFY2(QDir::homePath().startsWith(runs), qPrintable(QDir::homePath()));
    }
};

QTEST_MAIN(TestRunHomeQt)
#include "test_smoke_qtest.moc"
