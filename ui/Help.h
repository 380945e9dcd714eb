#pragma once
// The program's help: topics addressed by context number, shown in the help viewer.

#include <functional>

class QWidget;

namespace Help {
// Opens the help viewer at the topic of `context` (the main window's topic when there is none for it).
void ShowTopic(int context, QWidget* parent = nullptr);
// Tests: when set, topics are handed to `observer` instead of being shown.
void SetTopicObserver(std::function<void(int)> observer);
} // namespace Help
