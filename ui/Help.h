#pragma once
// The program's help: topics addressed by context number, shown in the help viewer.
//
// Every dialog and page control that has a topic carries its number in the dynamic property "helpContext"
// (an int, or a number as text); ContextFor finds the number that applies to a widget, ShowTopic opens it.

#include <QUrl>

#include <functional>

class QWidget;

namespace Help {
// The main window's topic: what the program does; also shown for a number without a topic of its own.
inline constexpr int kMainWindowContext = 5;

// The tab sheet in front (its object name). A context number can have a section per page: its topic then
// opens at the section of the page in front. The main window sets it whenever the page in front changes.
void SetCurrentPage(const QString& pageName);
QString CurrentPage();

// Opens the help viewer at the topic of `context` (the main window's topic when there is none for it).
// The viewer is one modeless window, reused; it stays usable while a modal dialog (`parent`'s window, or
// whichever is active) is open.
void ShowTopic(int context, QWidget* parent = nullptr);
// Tests: when set, topics are handed to `observer` (the number as asked) instead of being shown.
void SetTopicObserver(std::function<void(int)> observer);

// The "helpContext" property of `widget` or of its nearest ancestor that has one; `fallback` when none has.
int ContextFor(const QWidget* widget, int fallback);

// Whether `context` has a topic of its own.
bool HasTopic(int context);
// The title of `context`'s own topic (the <title> of its page) in the window's language, plain text; empty
// when it has none.
QString TopicTitle(int context);
// The page shown for `context`: its own topic (at the section of the page in front, where it has one for
// that page), or the main window's.
QUrl TopicUrl(int context);
// The contents page that lists every topic.
QUrl ContentsUrl();
// Every context number that has a topic, in ascending order.
QList<int> Contexts();

// Opens the help viewer at `url`, a page of the program's help (a qrc URL under qrc:/help/).
void ShowPage(const QUrl& url, QWidget* parent = nullptr);
} // namespace Help
