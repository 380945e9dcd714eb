#pragma once
// What assistive technology (a screen reader) is told about the controls of the pages and dialogs. A
// control is named by the label beside it (the label's buddy) or by its own text (buttons, check boxes);
// these helpers name what no single label names, and describe each control by the title of the help topic
// that F1 opens for it.

#include <QString>

#include <span>

class QGridLayout;
class QWidget;

namespace Accessibility {
// Gives `root` and every control and group box in it, as accessible description, the title of its help
// topic: the "helpContext" of the widget or of its nearest ancestor up to `root`, else `fallback` (the
// topic F1 opens there). A description the form gives a widget itself is kept.
void DescribeByHelpTopics(QWidget& root, int fallback);

// Names a page (a tab sheet) by its caption, without the access key's ampersand.
void NamePage(QWidget& page, const QString& caption);

// Names the edits that together hold one value (an address's six bytes) after the label whose buddy is the
// first of them: "Label (2/6)" for the second of six.
void NameParts(std::span<QWidget* const> parts);

// Names the cells of a table laid out in `grid` that no label names: after the label at the start of the
// cell's row and the caption at the top of its column, "State 2, Min interval".
void NameTableCells(const QGridLayout& grid);

// The text of the label whose buddy `control` is, without the access key's ampersand; empty when none.
QString LabelText(const QWidget& control);

// `text` without its access key's ampersand ("&&" stays one "&").
QString WithoutAccessKey(const QString& text);
} // namespace Accessibility
