/*
 * Holds one uninitialised set of buffers, made on first use and never deleted, so references last
 * until exit.
 */
#include "gfx/PictureScratch.h"

PictureScratch::PictureScratch()
    : readBack(std::make_unique_for_overwrite<std::uint8_t[]>(kReadBackBytes)),
      thumbnail(std::make_unique_for_overwrite<std::uint8_t[]>(kThumbnailBytes)) {}

PictureScratch& pictureScratch() {
    static PictureScratch* scratch = new PictureScratch;
    return *scratch;
}
