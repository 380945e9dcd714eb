#pragma once
// TrafficLog: the frames sent to the module and received from it, each with its time, direction, opcode
// name and bytes, for a support request. It keeps the last 10,000 frames in a ring whose slots are reused,
// masks passkeys as it records them (a passkey never enters the log), and formats a line only when asked:
// by the view that shows it, by a save, or by a line sink (the command line's trace file).
//
// What is masked follows the protocol generation, which the Communicator learns once the module's software
// version is read; before that (generation 0) whatever either generation's passkey commands carry is
// masked. A request is masked by its own command; an answer by the command it answers (the last one sent
// that awaits an answer), whatever opcode it carries. An answer to no command and not one of the events the
// module sends unasked is masked after its status byte, since what it holds is not known.
//
// A log sees frames only while it is attached to a Communicator; a Communicator with no log attached
// calls nothing.

#include "Communicator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TrafficEntry
{
    qint64 time = 0; // milliseconds since the epoch
    FrameDirection direction = FrameDirection::Sent;
    QByteArray bytes;    // a passkey's bytes are already zeroed here
    int maskedFrom = -1; // the bytes from here on were a passkey; shown as "**" (-1: none)
};

class TrafficLog
{
public:
    TrafficLog() = default;
    ~TrafficLog();
    TrafficLog(const TrafficLog&) = delete;
    TrafficLog& operator=(const TrafficLog&) = delete;

    // Starts and stops seeing the frames of `link` (one Communicator at a time).
    void Attach(Communicator& link);
    void Detach();
    bool Attached() const { return link_ != nullptr; }

    // Records one frame at `time` (milliseconds since the epoch; -1: now).
    void Record(FrameDirection direction, std::span<const std::uint8_t> frame, qint64 time = -1);
    void Clear();
    int Size() const { return static_cast<int>(ring_.size()); }
    int Capacity() const { return kCapacity; }
    const TrafficEntry& At(int index) const;

    // The protocol generation the frames are masked for: 3, 4, or 0 while it is not known. An attached log
    // takes it from its Communicator with each frame.
    void SetGeneration(int generation) { generation_ = generation; }
    int Generation() const { return generation_; }

    // "2026-12-18 20:15:08.123  sent  0x69 SetPasskey3  69 04 ** ** ** **"
    QString Line(int index) const;
    QStringList Lines() const;
    bool SaveTo(const QString& path, QString* error) const;

    // Called with each frame's line as it is recorded (the log formats lines only when this is set).
    std::function<void(const QString& line)> lineSink;
    // Called after each frame is recorded, for a view that shows the log.
    std::function<void()> recorded;

    // The name of `opcode` in `generation`; 0 gives both generations' names where they differ
    // ("0x64 InitiatePairing/GetPasskey4"), as the log does: the frames of a session run before the
    // module's generation is known, and a change of port may bring the other one.
    static QString OpcodeName(std::uint8_t opcode, int generation = 0);

private:
    QString lineOf(const TrafficEntry& entry) const;
    int maskedFrom(FrameDirection direction, std::span<const std::uint8_t> frame);

    static constexpr int kCapacity = 10000;
    std::vector<TrafficEntry> ring_; // up to kCapacity entries; the oldest at first_ once it is full
    std::size_t first_ = 0;
    int generation_ = 0;
    int awaited_ = -1; // the opcode of the command whose answer is due, or -1
    Communicator* link_ = nullptr;
};
