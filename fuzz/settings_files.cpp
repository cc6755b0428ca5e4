// Feeds arbitrary bytes to the reader of the teachers' settings files, as the user's file and
// the computer's: the first byte says where the bytes are split between the two.

#include "app/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A folder of the fuzzer's own for the two files, made once, reused for every input and
// removed when the fuzzer ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillory-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path; // empty when it could not be made
};

const std::filesystem::path& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || scratchFolder().empty()) {
        return 0;
    }
    const std::size_t split = (size - 1) * data[0] / 255;
    const std::filesystem::path user = scratchFolder() / "user.conf";
    const std::filesystem::path system = scratchFolder() / "system.conf";
    writeFile(user, data + 1, split);
    writeFile(system, data + 1 + split, size - 1 - split);
    const SettingsReading reading = readSettingsFiles({user, system});
    // Whatever was read is usable as it stands.
    if (reading.settings.websiteAddress.empty() ||
        reading.settings.competitionEmailAddress.empty()) {
        std::abort();
    }
    return 0;
}
