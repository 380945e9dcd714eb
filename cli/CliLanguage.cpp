/*
 * Adds the tool's catalog before the language is chosen, turns a failed choice into a note naming
 * the code, and looks up dialog texts with their form as context.
 */
#include "CliLanguage.h"

#include "Translations.h"

namespace Cli {

QString UseLanguage(const QString& code)
{
    Translations::AddCatalog(QStringLiteral("kestrava-cli"), QStringLiteral(":/i18n-cli"));
    if (Translations::UseLanguage(code))
        return {};
    return QStringLiteral("kestrava-cli: there is no translation for \"%1\"; the texts stay English.")
        .arg(code);
}

QString ShownDialogText(const char* form, const QString& text)
{
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(form, source.constData());
}

} // namespace Cli
