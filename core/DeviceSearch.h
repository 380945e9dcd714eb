#pragma once
// What the device searches of both generations share: how a search ended, the pace of the stop sequence,
// and the waits for the module, which run the event loop (timers and painting go on) and never spin.

#include <chrono>
#include <functional>

class Communicator;
class QEventLoop;

// Why a search is over.
enum class SearchEnd
{
    Reported,   // the module reported the end
    LineFailed, // the line to the module failed; what was found so far is kept
    Deadline,   // the module did not report the end in time; the search was stopped
    Asked,      // the search was stopped because its owner asked
    Refused,    // the module refused the start (nothing was searched)
    Unavailable // no link to search on
};

namespace SearchWaits {
// The stop sequence looks for the end of the search this many times, this long apart.
inline constexpr int kStopPasses = 100;
inline constexpr std::chrono::milliseconds kStopPassPause{10};

// Runs the event loop until `done` holds: each pass waits for the next event or timer, so nothing spins.
void WaitForEvents(const std::function<bool()>& done);

// Lets `pause` pass with the windows kept painted: every event except the user's input runs meanwhile
// (the user's input waits until the pause is over).
void PauseKeepingPainted(std::chrono::milliseconds pause);

// The wait of the stop sequence, after the cancel has been sent: up to kStopPasses looks at the search
// state (`poll`, which reads the events that arrived), kStopPassPause apart, until it reads 3 or 4 (the
// search ended). True when the end was seen.
bool WaitForSearchEnd(const std::function<int()>& poll);

// Waits up to `pause` for the module to send something, keeping the windows painted (no user input is
// taken meanwhile). Returns at once when data has arrived.
void PauseForModule(Communicator& comm, std::chrono::milliseconds pause);
// Polls with `poll` until `done` holds for its result, at most `passes` times with PauseForModule
// between; returns the last result.
int PollUntil(Communicator& comm, const std::function<int()>& poll, const std::function<bool(int)>& done,
              int passes, std::chrono::milliseconds pause);
// Runs `loop` until whoever finishes the work quits it, or `deadline` has passed; false at the deadline.
bool RunEventsUntil(QEventLoop& loop, std::chrono::milliseconds deadline);
} // namespace SearchWaits
