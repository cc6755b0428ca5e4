#pragma once
// Writing a whole file so that anyone reading it — including the program after a crash or a
// power cut — finds either the complete old file or the complete new one, never a part.
//
// The bytes go to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is renamed over the old one. On any failure (disk full, folder gone, no
// permission) the old file is untouched and the temporary file is removed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Returns false and, when `error` is given, says why in a sentence.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

// The temporary file of a write of "name" is ".name.XXXXXX", where the system fills in the
// six X's with letters and digits. A write cut short by a crash or a power cut leaves it.
// The name of the file a temporary of that making was to replace (".metaData.mdt.a1B2c3" gives
// "metaData.mdt"); nothing for every other name.
std::optional<std::string> atomicWriteTarget(std::string_view temporaryName);

// For tests: what happens when an atomic write needs a byte beyond the budget.
enum class ByteBudgetEnd {
    DiskFull,    // the write fails as on a full disk: the old file stays, the save says so
    ProcessDies, // the process is killed on the spot (SIGKILL), as a crash or power cut would
                 // stop it: no clean-up, no temporary file removed
};
// For tests: atomic writes may write this many bytes in total (counting from the call), then
// end as `end` says, until reset with nothing. With ProcessDies the write of byte `bytes` + 1
// is never made, so a test can stop a save at any byte it chooses.
void setAtomicWriteByteBudgetForTesting(std::optional<std::size_t> bytes,
                                        ByteBudgetEnd end = ByteBudgetEnd::DiskFull);
