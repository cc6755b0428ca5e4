/*
 * Switches the process-wide base folder to a temporary one and back, noting the previous one
 * before the switch.
 */
#include "support/TempBaseFolder.h"

#include "platform/BaseFolder.h"

TempBaseFolder::TempBaseFolder() : previous(baseFolder()) {
    std::filesystem::create_directories(projects());
    std::filesystem::create_directories(recycleBin());
    setBaseFolder(folder.path());
}

TempBaseFolder::~TempBaseFolder() {
    setBaseFolder(previous);
}

void TempBaseFolder::useRuntimeIcons() const {
    // Being a link, it goes with the temporary folder while the runtime icons stay.
    std::filesystem::create_directory_symlink(std::filesystem::path(QUILLORY_RUNTIME_DIR) / "Icons",
                                              folder / "Icons");
}
