// Feeds arbitrary bytes to the reader of the teachers' settings files, as the user's file and
// the computer's: the first byte says where the bytes are split between the two.

#include "app/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t split = (size - 1) * data[0] / 255;
    const char* text = reinterpret_cast<const char*>(data) + 1;
    const SettingsReading reading =
        readSettingsTexts({{"user.conf", std::string(text, split)},
                           {"system.conf", std::string(text + split, size - 1 - split)}});
    // Whatever was read is usable as it stands.
    if (reading.settings.websiteAddress.empty() ||
        reading.settings.competitionEmailAddress.empty()) {
        std::abort();
    }
    return 0;
}
