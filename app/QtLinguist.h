#pragma once

#include <QLocale>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTranslator>

#include <memory>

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

    // The translation files are looked for in folder (beside the program
    // unless told otherwise).
    explicit QtLinguist(const QString& folder = translationFolder());

    // The code the system locale selects.
    int defaultLanguage() const;
    static int languageForLocale(const QLocale& locale);

    // Loads and installs the translation of the code, with the toolkit's own
    // catalogue of that language when there is one; false when the code is
    // unknown or its file does not load, and then the installed language
    // stays as it was.
    bool setLanguage(int code);

    QMap<int, QString> languageFiles() const { return m_languageFiles; }
    static QString translationFolder();

private:
    // Ours, and the toolkit's (standard buttons, file dialogs); null until a
    // language loaded.
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_toolkitTranslator;
    QMap<int, QString> m_languageFiles;
    QString m_folder;
};
