#pragma once
// Shared set-up of the store tests: a temporary folder per test, one store,
// and small helpers to write fixtures and look at what the store wrote.

#include "xmlFileIo.h"
#include "xmlInterface.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tinyxml.h>

class StoreTest : public ::testing::Test {
protected:
    void TearDown() override { xmlSetBeforeReplaceHook(nullptr); }

    QByteArray path(const char* name) const { return QFile::encodeName(m_dir.filePath(QString::fromUtf8(name))); }

    QByteArray writeFile(const char* name, const QByteArray& content) const
    {
        const QByteArray p = path(name);
        QFile file(QFile::decodeName(p));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return p;
    }

    static QByteArray readFile(const QByteArray& p)
    {
        QFile file(QFile::decodeName(p));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool exists(const QByteArray& p) { return QFile::exists(QFile::decodeName(p)); }

    QStringList folderEntries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // A profile file with one new profile "1" named "Profile1".
    QByteArray newProfileFile(const char* name = "profile.xml")
    {
        const QByteArray p = path(name);
        EXPECT_TRUE(store.CreateXmlFile(p));
        EXPECT_TRUE(store.InsertProFileNode(p, "1", "Profile1", "", ""));
        return p;
    }

    static macroEventInfo event(const char* mark, const char* delay, const char* type, const char* keyCode,
                                const char* codeName, const char* operateExplain)
    {
        macroEventInfo e;
        copyRecordText(e.mark, mark);
        copyRecordText(e.delay, delay);
        copyRecordText(e.type, type);
        copyRecordText(e.keyCode, keyCode);
        copyRecordText(e.codeName, codeName);
        copyRecordText(e.operateExplain, operateExplain);
        return e;
    }

    // Names of the child elements of the element that the slash-separated
    // element names lead to from the root ("" is the root itself), reading
    // the file independently of the store.
    static QStringList childNames(const QByteArray& p, const QString& where = QString())
    {
        QStringList names;
        TiXmlDocument doc;
        if (!doc.LoadFile(p.constData()))
            return {"<not well-formed>"};
        TiXmlElement* e = doc.RootElement();
        for (const QString& step : where.split('/', Qt::SkipEmptyParts))
            e = e ? e->FirstChildElement(step.toUtf8().constData()) : nullptr;
        for (TiXmlElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
            names << QString::fromUtf8(c->Value());
        return names;
    }

    static QList<QByteArray> keysOf(const xmlNodeMap& nodes)
    {
        QList<QByteArray> keys;
        for (const auto& n : nodes)
            keys << n.first;
        return keys;
    }

    QTemporaryDir m_dir;
    xmlInterface store;
};
