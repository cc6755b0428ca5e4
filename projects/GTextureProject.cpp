/*
 * Opens a texture folder cheaply, with the thumbnail and the picture's size, and leaves the full
 * picture until it is first asked for.
 */
#include "projects/GTextureProject.h"

#include "gfx/TexturePixels.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectStream.h"

GTextureProject::GTextureProject() : GProject(ProjectKind::Texture) {}

void GTextureProject::openExisting(const std::string& folderName) {
    setFolder(folderName, true);
    setIdentity(identityFromFolderName(folderName));
    thumbnail.loadFromFile(fileInFolder("thumbnail.png").string());
    ProjectStream stream;
    if (!stream.readFile(fileInFolder("metaData.mdt")) ||
        !picture.readRecord(stream, false, 0, false)) {
        // The size an empty upload gives, without needing the card.
        adoptPixels(picture, 1, 1, std::vector<std::uint8_t>(4, 0));
    }
    pictureLoaded = false;
    pictureReadable = false;
}

// pictureLoaded is set even when the read fails, so an unreadable landscape.png is not tried again
// until openExisting clears the flags.
bool GTextureProject::ensurePictureLoaded() {
    if (!pictureLoaded) {
        pictureReadable = picture.loadFromFile(fileInFolder("landscape.png").string());
        pictureLoaded = true;
    }
    return pictureReadable;
}
