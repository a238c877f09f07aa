// The udev rule is written from keyboardIdentity.h: it must name the ids and
// the vendor interface the program opens, grant nothing on the keyboard's other
// interfaces (the boot keyboard carries every keystroke), and the install
// script's own run of the writer must give the very file the build wrote.

#include "keyboardIdentity.h"

#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value the rule's one matching line gives the attribute, or empty.
QString attribute(const QByteArray& rule, const QString& name)
{
    const QRegularExpression re(QStringLiteral("ATTRS\\{%1\\}==\"([^\"]*)\"").arg(name));
    QStringList values;
    for (auto it = re.globalMatch(QString::fromUtf8(rule)); it.hasNext();)
        values.append(it.next().captured(1));
    return values.size() == 1 ? values.first() : QString();
}

TEST(UdevRule, NamesTheKeyboardsIdsInLowerCase)
{
    const QByteArray rule = readAll(QStringLiteral(QUORIX_UDEV_RULE));
    ASSERT_FALSE(rule.isEmpty());
    EXPECT_EQ(attribute(rule, QStringLiteral("idVendor")),
              QString::fromLatin1(keyboardIdentity::vendorIdText).toLower());
    EXPECT_EQ(attribute(rule, QStringLiteral("idProduct")),
              QString::fromLatin1(keyboardIdentity::productIdText).toLower());
    EXPECT_FALSE(rule.contains('@')) << "a placeholder of the template was left";
    EXPECT_TRUE(rule.contains("TAG+=\"uaccess\"\n"));
}

// How udev applies rules to a hidraw node, enough to see what this rule grants:
// KERNEL and SUBSYSTEM test the node itself, ENV{..}== its properties, and all
// the ATTRS of one rule must match on one and the same device of the node's
// parent chain; ENV{..}= and TAG+= act when every test of the line holds.
struct UsbDevice {
    QMap<QString, QString> attributes;
};

struct HidrawNode {
    QString kernel;
    QVector<UsbDevice> parents; // nearest first
    QMap<QString, QString> env;
    QSet<QString> tags;
};

bool globMatches(const QString& pattern, const QString& value)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(pattern)))
        .match(value)
        .hasMatch();
}

void applyRules(const QByteArray& rules, HidrawNode& node)
{
    const QRegularExpression term(QStringLiteral("([A-Z]+)(?:\\{([^}]*)\\})?(==|!=|\\+=|=)\"([^\"]*)\""));
    for (const QByteArray& raw : rules.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        bool matches = true;
        QMap<QString, QString> attrs; // ATTRS{name} -> wanted value
        QList<QRegularExpressionMatch> actions;
        for (auto it = term.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString key = m.captured(1), name = m.captured(2), op = m.captured(3), value = m.captured(4);
            if (op != QLatin1String("==")) {
                ASSERT_TRUE(op == QLatin1String("=") || op == QLatin1String("+=")) << line.toStdString();
                actions << m;
            } else if (key == QLatin1String("KERNEL")) {
                matches = matches && globMatches(value, node.kernel);
            } else if (key == QLatin1String("SUBSYSTEM")) {
                matches = matches && value == QLatin1String("hidraw");
            } else if (key == QLatin1String("ENV")) {
                matches = matches && node.env.value(name) == value;
            } else if (key == QLatin1String("ATTRS")) {
                attrs.insert(name, value);
            } else {
                FAIL() << "a key this model does not know: " << key.toStdString();
            }
        }
        if (!attrs.isEmpty()) {
            bool oneParent = false;
            for (const UsbDevice& parent : node.parents) {
                bool all = true;
                for (auto a = attrs.cbegin(); a != attrs.cend(); ++a)
                    all = all && parent.attributes.contains(a.key()) && globMatches(a.value(), parent.attributes.value(a.key()));
                oneParent = oneParent || all;
            }
            matches = matches && oneParent;
        }
        if (!matches)
            continue;
        for (const QRegularExpressionMatch& m : actions) {
            if (m.captured(1) == QLatin1String("ENV") && m.captured(3) == QLatin1String("="))
                node.env.insert(m.captured(2), m.captured(4));
            else if (m.captured(1) == QLatin1String("TAG") && m.captured(3) == QLatin1String("+="))
                node.tags.insert(m.captured(4));
            else
                FAIL() << "an action this model does not know: " << line.toStdString();
        }
    }
}

// A hidraw node under interface `interface` of a USB device with these ids,
// as sysfs spells them (ids in lower-case hex, the interface in two hex digits).
HidrawNode hidrawNode(const QString& vendor, const QString& product, int interface)
{
    HidrawNode node;
    node.kernel = QStringLiteral("hidraw3");
    node.parents = {UsbDevice{{}}, // the HID device
                    UsbDevice{{{QStringLiteral("bInterfaceNumber"), QStringLiteral("%1").arg(interface, 2, 16, QLatin1Char('0'))}}},
                    UsbDevice{{{QStringLiteral("idVendor"), vendor}, {QStringLiteral("idProduct"), product}}}};
    return node;
}

struct AccessCase {
    const char* name;
    bool ourIds;
    int interface; // -1: the vendor interface of keyboardIdentity.h
    bool granted;
};

class UdevRuleAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(UdevRuleAccess, OnlyTheKeyboardsVendorInterfaceIsOpenedToTheUser)
{
    const AccessCase& c = GetParam();
    const QByteArray rule = readAll(QStringLiteral(QUORIX_UDEV_RULE));
    ASSERT_FALSE(rule.isEmpty());
    const QString vendor = c.ourIds ? QString::fromLatin1(keyboardIdentity::vendorIdText).toLower() : QStringLiteral("046d");
    const QString product = c.ourIds ? QString::fromLatin1(keyboardIdentity::productIdText).toLower() : QStringLiteral("c31c");
    HidrawNode node = hidrawNode(vendor, product, c.interface < 0 ? keyboardIdentity::vendorInterfaceNumber : c.interface);
    applyRules(rule, node);
    EXPECT_EQ(node.tags.contains(QStringLiteral("uaccess")), c.granted);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, UdevRuleAccess,
    ::testing::Values(AccessCase{"vendorInterface", true, -1, true},
                      AccessCase{"bootKeyboardInterface", true, 0, false},
                      AccessCase{"mediaKeysInterface", true, 1, false},
                      AccessCase{"anotherDevicesInterfaceOfTheSameNumber", false, -1, false},
                      AccessCase{"anotherDevicesBootKeyboard", false, 0, false}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

// Each line's full text, so a reordering or a dropped test shows: the first
// marks the keyboard by its ids, the second tags the vendor interface of a
// marked node, and nothing else grants anything.
TEST(UdevRule, MarksTheKeyboardThenTagsItsVendorInterface)
{
    const QString vendor = QString::fromLatin1(keyboardIdentity::vendorIdText).toLower();
    const QString product = QString::fromLatin1(keyboardIdentity::productIdText).toLower();
    const QString interface = QStringLiteral("%1").arg(keyboardIdentity::vendorInterfaceNumber, 2, 16, QLatin1Char('0'));
    QStringList lines;
    for (const QByteArray& line : readAll(QStringLiteral(QUORIX_UDEV_RULE)).split('\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            lines << QString::fromUtf8(line);
    }
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", "
                                          "ATTRS{idProduct}==\"%2\", ENV{QUORIX_KEYBOARD}=\"1\"")
                               .arg(vendor, product),
                           QStringLiteral("KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ENV{QUORIX_KEYBOARD}==\"1\", "
                                          "ATTRS{bInterfaceNumber}==\"%1\", TAG+=\"uaccess\"")
                               .arg(interface)}));
}

// The writer on a copy of the identity with another interface number: the rule
// follows the header, in the two hex digits sysfs writes, and a number that is
// no USB interface writes nothing.
struct InterfaceCase {
    const char* name;
    const char* declaration;
    const char* written; // nullptr: the writer must refuse
};

class UdevRuleInterface : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(UdevRuleInterface, TheInterfaceNumberComesFromTheHeader)
{
    const InterfaceCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir sourceIdentity = QFileInfo(QStringLiteral(QUORIX_UDEV_RULE_SCRIPT)).dir();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("identity")) && QDir(dir.path()).mkpath(QStringLiteral("packaging")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORIX_UDEV_RULE_SCRIPT), dir.filePath(QStringLiteral("identity/udevRule.cmake"))));
    ASSERT_TRUE(QFile::copy(sourceIdentity.filePath(QStringLiteral("../packaging/60-quorix.rules.in")),
                            dir.filePath(QStringLiteral("packaging/60-quorix.rules.in"))));
    QByteArray header = readAll(sourceIdentity.filePath(QStringLiteral("keyboardIdentity.h")));
    const QByteArray original = "constexpr int vendorInterfaceNumber = " + QByteArray::number(keyboardIdentity::vendorInterfaceNumber) + ";";
    ASSERT_TRUE(header.contains(original));
    header.replace(original, c.declaration);
    QFile copy(dir.filePath(QStringLiteral("identity/keyboardIdentity.h")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly) && copy.write(header) == header.size());
    copy.close();

    const QString out = dir.filePath(QStringLiteral("60-quorix.rules"));
    QProcess cmake;
    cmake.start(QStringLiteral(QUORIX_CMAKE), {QStringLiteral("-DQUORIX_UDEV_RULE_OUTPUT=") + out, QStringLiteral("-P"),
                                               dir.filePath(QStringLiteral("identity/udevRule.cmake"))});
    ASSERT_TRUE(cmake.waitForFinished(60000));
    if (!c.written) {
        EXPECT_NE(cmake.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(out));
        return;
    }
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().constData();
    EXPECT_TRUE(readAll(out).contains(QByteArray("ATTRS{bInterfaceNumber}==\"") + c.written + "\", TAG+=\"uaccess\"\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, UdevRuleInterface,
    ::testing::Values(InterfaceCase{"one", "constexpr int vendorInterfaceNumber = 1;", "01"},
                      InterfaceCase{"twoDigitsInHex", "constexpr int vendorInterfaceNumber = 10;", "0a"},
                      InterfaceCase{"noUsbInterface", "constexpr int vendorInterfaceNumber = 256;", nullptr},
                      InterfaceCase{"missing", "constexpr int otherNumber = 2;", nullptr}),
    [](const ::testing::TestParamInfo<InterfaceCase>& info) { return std::string(info.param.name); });

// udev's own check of the rule's syntax, where this udev has one (systemd 254
// and later).
TEST(UdevRule, UdevAcceptsTheRule)
{
    const QString udevadm = QStandardPaths::findExecutable(QStringLiteral("udevadm"));
    if (udevadm.isEmpty())
        GTEST_SKIP() << "no udevadm";
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(udevadm, {QStringLiteral("verify"), QStringLiteral(QUORIX_UDEV_RULE)});
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QByteArray output = verify.readAll();
    if (verify.exitCode() != 0 && output.contains("Unknown command verb"))
        GTEST_SKIP() << "this udevadm has no verify";
    EXPECT_EQ(verify.exitCode(), 0) << output.constData();
}

TEST(UdevRule, TheInstallScriptsWriterGivesTheBuildsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("60-quorix.rules"));
    QProcess cmake;
    cmake.start(QStringLiteral(QUORIX_CMAKE),
                {QStringLiteral("-DQUORIX_UDEV_RULE_OUTPUT=") + out, QStringLiteral("-P"),
                 QStringLiteral(QUORIX_UDEV_RULE_SCRIPT)});
    ASSERT_TRUE(cmake.waitForFinished(60000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().constData();
    EXPECT_EQ(readAll(out), readAll(QStringLiteral(QUORIX_UDEV_RULE)));
}

TEST(UdevRule, TheWriterRefusesToRunWithoutAnOutput)
{
    QProcess cmake;
    cmake.start(QStringLiteral(QUORIX_CMAKE), {QStringLiteral("-P"), QStringLiteral(QUORIX_UDEV_RULE_SCRIPT)});
    ASSERT_TRUE(cmake.waitForFinished(60000));
    EXPECT_NE(cmake.exitCode(), 0);
}

}  // namespace
