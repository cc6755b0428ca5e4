#include "support/PeakMemory.h"

#include <fstream>
#include <string>

namespace {

// A "VmRSS:"-style line of /proc/self/status, in bytes; 0 when it is missing.
std::size_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field) {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

} // namespace

PeakMemory::PeakMemory() {
    // Writing 5 to clear_refs sets the high-water mark back to the current resident size.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    started = static_cast<bool>(clear);
    startBytes = statusBytes("VmRSS:");
    started = started && startBytes > 0 && statusBytes("VmHWM:") <= startBytes + (1u << 20);
}

std::size_t PeakMemory::addedBytes() const {
    const std::size_t peak = statusBytes("VmHWM:");
    return peak > startBytes ? peak - startBytes : 0;
}
