#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace Translations {
namespace {
// Owned by the application object, so that they go with it; remembered to be replaced or removed.
QPointer<QTranslator> ours;
QPointer<QTranslator> qts;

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

bool Install(const QLocale& language)
{
    Remove();
    if (isEnglish(language)) {
        // Qt's texts are English already; the system's translation of them must not stay.
        return true;
    }
    qts = loaded(language, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ours = loaded(language, QStringLiteral("kestrava"), QStringLiteral(":/i18n"));
    return ours != nullptr;
}

void Remove()
{
    for (QPointer<QTranslator>* translator : {&ours, &qts}) {
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            delete translator->data();
        }
        *translator = nullptr;
    }
}

} // namespace Translations
