#include "CodecGains.h"

#include "Communicator.h"
#include "Opcodes.h"

namespace CodecGains {

QString ChannelName(GainChannel channel)
{
    return channel == GainChannel::Input ? QStringLiteral("Input gain") : QStringLiteral("Output gain");
}

CommResult Read(Communicator& comm, CodecGain& input, CodecGain& output, std::uint8_t& failedOpcode,
                const std::function<void()>& step)
{
    struct Get
    {
        CommResult (Communicator::*command)(std::uint16_t&);
        std::uint8_t opcode;
        std::int32_t& held;
    };
    const Get gets[] = {
        {&Communicator::GetMaxOutputGain, Opcode::GetMaxOutputGain, output.Max},
        {&Communicator::GetOutputGain, Opcode::GetOutputGain, output.Gain},
        {&Communicator::GetMaxInputGain, Opcode::GetMaxInputGain, input.Max},
        {&Communicator::GetInputGain, Opcode::GetInputGain, input.Gain},
    };
    for (const Get& get : gets) {
        std::uint16_t value = 0;
        if (const CommResult result = (comm.*get.command)(value); result != CommResult::Ok) {
            failedOpcode = get.opcode;
            return result;
        }
        get.held = value;
        if (step)
            step();
    }
    return CommResult::Ok;
}

std::uint8_t SetOpcode(GainChannel channel)
{
    return channel == GainChannel::Input ? Opcode::SetInputGain : Opcode::SetOutputGain;
}

CommResult Write(Communicator& comm, GainChannel channel, const CodecGain& gain, bool& sent)
{
    sent = false;
    if (!gain.Adjustable())
        return CommResult::Ok;
    // A gain the command cannot carry is refused, never sent cut down (validation finds it first).
    if (gain.Gain < 0 || gain.Gain > 0xFFFF)
        return CommResult::BadParameter;
    sent = true;
    const auto value = static_cast<std::uint16_t>(gain.Gain);
    return channel == GainChannel::Input ? comm.SetInputGain(value) : comm.SetOutputGain(value);
}

std::optional<GainFault> Check(GainChannel channel, const CodecGain& gain)
{
    if (!gain.Adjustable() || (gain.Gain >= 0 && gain.Gain <= gain.Max))
        return std::nullopt;
    const QString name = ChannelName(channel);
    return GainFault{QStringLiteral("Invalid %1").arg(name.toLower()),
                     QStringLiteral("The field \"%1\" must have a value between 0 - %2 (the maximum the "
                                    "device reports)")
                         .arg(name)
                         .arg(gain.Max)};
}
} // namespace CodecGains
