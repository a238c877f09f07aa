#include "QtLinguist.h"

#include "diagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMetaEnum>

namespace {
// The toolkit reads the layout direction from this text of each translation
// ("RTL" in Arabic); naming it here keeps it in the translation sources.
struct SourceText {
    const char* source;
    const char* comment;
};
[[maybe_unused]] const SourceText kLayoutDirection = QT_TRANSLATE_NOOP3(
    "QGuiApplication", "QT_LAYOUT_DIRECTION",
    "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in right-to-left languages "
    "(such as Hebrew and Arabic) to get proper widget layout.");
} // namespace

QtLinguist::QtLinguist(const QString& folder)
    : QObject(nullptr)
    , m_folder(folder)
{
    const QMetaEnum keys = QMetaEnum::fromType<Language>();
    for (int i = 0; i < keys.keyCount(); ++i)
        m_languageFiles.insert(keys.value(i), QStringLiteral("%1.qm").arg(QLatin1String(keys.key(i))));
    diagnostics::debug(QStringLiteral("--------------------language mapCount:%1").arg(m_languageFiles.size()));
}

int QtLinguist::defaultLanguage() const
{
    return languageForLocale(QLocale::system());
}

int QtLinguist::languageForLocale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Arabic:
        return Arabic;
    case QLocale::Chinese:
        switch (locale.country()) {
        case QLocale::China:
        case QLocale::Singapore:
        case QLocale::Malaysia:
            return Zh_SM;
        default:
            return Zh_TR;
        }
    case QLocale::English:
        return English;
    case QLocale::Japanese:
        return Japanese;
    case QLocale::Korean:
        return Korean;
    case QLocale::Russian:
        return Russian;
    case QLocale::Spanish:
        return Spanish;
    default:
        return English;
    }
}

QString QtLinguist::translationFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translation/");
}

namespace {
// The locale part of the toolkit's catalogue names ("qtbase_<name>.qm").
QString toolkitCatalogueLocale(int code)
{
    switch (code) {
    case QtLinguist::Zh_SM: return QStringLiteral("zh_CN");
    case QtLinguist::Zh_TR: return QStringLiteral("zh_TW");
    case QtLinguist::Japanese: return QStringLiteral("ja");
    case QtLinguist::Korean: return QStringLiteral("ko");
    case QtLinguist::Russian: return QStringLiteral("ru");
    case QtLinguist::Arabic: return QStringLiteral("ar");
    case QtLinguist::Spanish: return QStringLiteral("es");
    default: return QString(); // English: the toolkit's own texts
    }
}
} // namespace

bool QtLinguist::setLanguage(int code)
{
    const auto it = m_languageFiles.constFind(code);
    if (it == m_languageFiles.constEnd())
        return false;
    // Loading clears a translator first: a file that does not load must not
    // empty the one that is installed.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QDir(m_folder).filePath(it.value())))
        return false;

    // The toolkit's catalogue is optional: without it its own texts stay in
    // English, never in the language left.
    std::unique_ptr<QTranslator> toolkit;
    const QString locale = toolkitCatalogueLocale(code);
    if (!locale.isEmpty()) {
        toolkit = std::make_unique<QTranslator>();
        if (!toolkit->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
            toolkit.reset();
    }

    // Removed before the new ones go in, so each change event already finds
    // only the new language. The last installed is asked first: ours.
    if (m_toolkitTranslator)
        QCoreApplication::removeTranslator(m_toolkitTranslator.get());
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_toolkitTranslator = std::move(toolkit);
    m_translator = std::move(translator);
    if (m_toolkitTranslator)
        QCoreApplication::installTranslator(m_toolkitTranslator.get());
    QCoreApplication::installTranslator(m_translator.get());
    return true;
}
