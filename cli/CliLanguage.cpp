#include "CliLanguage.h"

#include "Translations.h"

#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace Cli {
namespace {
// Owned by the application object; one per run.
QPointer<QTranslator> ours;

bool isEnglish(const QLocale& language)
{
    return language.language() == QLocale::English || language.language() == QLocale::C;
}

bool installOurs(const QLocale& language)
{
    if (ours) {
        QCoreApplication::removeTranslator(ours);
        delete ours.data();
    }
    if (isEnglish(language))
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(language, QStringLiteral("kestrava-cli"), QStringLiteral("_"),
                         QStringLiteral(":/i18n-cli")) &&
        QCoreApplication::installTranslator(translator)) {
        ours = translator;
        return true;
    }
    delete translator;
    return false;
}
} // namespace

QString UseLanguage(const QString& code)
{
    const QLocale language = Translations::LanguageOf(code);
    // QLocale takes a code it does not know for C; "C" itself is English by name.
    const bool named =
        language.language() != QLocale::C || code.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    const bool program = Translations::Install(language);
    const bool tool = installOurs(language);
    if (code.isEmpty() || (named && program && tool))
        return {};
    Translations::Remove();
    installOurs(QLocale::c());
    return QStringLiteral("kestrava-cli: there is no translation for \"%1\"; the texts stay English.")
        .arg(code);
}

QString ShownDialogText(const char* form, const QString& text)
{
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(form, source.constData());
}

} // namespace Cli
