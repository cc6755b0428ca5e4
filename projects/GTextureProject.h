#pragma once
// A texture project: a folder of Projects/ whose name ends in "texture" and whose picture the
// height editor offers as a brush image. The program lists texture folders but never makes one.
//
// Files: thumbnail.png, metaData.mdt (a project stream holding the picture's size) and
// landscape.png.

#include "gfx/GLTexture.h"
#include "projects/GProject.h"

#include <string>

class GTextureProject : public GProject {
public:
    GTextureProject();

    // Loads the thumbnail and the picture's size; the picture waits for ensurePictureLoaded().
    // Without a readable metaData.mdt the picture's size is 1 x 1 until it is loaded.
    void openExisting(const std::string& folderName);
    // Loads landscape.png the first time; false when it could not be read (then and later).
    bool ensurePictureLoaded();

    GLTexture picture;            // the full-size picture
    GLTexture thumbnail;          // 512 x 512
    bool pictureLoaded = false;   // landscape.png has been tried
    bool pictureReadable = false; // ... and `picture` holds its pixels
};
