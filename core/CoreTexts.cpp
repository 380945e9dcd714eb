#include "CoreTexts.h"

#include "SetHandler.h"

#include <QCoreApplication>

namespace CoreTexts {
namespace {
constexpr char kContext[] = "CoreText";

// The translation of `text` when there is one.
std::optional<QString> translated(const QString& text)
{
    const QByteArray source = text.toUtf8();
    const QString shown = QCoreApplication::translate(kContext, source.constData());
    if (shown == text)
        return std::nullopt;
    return shown;
}
} // namespace

QString Shown(const QString& text)
{
    if (text.isEmpty())
        return text;
    if (const std::optional<QString> whole = translated(text))
        return *whole;
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    if (colon > 0) {
        const QString prefix = text.left(colon + 2);
        if (const std::optional<QString> shownPrefix = translated(prefix))
            return *shownPrefix + Shown(text.mid(colon + 2));
    }
    return text;
}

QStringList Shown(const QStringList& texts)
{
    QStringList shown;
    shown.reserve(texts.size());
    for (const QString& text : texts)
        shown << Shown(text);
    return shown;
}

QString ShownReason(const InputFault& fault)
{
    return InputFault{fault.field, Shown(fault.title), Shown(fault.message), fault.helpContext}.Reason();
}

} // namespace CoreTexts
