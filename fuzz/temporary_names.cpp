// Feeds arbitrary names to the reader of the atomic writer's temporary names, which decides
// what the start-up scan removes: whatever it accepts must be exactly a temporary of a write
// of the name it gives back, so that nothing else can ever be taken for one.

#include "platform/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool letterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> target = atomicWriteTarget(name);
    if (!target) {
        return 0;
    }
    // "." + target + "." + six letters or digits, and nothing else.
    const std::string_view tail = name.substr(name.size() - 6);
    const bool shaped = !target->empty() && name.size() == target->size() + 8 &&
                        name.substr(0, 1) == "." && name.substr(1, target->size()) == *target &&
                        name[target->size() + 1] == '.';
    bool filled = true;
    for (char c : tail) {
        filled = filled && letterOrDigit(c);
    }
    if (!shaped || !filled) {
        std::abort();
    }
    return 0;
}
