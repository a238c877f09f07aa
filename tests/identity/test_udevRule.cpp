// The udev rule is written from keyboardIdentity.h: it must name the ids the
// program looks for, and the install script's own run of the writer must give
// the very file the build wrote.

#include "keyboardIdentity.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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
