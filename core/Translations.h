#pragma once

#include <QLocale>
#include <QString>

// The program's texts in its user's language: our own translation (compiled in under :/i18n/) and Qt's
// (its standard buttons and dialogs), both for one language, installed on the running application. The
// English texts are the sources' own and need neither. What goes into a settings file, the traffic log or
// a report on standard output is never looked up here, so it is the same in every language.
namespace Translations {

// The language the system names (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt reads them).
QLocale SystemLanguage();

// The language of a --lang CODE ("de", "de_DE", "de-DE", "en" ...). An empty code means the system's.
QLocale LanguageOf(const QString& code);

// A translation of our own besides the program's, by its file name and folder (the command-line tool's
// "kestrava-cli" under ":/i18n-cli"): every Install after this loads it too.
void AddCatalog(const QString& name, const QString& folder);

// Installs the translations for `language` in place of any installed before: ours (the program's and
// those added) and Qt's. A language we have no translation for keeps our English texts (Qt's own still
// load when Qt has them). Returns whether every one of ours was found; English always counts as found.
bool Install(const QLocale& language);

// The language of this run: the one `code` names (--lang CODE), or the system's when it is empty. False
// when `code` names no language or one we have no translation for: then nothing is installed and the
// texts are English (the caller says so).
bool UseLanguage(const QString& code);

// Removes what Install put in place: the texts are English again.
void Remove();

} // namespace Translations
