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

// Returns false and, when `error` is given, says why in a sentence.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

// For tests: every atomic write fails as a full disk would once it has written this many bytes
// in total (counting from the call), until reset with nothing.
void setAtomicWriteByteBudgetForTesting(std::optional<std::size_t> bytes);
