#pragma once
#include <cstddef>

#include "core/platform/clock.h"
#include "core/platform/serial_line.h"

// What a LineCollector reads through: one port's input queue, byte by byte,
// and the line its wait may sleep on. CCom is one.
class IInputPort {
public:
    virtual ~IInputPort() = default;

    // No wait sleeps longer at a time than this, so a stop request is seen
    // within it.
    static constexpr int kStopCheckMs = 200;

    // The input-queue length; -1 when no port is open, when the user has
    // asked to stop, or when the device has gone.
    virtual long QueueLength() = 0;
    // Reads up to `max` queued bytes; -1 when the device has gone.
    virtual long ReadRaw(char* buffer, std::size_t max) = 0;
    // The line a wait sleeps on; none when there is nothing to wait for
    // (input already fetched ahead, or no line left).
    virtual platform::SerialLine* LineToWaitOn() = 0;
    // The port system the line came from: it waits on several lines at once.
    virtual platform::PortOpener& Opener() const = 0;
    virtual platform::Clock& Clock() const = 0;
    // Lets the program's windows repaint and answer during a wait.
    virtual void KeepAnswering() = 0;
};
