#pragma once
// TrafficLog: the frames sent to the module and received from it, each with its time, direction, opcode
// name and bytes, for a support request. It keeps the last `capacity` frames (10,000 unless told), masks
// passkeys as it records them (a passkey never enters the log; what either generation's passkey commands
// carry is masked), and formats a line only when asked: by
// the view that shows it, by a save, or by a line sink (the command line's trace file).
//
// A log sees frames only while it is attached to a Communicator; a Communicator with no log attached
// calls nothing.

#include "Communicator.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

struct TrafficEntry
{
    QDateTime time;
    FrameDirection direction = FrameDirection::Sent;
    QByteArray bytes;    // a passkey's bytes are already zeroed here
    int maskedFrom = -1; // the bytes from here on were a passkey; shown as "**" (-1: none)
};

class TrafficLog
{
public:
    static constexpr int DefaultCapacity = 10000;

    explicit TrafficLog(int capacity = DefaultCapacity);
    ~TrafficLog();
    TrafficLog(const TrafficLog&) = delete;
    TrafficLog& operator=(const TrafficLog&) = delete;

    // Starts and stops seeing the frames of `link` (one Communicator at a time).
    void Attach(Communicator& link);
    void Detach();
    bool Attached() const { return link_ != nullptr; }

    void Record(FrameDirection direction, std::span<const std::uint8_t> frame,
                const QDateTime& time = QDateTime::currentDateTime());
    void Clear() { entries_.clear(); }
    int Size() const { return static_cast<int>(entries_.size()); }
    int Capacity() const { return capacity_; }
    const TrafficEntry& At(int index) const { return entries_.at(static_cast<std::size_t>(index)); }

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

    int capacity_;
    std::deque<TrafficEntry> entries_;
    Communicator* link_ = nullptr;
};
