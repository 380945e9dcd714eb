#pragma once
// The input and output gain of the module's audio codec, as both audio pages (generation 3's audio page
// and generation 4's synchronous connection page) hold, read, write and check them. How a page shows a
// gain is in the pages' CodecGainBars.h.
//
// The module reports a maximum for each gain; a maximum of 0 means the gain cannot be adjusted, and then
// it is neither shown nor sent.

#include "Communicator.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

enum class GainChannel
{
    Input,
    Output
};

// One gain as a page holds it: the value and the module's maximum (0: not adjustable).
struct CodecGain
{
    std::int32_t Gain = 0;
    std::int32_t Max = 0;

    bool Adjustable() const { return Max != 0; }
};

// An input fault found by Check: the error dialog's title and message.
struct GainFault
{
    QString title;
    QString message;
};

namespace CodecGains {
// The help topic of the gain settings.
inline constexpr int kHelpContext = 113;

// Reads the four gain values in the module's order: maximum output gain (0xF2), output gain (0xF3),
// maximum input gain (0xF5), input gain (0xF6). `step` runs after each success (it may be empty). On a
// failure returns the result and sets `failedOpcode`; the values read before stay taken.
[[nodiscard]] CommResult Read(Communicator& comm, CodecGain& input, CodecGain& output,
                              std::uint8_t& failedOpcode, const std::function<void()>& step = {});

// Sends one gain (0xF7 for the input, 0xF4 for the output) when its maximum is not 0; `sent` tells
// whether a command went out. A gain that does not fit the command's 16 bits is refused without sending
// (CommResult::BadParameter); Check finds it first.
[[nodiscard]] CommResult Write(Communicator& comm, GainChannel channel, const CodecGain& gain, bool& sent);
// The opcode of the set command of `channel`.
std::uint8_t SetOpcode(GainChannel channel);

// A gain the module would be sent must lie within 0 and the maximum the module reported; a gain from a
// settings file above the maximum is refused here, never cut to it.
std::optional<GainFault> Check(GainChannel channel, const CodecGain& gain);

// "Input gain" or "Output gain", as the page's labels and the check's messages name the gain.
QString ChannelName(GainChannel channel);
} // namespace CodecGains
