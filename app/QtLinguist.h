#pragma once

#include <QLocale>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTranslator>

// The one translator of the program and the table of translation files
// (translation/<key>.qm beside the program).
class QtLinguist : public QObject
{
    Q_OBJECT
public:
    enum Language {
        Zh_SM = 1,
        Zh_TR = 2,
        English = 3,
        Japanese = 4,
        Korean = 5,
        Russian = 6,
        Arabic = 7,
        Spanish = 8,
    };
    Q_ENUM(Language)

    QtLinguist();

    // The code the system locale selects.
    int defaultLanguage() const;
    static int languageForLocale(const QLocale& locale);

    // Loads and installs the translation of the code; false when the code is
    // unknown or its file does not load.
    bool setLanguage(int code);

    QMap<int, QString> languageFiles() const { return m_languageFiles; }
    static QString translationFolder();

private:
    QTranslator m_translator;
    QMap<int, QString> m_languageFiles;
};
