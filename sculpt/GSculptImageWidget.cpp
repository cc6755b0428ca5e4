/*
 * Supplies the constant look passed to the shared picture page.
 */
#include "sculpt/GSculptImageWidget.h"

const PicturePageLook GSculptImageWidget::kLook{"Marrowby2_RGBA", "antScale", kOpaqueWhite, true};
