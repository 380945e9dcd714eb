#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QPointer>
#include <QTranslator>

namespace Translations {
namespace {
// Owned by the application object, so that they go with it; remembered to be replaced or removed.
QList<QPointer<QTranslator>> installed;

struct Catalog
{
    QString name;
    QString folder;
};
QList<Catalog>& catalogs()
{
    static QList<Catalog> list{{QStringLiteral("kestrava"), QStringLiteral(":/i18n")}};
    return list;
}

bool isEnglish(const QLocale& language)
{
    return language.language() == QLocale::English || language.language() == QLocale::C;
}

QTranslator* loaded(const QLocale& language, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(language, name, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}
} // namespace

QLocale SystemLanguage()
{
    return QLocale::system();
}

QLocale LanguageOf(const QString& code)
{
    if (code.trimmed().isEmpty())
        return SystemLanguage();
    QString name = code.trimmed();
    name.replace(u'-', u'_');
    return QLocale(name);
}

void AddCatalog(const QString& name, const QString& folder)
{
    for (const Catalog& catalog : std::as_const(catalogs()))
        if (catalog.name == name)
            return;
    catalogs().append(Catalog{name, folder});
}

bool Install(const QLocale& language)
{
    Remove();
    if (isEnglish(language)) {
        // Qt's texts are English already; the system's translation of them must not stay.
        return true;
    }
    if (QTranslator* qt =
            loaded(language, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installed << qt;
    bool every = true;
    for (const Catalog& catalog : std::as_const(catalogs())) {
        QTranslator* translator = loaded(language, catalog.name, catalog.folder);
        every = every && translator != nullptr;
        if (translator)
            installed << translator;
    }
    return every;
}

bool UseLanguage(const QString& code)
{
    const QLocale language = LanguageOf(code);
    // QLocale takes a code it does not know for C; "C" itself is English by name.
    const bool named =
        language.language() != QLocale::C || code.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    if (Install(language) && named)
        return true;
    if (code.isEmpty())
        return true; // a system language we have no texts for: Qt's own stay
    Remove();
    return false;
}

void Remove()
{
    for (const QPointer<QTranslator>& translator : std::as_const(installed)) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator.data();
        }
    }
    installed.clear();
}

} // namespace Translations
