#include "ErrorReportText.h"

QString ErrorCaption(const QString& category, std::int32_t code)
{
    QString caption = QStringLiteral("Error - ") + category;
    if (code != 0)
        caption += QStringLiteral(" (0x%1)").arg(code, 4, 16, QLatin1Char('0'));
    return caption;
}

QStringList ErrorReportLines(const QString& caption, const QString& title, const QStringList& description)
{
    return QStringList{caption, QStringLiteral("Error: ") + title} + description;
}

QStringList DescriptionLines(const QStringList& appended)
{
    // A plain-text memo keeps the paragraphs as blocks: inserted text breaks a block at LF, CR LF, CR, the
    // paragraph separator and the frame marks (U+FDD0, U+FDD1); its plain text shows the line separator as
    // a break too and a no-break space as a space. Appending to an empty memo adds no block before the text.
    QString text;
    for (QString paragraph : appended) {
        paragraph.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (QChar& c : paragraph) {
            switch (c.unicode()) {
            case u'\r':
            case 0x2028: // line separator
            case 0x2029: // paragraph separator
            case 0xFDD0:
            case 0xFDD1:
                c = u'\n';
                break;
            case 0x00A0: // no-break space
                c = u' ';
                break;
            default:
                break;
            }
        }
        if (text.isEmpty())
            text = paragraph;
        else
            text += u'\n' + paragraph;
    }
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QStringList ErrorReportLines(const ErrorReport& report)
{
    return ErrorReportLines(ErrorCaption(report.category, report.code), report.title,
                            DescriptionLines(report.lines));
}
