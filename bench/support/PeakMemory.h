#pragma once
// The most memory the process held resident during a piece of work, from the kernel's own
// count: the high-water mark of resident memory is set back to what is resident now, the work
// runs, and the mark is read again.

#include <cstddef>

class PeakMemory {
public:
    // Starts a new peak. ready() is false where the kernel does not let the mark be reset.
    PeakMemory();
    bool ready() const { return started; }
    // Bytes the peak lies above what was resident at the start.
    std::size_t addedBytes() const;

private:
    bool started = false;
    std::size_t startBytes = 0;
};
