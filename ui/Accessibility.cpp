#include "Accessibility.h"

#include "Help.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayoutItem>
#include <QVariant>
#include <QWidget>

namespace {
// The description this code gave a widget, so that a later call may give another, while one the form set
// stays.
constexpr char kTopicDescription[] = "topicDescription";

int contextUpTo(const QWidget& widget, const QWidget& root, int fallback)
{
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        bool ok = false;
        const int context = w->property("helpContext").toInt(&ok);
        if (ok && context != 0)
            return context;
        if (w == &root)
            break;
    }
    return fallback;
}

void describe(QWidget& widget, const QString& title)
{
    const QString own = widget.accessibleDescription();
    if (!own.isEmpty() && own != widget.property(kTopicDescription).toString())
        return;
    widget.setAccessibleDescription(title);
    widget.setProperty(kTopicDescription, title);
}

QWidget* widgetAt(const QGridLayout& grid, int row, int column)
{
    QLayoutItem* item = grid.itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}
} // namespace

namespace Accessibility {
void DescribeByHelpTopics(QWidget& root, int fallback)
{
    QList<QWidget*> widgets{&root};
    widgets += root.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget != &root && widget->focusPolicy() == Qt::NoFocus && !qobject_cast<QGroupBox*>(widget))
            continue;
        const int context = contextUpTo(*widget, root, fallback);
        const QString title = Help::HasTopic(context) ? Help::TopicTitle(context) : QString();
        if (!title.isEmpty())
            describe(*widget, title);
    }
}

void NamePage(QWidget& page, const QString& caption)
{
    page.setAccessibleName(WithoutAccessKey(caption));
}

void NameParts(std::span<QWidget* const> parts)
{
    if (parts.empty())
        return;
    const QString label = LabelText(*parts.front());
    if (label.isEmpty())
        return;
    const int count = static_cast<int>(parts.size());
    for (int i = 0; i < count; ++i)
        parts[static_cast<std::size_t>(i)]->setAccessibleName(
            QStringLiteral("%1 (%2/%3)").arg(label).arg(i + 1).arg(count));
}

void NameTableCells(const QGridLayout& grid)
{
    for (int row = 1; row < grid.rowCount(); ++row) {
        const auto* rowLabel = qobject_cast<QLabel*>(widgetAt(grid, row, 0));
        if (!rowLabel)
            continue;
        for (int column = 1; column < grid.columnCount(); ++column) {
            QWidget* cell = widgetAt(grid, row, column);
            const auto* caption = qobject_cast<QLabel*>(widgetAt(grid, 0, column));
            if (!cell || !caption || qobject_cast<QLabel*>(cell) || !cell->accessibleName().isEmpty())
                continue;
            cell->setAccessibleName(QStringLiteral("%1, %2").arg(WithoutAccessKey(rowLabel->text()),
                                                                 WithoutAccessKey(caption->text())));
        }
    }
}

QString LabelText(const QWidget& control)
{
    const QWidget* parent = control.parentWidget();
    if (!parent)
        return QString();
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == &control)
            return WithoutAccessKey(label->text());
    return QString();
}

QString WithoutAccessKey(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}
} // namespace Accessibility
