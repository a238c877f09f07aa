// The file dialogs the pages open, in each of the eight languages, on a real
// X server (the desktop theme there gives dialog buttons their icons, as on
// a user's desktop): every button shows its whole label, and the import
// filters still list the files they name once translated.

#include "DDevicePage.h"
#include "DMacroPage.h"
#include "DMainWidget.h"
#include "programWindow.h"
#include "QtLinguist.h"
#include "deviceChangeManual.h"
#include "dialogButtonStyle.h"
#include "hidsim.h"
#include "layoutFit.h"
#include "testSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Opens every file dialog the device and macro pages use, once per language the translator knows,
// on the xcb platform, and gathers every problem into one list that is checked at the end. Each
// dialog is opened through the pages' default dialog functions, which block in the dialog's modal
// loop. A zero-delay timer queued just before each open runs inside that loop: it finds the active
// modal QFileDialog, checks for clipped button labels and compares the listed entries, then
// rejects the dialog so the open call returns. listed() reads the dialog's file system model,
// waiting until the folder has been read.
Q_DECLARE_METATYPE(QList<hidStructInfo>)

namespace {

// The entries the dialog lists in its folder, once it has read the folder
// (the sub-folder is listed whatever the filter).
QStringList listed(QFileDialog* dialog, const QString& folder)
{
    // Without that model the result is a single entry naming the problem, so the comparison fails
    // with a readable message instead of a null dereference.
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model)
        return {QStringLiteral("no file list")};
    const QModelIndex root = model->index(folder);
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < model->rowCount(root); ++i) {
            const QModelIndex entry = model->index(i, 0, root);
            // Rows the model disables are left out, so an entry the filter only greys out does not
            // count as listed.
            if (model->flags(entry) & Qt::ItemIsEnabled)
                out << entry.data().toString();
        }
        out.sort();
        return out;
    };
    // The model reads the folder in the background; "sub" is listed whatever the filter, so its
    // presence marks the read as done before the final listing is taken.
    quorixtest::waitUntil([&] { return names().contains(QStringLiteral("sub")); });
    return names();
}

} // namespace

class TestFrameFileDialogs : public QObject
{
    Q_OBJECT
    QtLinguist m_linguist;

    // One dialog under test: its label for fault messages, the page function that opens it and
    // returns the choice, the page it opens over, and the file names it should list.
    struct Dialog {
        const char* name;
        std::function<QString(QWidget*, const QString&)> open;
        QWidget* parent;
        QStringList files; // listed besides "sub"; empty for a folder chooser
    };

private slots:
    void initTestCase()
    {
        // The label check depends on the theme of a real X server, so any other platform plugin
        // fails here at once.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        qRegisterMetaType<QList<hidStructInfo>>();
        // Each dialog that closes must not end the application between data rows.
        qApp->setQuitOnLastWindowClosed(false);
        // The style the application object installs.
        dialogButtonStyle::install();
    }

    void everyDialogShowsItsButtonsAndFiles_data()
    {
        QTest::addColumn<int>("language");
        // One row per key of QtLinguist::Language, named by the key and carrying its value, so
        // every language the enum holds is covered.
        const QMetaEnum languages = QMetaEnum::fromType<QtLinguist::Language>();
        for (int i = 0; i < languages.keyCount(); ++i)
            QTest::newRow(languages.key(i)) << languages.value(i);
    }
    void everyDialogShowsItsButtonsAndFiles()
    {
        QFETCH(int, language);
        hidsim::reset();
        QVERIFY(m_linguist.setLanguage(language));
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
        DMainWidget& w = *program;
        // Applies the language just set to the whole window before any dialog opens.
        w.omUpdataAllUI();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // Empty files are enough, as only their names meet the filters: the import filters must
        // list a.xml alone, the application chooser both.
        for (const char* file : {"a.xml", "b.txt"}) {
            QFile f(dir.filePath(QLatin1String(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        const DMacroPage::Dialogs macro = DMacroPage::defaultDialogs();
        const DDevicePage::Dialogs device = DDevicePage::defaultDialogs();
        const QList<Dialog> dialogs{
            {"macro import", macro.chooseImportFile, w.macroPage(), {"a.xml"}},
            {"macro export", macro.chooseExportFolder, w.macroPage(), {}},
            {"profile import", device.chooseImportFile, w.devicePage(), {"a.xml"}},
            {"profile export", device.chooseExportFolder, w.devicePage(), {}},
            {"application", device.chooseApplication, w.devicePage(), {"a.xml", "b.txt"}},
        };
        QStringList faults;
        for (const Dialog& d : dialogs) {
            const QString name = QLatin1String(d.name);
            bool seen = false;
            // The open call below blocks in the dialog's own loop; this timer fires inside it,
            // once the dialog is the active modal widget. The captured locals stay valid because
            // the open call does not return until the dialog is rejected.
            QTimer::singleShot(0, this, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                seen = true;
                if (QTest::qWaitForWindowExposed(dialog)) {
                    for (const QString& f : layoutfit::clippedButtonLabels(dialog))
                        faults << name + QStringLiteral(": ") + f;
                    if (!d.files.isEmpty()) {
                        const QStringList want = QStringList(d.files) << QStringLiteral("sub");
                        const QStringList have = listed(dialog, dir.path());
                        if (have != want)
                            faults << QStringLiteral("%1: lists %2, not %3 (filter \"%4\")")
                                          .arg(name, have.join(QLatin1Char(',')), want.join(QLatin1Char(',')),
                                               dialog->selectedNameFilter());
                    }
                } else {
                    faults << name + QStringLiteral(": not shown");
                }
                // Rejecting ends the modal loop, so the open call returns and the next dialog is
                // tried.
                dialog->reject();
            });
            d.open(d.parent, dir.path());
            // seen stays false when the timer ran with no modal file dialog active.
            if (!seen)
                faults << name + QStringLiteral(": no dialog opened");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Leaves English in place so anything after the test starts from it.
    void cleanupTestCase() { m_linguist.setLanguage(QtLinguist::English); }
};

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the xcb plugin is used even if the environment names
    // another.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestFrameFileDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_frame_file_dialogs.moc"
