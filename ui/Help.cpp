#include "Help.h"

namespace {
std::function<void(int)> topicObserver;
}

namespace Help {
void ShowTopic(int context, QWidget* /*parent*/)
{
    if (topicObserver)
        topicObserver(context);
}

void SetTopicObserver(std::function<void(int)> observer)
{
    topicObserver = std::move(observer);
}
} // namespace Help
