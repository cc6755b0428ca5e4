#include "projects/GCompetitionWidget.h"

#include "platform/BaseFolder.h"
#include "platform/FileChooser.h"
#include "platform/SaveFailure.h"
#include "platform/XdgFolders.h"
#include "projects/GProject.h"
#include "projects/ScreenHost.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/PointerModel.h"
#include "ui/QuadBatch.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAtlas = "Marrowby2_RGBA";

// The preview, left of the page's middle. Its square leaves this much of the page's height
// free (kPreviewTopGap above it, kPreviewBottomGap below) when the page is wide, and keeps this
// far from its left edge when it is tall.
constexpr int kPreviewFreeHeight = 130;
constexpr int kPreviewTopGap = 66;
constexpr int kPreviewBottomGap = 64;
constexpr int kPreviewLeftGap = 66;
// The gap between the preview and the middle, and between the middle and the column.
constexpr int kMiddleGap = 30;
// The column's pictures, from the page's middle height (which sits one unit low).
constexpr int kIntroRise = 56;
constexpr int kSaveRise = 26;
constexpr int kEmailDrop = 20;
// The save picture's button, and the e-mail address beside the envelope, from the middle.
constexpr ViewportRect kSaveButton{91, -25, 226, 5};
constexpr int kEmailAddressRight = 90;
constexpr int kEmailAddressDrop = 42;
// The rules link sits in the bottom-right corner, this far in.
constexpr int kGuidelinesRightInset = 16;
constexpr int kGuidelinesBottomInset = 14;
// The three pressable pictures show faded until the pointer is over them.
constexpr int kRestingTransparency = 30;

const std::vector<FileFilter> kEntryFilters = {{"png Files (*.png)", "*.png"}};
constexpr const char* kEntryExtension = "png";
// What reportSaveFailure calls the file it could not write.
constexpr const char* kEntryName = "competition picture";

ViewportRect iconRectAt(const GIcon* icon, int x, int y) {
    return {x, y, x + icon->width(), y + icon->height()};
}

FileChooser& desktopChooser() {
    static ExternalFileChooser chooser;
    return chooser;
}

EntryFolderMemory& programEntryFolders() {
    static EntryFolderMemory memory;
    return memory;
}

} // namespace

fs::path EntryFolderMemory::startFolder() const {
    std::error_code error;
    if (lastFolder && fs::is_directory(*lastFolder, error)) {
        return *lastFolder;
    }
    return picturesFolder().value_or(fs::path());
}

GCompetitionWidget::GCompetitionWidget(ScreenHost& host_, const CompetitionLook& look_)
    : host(&host_), look(look_), chooser(&desktopChooser()), entryFolders(&programEntryFolders()),
      introIcon(findIcon(kAtlas, look_.introIcon)), saveIcon(findIcon(kAtlas, look_.saveIcon)),
      emailIcon(findIcon(kAtlas, "email")),
      guidelinesIcon(findIcon(kAtlas, "competitionGuidelines")),
      emailAddressIcon(findIcon(kAtlas, "emailAddress")) {}

void GCompetitionWidget::setProject(GProject* shown) {
    project = shown;
}

fs::path GCompetitionWidget::informationPackPath() {
    return dataFolder() / "Resources" / "InformationPack.pdf";
}

bool GCompetitionWidget::showsLinks() const {
    return !host->kiosk();
}

void GCompetitionWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    frameRect = pageInnerRect(l, t, r, b);
    const int cx = (l + r) / 2;
    const int cy = (t + b + 2) / 2;
    const int wideSide = b - t - kPreviewFreeHeight;
    const int tallSide = cx - l - kPreviewLeftGap - kMiddleGap;
    if (wideSide < tallSide) {
        previewRect = {cx - wideSide - kMiddleGap, t + kPreviewTopGap, cx - kMiddleGap,
                       b - kPreviewBottomGap};
    } else {
        previewRect = {l + kPreviewLeftGap, cy - tallSide / 2, cx - kMiddleGap, cy + tallSide / 2};
    }
    textColumnX = cx + kMiddleGap;
    introY = cy - kIntroRise;
    saveY = cy - kSaveRise;
    emailY = cy + kEmailDrop;
    saveArea = {cx + kSaveButton.left, cy + kSaveButton.top, cx + kSaveButton.right,
                cy + kSaveButton.bottom};
    emailAddressArea =
        iconRectAt(emailAddressIcon, cx + kEmailAddressRight, cy + kEmailAddressDrop);
    const int guidelinesRight = r - kGuidelinesRightInset;
    const int guidelinesBottom = b - kGuidelinesBottomInset;
    guidelinesArea = iconRectAt(guidelinesIcon, guidelinesRight - guidelinesIcon->width(),
                                guidelinesBottom - guidelinesIcon->height());
}

void GCompetitionWidget::draw(float elapsed) {
    const PointerModel& pointer = pointers();
    const auto hovered = [&](const ViewportRect& area) {
        return rectContains(area, pointer.mouseX, pointer.mouseY);
    };
    const bool saveHovered = hovered(saveArea);
    const bool emailHovered = showsLinks() && hovered(emailAddressArea);
    const bool guidelinesHovered = showsLinks() && hovered(guidelinesArea);
    if (saveHovered || emailHovered || guidelinesHovered) {
        currentCursor = &uiSkin().cursorForefinger;
    }

    drawRectangle(frameRect.left, frameRect.top, frameRect.right, frameRect.bottom,
                  look.background);
    // The page's background goes down before the project is drawn over it.
    flushBatch();
    if (project != nullptr) {
        project->drawPreview(elapsed, previewRect);
    }

    const auto fadeFor = [](bool isHovered) { return isHovered ? 0 : kRestingTransparency; };
    drawIcon(introIcon, textColumnX, introY, kOpaqueWhite);
    drawIconFaded(saveIcon, textColumnX, saveY, fadeFor(saveHovered));
    drawIcon(emailIcon, textColumnX, emailY, kOpaqueWhite);
    if (showsLinks()) {
        drawIconFaded(emailAddressIcon, emailAddressArea.left, emailAddressArea.top,
                      fadeFor(emailHovered));
        drawIconFaded(guidelinesIcon, guidelinesArea.left, guidelinesArea.top,
                      fadeFor(guidelinesHovered));
    }
    drawPanel(uiSkin().sunk, frameRect.left, frameRect.top, frameRect.right, frameRect.bottom);
}

bool GCompetitionWidget::pointerDown(int, int x, int y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (rectContains(saveArea, fx, fy)) {
        saveEntry();
    } else if (showsLinks() && rectContains(emailAddressArea, fx, fy)) {
        host->openDocument("mailto:" + host->competitionAddress());
    } else if (showsLinks() && rectContains(guidelinesArea, fx, fy)) {
        host->openDocument(informationPackPath().string());
    }
    return true;
}

std::optional<fs::path> GCompetitionWidget::saveEntry() {
    if (project == nullptr) {
        return std::nullopt;
    }
    FileDialogRequest request;
    request.save = true;
    request.title = look.saveTitle;
    request.filters = kEntryFilters;
    request.defaultExtension = kEntryExtension;
    request.initialFolder = entryFolders->startFolder().string();
    GProject& entered = *project;
    const std::optional<fs::path> written =
        saveToChosenFile(request, *chooser, kEntryName, [&](const fs::path& path) {
            // Packing a track with its vehicles takes a moment.
            currentCursor = &uiSkin().cursorHourGlass;
            applyCursor();
            const bool saved = look.writeEntry(entered, path);
            currentCursor = &uiSkin().cursorArrow;
            return saved;
        });
    if (written && written->has_parent_path()) {
        entryFolders->lastFolder = written->parent_path();
    }
    return written;
}
