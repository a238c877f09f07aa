#include "QtLinguist.h"

#include "diagnostics.h"

#include <QCoreApplication>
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

QtLinguist::QtLinguist()
    : QObject(nullptr)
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
        return locale.country() == QLocale::China ? Zh_SM : Zh_TR;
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

bool QtLinguist::setLanguage(int code)
{
    const auto it = m_languageFiles.constFind(code);
    if (it == m_languageFiles.constEnd())
        return false;
    if (!m_translator.load(translationFolder() + it.value()))
        return false;
    QCoreApplication::installTranslator(&m_translator);
    return true;
}
