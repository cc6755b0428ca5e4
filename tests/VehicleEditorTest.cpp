// The vehicle editor in-process: the flights into it, out of it and between its pages, the
// picture page's drawings, size, toggles and bug templates, the outline editor's three tools
// with their limits, and the 3D page's keys and zoom.

#include "gfx/PictureFiles.h"
#include "platform/AtomicFile.h"
#include "support/AppDriver.h"
#include "support/PictureFixtures.h"
#include "support/ProjectFixtures.h"
#include "support/SaveMessages.h"
#include "ui/Cursor.h"
#include "ui/PointerModel.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelEditorWidget.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Tab = G3DModelEditorWidget::Tab;
// One frame this long carries a page flight past its end, so showTab and the flight checks can
// look at the landed state right after frames(1, kFlightSeconds).
constexpr float kFlightSeconds = 0.6f;
const char* const kBee = "2016-04-25_00001_vehicle";
const char* const kGrasshopper = "2016-05-23_00005_vehicle";

// Kept at namespace scope because the opener handed to the app is a plain function, with no room
// for a captured test object. SetUp empties it, so paths recorded by an earlier test in the same
// process don't count.
std::vector<std::string> openedDocuments;
bool recordDocument(const std::string& target) {
    openedDocuments.push_back(target);
    return true;
}

// Binary mode keeps line endings as stored, so two reads compare byte for byte. A file that can't
// be opened reads as an empty string, not as an error.
std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ViewportRect rectOf(const GWidget& widget) {
    return {widget.left, widget.top, widget.right, widget.bottom};
}

// Dividing as floats keeps the half unit: edges 10 and 15 give 12.5. clickAt then cuts that to 12,
// still inside the rectangle.
Point2 centreOf(const ViewportRect& r) {
    return {static_cast<float>(r.left + r.right) / 2.0f,
            static_cast<float>(r.top + r.bottom) / 2.0f};
}

class VehicleEditorTest : public ::testing::Test, public AppDriver {
protected:
    void SetUp() override { openedDocuments.clear(); }

    void startApp() {
        start();
        // Set after start(), since it needs the app. From then on a document the app opens is
        // noted by its path and no outside program is launched.
        app->documentOpener = &recordDocument;
    }
    // A new vehicle, flown into its editor in one long frame (the home screen's flights are
    // followed frame by frame below).
    void openNew(NewProject what = NewProject::vehicle) {
        startApp();
        app->createProject(what);
        // A failed ASSERT in a helper like this one leaves the helper, not the test that called
        // it, so the lines after the call still run.
        frames(1, kFlightSeconds);
        ASSERT_EQ(app->currentScreen, &editor());
    }
    G3DModelEditorWidget& editor() { return app->vehicleEditor; }
    // Follows the editor's current project pointer, so it may be called only once a project has
    // been opened. It gives the live object the pages edit; saved() gives the state on disk.
    G3DModelProject& vehicle() { return *editor().project; }
    G3DModelImageWidget& picture() { return editor().picturePage; }
    G3DModelOrthographicWidget& outline() { return editor().outlinePage; }
    fs::path folder() { return vehicle().projectsPath; }

    void clickAt(Point2 p) { click(static_cast<int>(p.x), static_cast<int>(p.y)); }
    void pressTab(int tab) { clickAt(centreOf(editor().tabBar.itemRect(tab))); }
    // Goes through a real press on the tab bar, then ends any flight with one long frame. The
    // tests that watch a flight under way use pressTab by itself.
    void showTab(int tab) {
        pressTab(tab);
        frames(1, kFlightSeconds);
        ASSERT_FALSE(editor().flying());
        ASSERT_EQ(editor().shownTab(), tab);
    }
    void showOutline(OutlineTool tool) {
        showTab(Tab::outlineTab);
        outline().chooseTool(tool);
    }
    // Where a model point lies in one of the outline editor's views.
    Point2 at(G3DModelViewWidget& view, Vec3 p) {
        const Point2 screen = view.camera().toScreen(p);
        // Rounded here because clickAt and drag cut to whole units: 99.7 would otherwise be
        // pressed at 99. Rounding keeps the error to half a unit, close enough to hit the same
        // point again later.
        return {std::round(screen.x), std::round(screen.y)};
    }
    // Presses at `from`, moves the pointer to `to` over a frame, and lets go there.
    void drag(Point2 from, Point2 to) {
        // A frame follows each of the three steps, so the press, the move and the release are
        // handled apart and whatever the page does once per frame has run in between.
        press(static_cast<int>(from.x), static_cast<int>(from.y));
        frames(1);
        moveTo(static_cast<int>(to.x), static_cast<int>(to.y));
        frames(1);
        release(static_cast<int>(to.x), static_cast<int>(to.y));
        frames(1);
    }
    void addTriangle(Vec3 a, Vec3 b, Vec3 c) {
        // The count before adding is the index the first new vertex gets: with 4 vertices already
        // there, the triangle is made of 4, 5 and 6. It goes into group 0, the one
        // firstGroupTriangles counts.
        const int first = vehicle().vertexCount;
        for (const Vec3& p : {a, b, c}) {
            ASSERT_GE(vehicle().addVertex(p), 0);
        }
        ASSERT_TRUE(vehicle().addTriangle(0, first, first + 1, first + 2));
    }
    // The vehicle as its saved files hold it.
    std::unique_ptr<G3DModelProject> saved() {
        // A fresh object read from the folder shares nothing with the vehicle in memory, so a
        // change that was made but never saved shows up as a difference. Used as saved()->x, the
        // copy lives until the end of that full expression.
        auto reread = std::make_unique<G3DModelProject>();
        reread->openExisting(vehicle().folderName(), true);
        return reread;
    }
};

// Points placed with the pointer land within a screen unit's worth of model space.
void expectNear(Vec3 got, Vec3 want, const char* what, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

} // namespace

TEST_F(VehicleEditorTest, ANewVehicleFliesFromItsButtonOntoThePicturePageAndBackIntoItsTile) {
    startApp();
    GHomeScreenProjectSelectorWidget& selector = app->homeScreen.projectSelector;
    const GIconButtonWidget& button = selector.newModelButton;
    const Point2 from = centreOf(rectOf(button));
    clickAt(from);
    const auto& projects = app->projectLists.projects;
    ASSERT_EQ(projects.size(), 1u);
    // The list holds projects by their common base; the cast is right here because the single
    // entry was made by the new model button.
    auto& made = static_cast<G3DModelProject&>(*projects[0]);
    ASSERT_TRUE(selector.transitionActive);
    EXPECT_EQ(selector.transitionKind, TransitionKind::create);
    EXPECT_EQ(made.cameraMode, ModelCameraMode::transition);
    // A reference into the project, not a copy, so the same name shows the rectangles of the
    // flight home further down.
    const ModelTransition& flight = made.view.transition;
    // The flight starts from a rectangle without width at the pressed point: left and right are
    // both the pointer's x, and the drawing grows out of it.
    EXPECT_EQ(flight.fromRect.left, static_cast<int>(from.x));
    EXPECT_EQ(flight.fromRect.right, static_cast<int>(from.x));
    EXPECT_EQ(flight.toRect, picture().pictureRect);
    EXPECT_TRUE(fs::exists(made.projectsPath / "metaData.mdt"))
        << "saved when made, so a save that fails leaves nothing to fly into";

    frames(35);
    EXPECT_FALSE(selector.transitionActive);
    EXPECT_EQ(app->currentScreen, &editor());
    EXPECT_EQ(editor().project, &made);
    EXPECT_EQ(editor().currentPage, &picture());
    for (const char* name : {"metaData.mdt", "landscape.png", "thumbnail.png"}) {
        EXPECT_TRUE(fs::is_regular_file(made.projectsPath / name)) << name;
    }
    frames(1);
    EXPECT_EQ(made.cameraMode, ModelCameraMode::fixed);

    // Home: the drawing shrinks back into the vehicle's tile, turning again there.
    click(35, 507);
    ASSERT_TRUE(selector.transitionActive);
    EXPECT_EQ(selector.transitionKind, TransitionKind::close);
    EXPECT_EQ(flight.fromRect, picture().pictureRect);
    EXPECT_EQ(flight.toRect, selector.tileRect(0));
    frames(35);
    EXPECT_FALSE(selector.transitionActive);
    EXPECT_EQ(made.cameraMode, ModelCameraMode::turntable);
}

TEST_F(VehicleEditorTest, ATileOpensItsVehicleOnThePageTheEditorLastShowed) {
    openNew();
    addTriangle({-0.3f, -0.1f, 0.1f}, {0.3f, -0.1f, 0.1f}, {0.0f, 0.15f, 0.2f});
    // The page left showing here is the one the tile must reopen. The flight's target below is
    // therefore the 3D page's view rectangle, where a new vehicle flies to the picture page's.
    showTab(Tab::modelTab);
    click(35, 507);
    frames(35);
    GHomeScreenProjectSelectorWidget& selector = app->homeScreen.projectSelector;
    const Point2 tile = centreOf(selector.tileRect(0));
    clickAt(tile);
    ASSERT_TRUE(selector.transitionActive);
    EXPECT_EQ(selector.transitionKind, TransitionKind::open);
    EXPECT_EQ(vehicle().view.transition.fromRect, selector.tileRect(0));
    EXPECT_EQ(vehicle().view.transition.toRect, editor().modelPage.viewRect);
    frames(35);
    EXPECT_EQ(app->currentScreen, &editor());
    EXPECT_EQ(editor().currentPage, &editor().modelPage);
    EXPECT_EQ(vehicle().cameraMode, ModelCameraMode::trackOrbit);
}

TEST_F(VehicleEditorTest, TheTemplateButtonMakesABugVehicleThatTakesEitherTemplate) {
    // Copied before the app starts, because sample() below looks the two vehicles up in the app's
    // own project lists.
    copySampleProjects(base.path(), {kBee, kGrasshopper});
    startApp();
    GHomeScreenProjectSelectorWidget& selector = app->homeScreen.projectSelector;
    clickAt(centreOf(rectOf(selector.newTemplateVehicleButton)));
    frames(35);
    ASSERT_EQ(app->currentScreen, &editor());
    ASSERT_TRUE(vehicle().fromTemplate);
    EXPECT_EQ(editor().currentPage, &picture());
    frames(1);
    // The template panel stands left of the drawing.
    EXPECT_EQ(picture().templatePanelRect.right - picture().templatePanelRect.left,
              G3DModelImageWidget::kColumnWidth);
    EXPECT_EQ(picture().pictureRect.left, picture().templatePanelRect.right);

    const auto& projects = app->projectLists.projects;
    // Throws when the folder isn't listed, so a missing sample ends the test with its name instead
    // of returning a reference to nothing. The project returned still belongs to the list.
    const auto sample = [&](const char* name) -> const G3DModelProject& {
        for (const auto& project : projects) {
            if (project->folderName() == name) {
                return static_cast<const G3DModelProject&>(*project);
            }
        }
        throw std::runtime_error(name);
    };
    // Taken before the first template is chosen: a template replaces the vertices and triangles,
    // but the vehicle must remain itself and not become a second copy of the sample.
    const ProjectIdentity own = vehicle().identity();
    for (const char* name : {kBee, kGrasshopper}) {
        SCOPED_TRACE(name);
        // This compares pointers, not text, which holds because the loop runs over the very same
        // constants. The click goes to the middle of the cell: for index 1 and a cell 80 wide,
        // that is 80 + 40 = 120 from the grid's left edge.
        const int index = name == kBee ? 0 : 1;
        const ViewportRect& grid = picture().templateGridRect;
        const int cell = picture().templateCellWidth;
        clickAt({static_cast<float>(grid.left + cell * index + cell / 2),
                 static_cast<float>(grid.top + picture().templateCellHeight / 2)});
        EXPECT_EQ(vehicle().vertexCount, sample(name).vertexCount);
        EXPECT_EQ(vehicle().firstGroupTriangles(), sample(name).firstGroupTriangles());
        EXPECT_EQ(vehicle().identity(), own);
        EXPECT_TRUE(vehicle().fromTemplate);
        // Read back after each choice, so picking a template is shown to save the vehicle without
        // any further action.
        const auto reread = saved();
        EXPECT_EQ(reread->vertexCount, sample(name).vertexCount);
        EXPECT_TRUE(reread->fromTemplate);
    }

    // The print button opens the printable templates.
    clickAt(centreOf(picture().printButtonRect));
    ASSERT_EQ(openedDocuments.size(), 1u);
    EXPECT_EQ(fs::path(openedDocuments[0]), base / "Resources" / "BugTemplates.pdf");

    // A template whose files are gone leaves the vehicle as it was.
    fs::remove(base / "Projects" / kBee / "landscape.png");
    const int vertices = vehicle().vertexCount;
    // Cell 0 is the bee, while the loop ended on the grasshopper. A half-finished load would
    // therefore show in the counts, which must still be the grasshopper's.
    EXPECT_FALSE(picture().chooseTemplate(0));
    EXPECT_EQ(vehicle().vertexCount, vertices);
    EXPECT_EQ(vehicle().firstGroupTriangles(), sample(kGrasshopper).firstGroupTriangles());
}

TEST_F(VehicleEditorTest, TheSizeStaysInItsRangeAndTheTogglesFollowTheirRules) {
    openNew();
    frames(1);
    const ViewportRect& track = picture().sizeTrackRect;
    const int y = (track.top + track.bottom) / 2;
    const struct {
        int x;
        float size;
    } drags[] = {{track.left - 200, G3DModelImageWidget::kSmallest},
                 {track.right + 300, G3DModelImageWidget::kLargest},
                 {(track.left + track.right) / 2, 0.135f}};
    for (const auto& d : drags) {
        // Each drag presses at the same place, 70 from the track's left end, wherever the previous
        // one left the size. So the result depends on where the pointer is let go, not on the size
        // before.
        drag({static_cast<float>(track.left + 70), static_cast<float>(y)},
             {static_cast<float>(d.x), static_cast<float>(y)});
        EXPECT_NEAR(vehicle().modelSize, d.size, 0.002f) << d.x;
        EXPECT_NEAR(saved()->modelSize, d.size, 0.002f) << "saved on release";
    }

    // Unticking the vehicle box leaves the direction; the direction makes a vehicle again.
    const Point2 vehicleBox = centreOf(picture().vehicleBoxRect);
    const Point2 direction = centreOf(picture().directionBoxRect);
    // The two flags go through these states, vehicle first and reversed second: true/true after
    // this click, false/true once the box is unticked, then true/false. The last click thus does
    // two things: it makes a vehicle again and still flips the direction.
    clickAt(direction);
    EXPECT_TRUE(vehicle().reverseDirection);
    clickAt(vehicleBox);
    EXPECT_FALSE(vehicle().isVehicle);
    EXPECT_TRUE(vehicle().reverseDirection);
    EXPECT_FALSE(saved()->isVehicle);
    clickAt(direction);
    EXPECT_TRUE(vehicle().isVehicle);
    EXPECT_FALSE(vehicle().reverseDirection);
    const auto reread = saved();
    EXPECT_TRUE(reread->isVehicle);
    EXPECT_FALSE(reread->reverseDirection);
}

TEST_F(VehicleEditorTest, OnlyAPictureThatLoadsChangesTheVehicle) {
    openNew();
    // Both files are kept as bytes, so that an import that fails can be shown to have written
    // nothing, not merely to have left the picture in memory alone.
    const std::string metaData = fileText(folder() / "metaData.mdt");
    const std::string drawing = fileText(folder() / "landscape.png");
    const int width = vehicle().picture.width;

    // A cancelled chooser, and a file that is no picture.
    EXPECT_FALSE(picture().importPicture(std::nullopt));
    const fs::path broken = base / "broken.png";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the import reads the file.
    std::ofstream(broken) << "not a picture at all";
    EXPECT_FALSE(picture().importPicture(broken.string()));
    EXPECT_EQ(vehicle().picture.width, width);
    EXPECT_EQ(fileText(folder() / "metaData.mdt"), metaData);
    EXPECT_EQ(fileText(folder() / "landscape.png"), drawing);

    // A phone's portrait photo, stored sideways: it becomes the drawing upright.
    const int w = 64;
    const int h = 32;
    // Three bytes a pixel, row by row from the top, as TJPF_RGB expects: 64 * 32 * 3 = 6144 bytes
    // in all.
    Bytes sideways;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The stored picture's left half red, its right half blue.
            sideways.insert(sideways.end(), {static_cast<std::uint8_t>(x < w / 2 ? 220 : 30), 40,
                                             static_cast<std::uint8_t>(x < w / 2 ? 30 : 220)});
        }
    }
    const fs::path photo = base / "portrait.jpg";
    // Orientation 6 means the stored picture has to be turned a quarter clockwise to stand
    // upright, which brings its left edge to the top. TJSAMP_444 keeps colour at full resolution,
    // so red and blue don't smear into each other where they meet.
    writeFile(photo,
              withExifOrientation(encodeJpeg(sideways, w, h, TJPF_RGB, TJSAMP_444), 6, true));
    ASSERT_TRUE(picture().importPicture(photo.string()));
    const GLTexture& loaded = vehicle().picture;
    // Turned a quarter clockwise: 32 wide and 64 high, red above blue.
    ASSERT_EQ(loaded.width, 32);
    ASSERT_EQ(loaded.height, 64);
    // Four bytes a pixel and 32 pixels a row: texel(16, 12) starts at (12 * 32 + 16) * 4 = 1600.
    // Rows 12 and 52 lie well inside the red half, 0 to 31, and the blue half, 32 to 63; the
    // limits of 180 and 80 leave room for JPEG loss.
    const auto texel = [&](int x, int y) { return &loaded.pixels[(y * 32 + x) * 4]; };
    EXPECT_GT(texel(16, 12)[0], 180);
    EXPECT_LT(texel(16, 12)[2], 80);
    EXPECT_LT(texel(16, 52)[0], 80);
    EXPECT_GT(texel(16, 52)[2], 180);
    // Decoded afresh from the project folder: a height of 64 and red in row 12 show that the turn
    // is in the saved pixels themselves.
    const DecodeResult file = decodePng((folder() / "landscape.png").string(), false, false);
    ASSERT_TRUE(file.picture);
    EXPECT_EQ(file.picture->height, 64);
    EXPECT_GT(file.picture->pixels[(12 * 32 + 16) * 4], 180) << "saved upright";

    // Another vehicle's competition picture brings that vehicle back, here.
    addTriangle({-0.3f, -0.1f, 0.1f}, {0.3f, -0.1f, 0.1f}, {0.0f, 0.15f, 0.2f});
    vehicle().modelSize = 0.2f;
    const fs::path entry = base / "entry.png";
    ASSERT_TRUE(vehicle().writeStream(entry, G3DModelProject::StreamForm::projectPicture));
    // Empties the model first, so that the one triangle counted after the import can have come
    // only from the picture file, which carries the model along with the drawing.
    vehicle().resetModel();
    ASSERT_TRUE(picture().importPicture(entry.string()));
    EXPECT_EQ(vehicle().firstGroupTriangles(), 1);
    EXPECT_FLOAT_EQ(vehicle().modelSize, 0.2f);
    EXPECT_EQ(vehicle().picture.height, 64);
    EXPECT_EQ(saved()->firstGroupTriangles(), 1);
}

TEST_F(VehicleEditorTest, TheTriangleToolBuildsAStripWithDepthsNeverBelowZero) {
    openNew();
    showOutline(OutlineTool::triangle);
    G3DModelViewWidget& side = outline().sideView;
    // The four places are worked out before any point exists, at depth 0. The side view shows x
    // and y, so they still hit their points once those have been given a depth.
    const Point2 p0 = at(side, {-0.3f, -0.1f, 0.0f});
    const Point2 p1 = at(side, {0.3f, -0.1f, 0.0f});
    const Point2 p2 = at(side, {0.0f, 0.15f, 0.0f});
    const Point2 p3 = at(side, {0.35f, 0.15f, 0.0f});

    // The first point: pressed, moved 40 units down for depth, let go.
    drag(p0, {p0.x, p0.y + 40.0f});
    ASSERT_EQ(vehicle().vertexCount, 1);
    // Screen units become model units by zoom over the page's height: with a zoom of 1 and a
    // height of 400, moving 40 down gives a depth of 0.1.
    const float depth = 40.0f * modelZoom(vehicle()) / static_cast<float>(outline().height());
    EXPECT_NEAR(vehicle().vertices[0].z, depth, 1e-4f);
    EXPECT_EQ(pointers().mouseY, p0.y) << "the pointer comes back where it was pressed";
    EXPECT_TRUE(cursorShown);
    // The second starts at that depth, and moving up past 0 leaves it at 0.
    drag(p1, {p1.x, p1.y - 200.0f});
    ASSERT_EQ(vehicle().vertexCount, 2);
    EXPECT_EQ(vehicle().vertices[1].z, 0.0f);
    EXPECT_EQ(vehicle().firstGroupTriangles(), 0);
    // The third makes a triangle, each later one another from the last edge.
    clickAt(p2);
    EXPECT_EQ(vehicle().firstGroupTriangles(), 1);
    clickAt(p3);
    EXPECT_EQ(vehicle().firstGroupTriangles(), 2);
    const TriangleGroup& group = *vehicle().triangleGroups[0];
    // Neighbouring triangles share an edge: 0, 1, 2 is followed by 1, 2, 3, which takes over the
    // last two points and adds the new one. Four vertices are thus enough for two triangles.
    EXPECT_EQ(std::vector<int>(group.indices.begin(), group.indices.begin() + 6),
              (std::vector<int>{0, 1, 2, 1, 2, 3}));
    EXPECT_EQ(saved()->firstGroupTriangles(), 2);
    EXPECT_EQ(saved()->vertexCount, 4);

    // A click on a point of the triangle being built adds nothing.
    clickAt(p3);
    EXPECT_EQ(vehicle().vertexCount, 4);
    EXPECT_EQ(vehicle().firstGroupTriangles(), 2);

    // Leaving the side view empties the strip; a click on an old point starts a new one there.
    moveTo(static_cast<int>(outline().topView.left + 20), outline().topView.top + 20);
    frames(1);
    EXPECT_EQ(outline().strip.count, 0);
    // The press lands on vertex 0, so the strip takes that index and no vertex is added. This is
    // how new triangles are joined to points already in the model.
    clickAt(p0);
    EXPECT_EQ(vehicle().vertexCount, 4);
    EXPECT_EQ(outline().strip.count, 1);
    EXPECT_EQ(outline().strip.slots[0], 0);
}

TEST_F(VehicleEditorTest, TheStripGoesOnFromTheEdgeOnThePointersSide) {
    openNew();
    showOutline(OutlineTool::triangle);
    G3DModelViewWidget& side = outline().sideView;
    for (const Vec3& p :
         {Vec3{-0.2f, -0.1f, 0.0f}, Vec3{0.2f, -0.1f, 0.0f}, Vec3{0.0f, 0.15f, 0.0f}}) {
        clickAt(at(side, p));
    }
    ASSERT_EQ(vehicle().firstGroupTriangles(), 1);
    // Beyond the first point, on its side of the newest: the next triangle takes edge C-A.
    const Point2 next = at(side, {-0.3f, 0.2f, 0.0f});
    moveTo(static_cast<int>(next.x), static_cast<int>(next.y));
    frames(1);
    // With A, B and C as vertices 0, 1 and 2, the strip would by default go on from 1 and 2.
    // Moving the pointer to A's side puts 2 and 0 in the slots during the frame, before any press,
    // and the click then makes 2, 0, 3.
    EXPECT_EQ(outline().strip.slots[0], 2);
    EXPECT_EQ(outline().strip.slots[1], 0);
    clickAt(next);
    const TriangleGroup& group = *vehicle().triangleGroups[0];
    EXPECT_EQ(std::vector<int>(group.indices.begin() + 3, group.indices.begin() + 6),
              (std::vector<int>{2, 0, 3}));
}

TEST_F(VehicleEditorTest, AFullModelRefusesNewPointsAndSaysSo) {
    openNew();
    showOutline(OutlineTool::triangle);
    // Every point far off the views, so that nothing under the pointer is an old point.
    while (vehicle().addVertex({5.0f, 5.0f, 0.0f}) >= 0) {
    }
    ASSERT_EQ(vehicle().vertexCount, G3DModelProject::kMaxVertices);
    const Point2 p = at(outline().sideView, {0.0f, 0.0f, 0.0f});
    moveTo(static_cast<int>(p.x), static_cast<int>(p.y));
    frames(1);
    // The refusal shows before the click: hovering with no room left gives the cross hair without
    // its dot.
    EXPECT_EQ(currentCursor, &uiSkin().crossHairNoDot);
    clickAt(p);
    EXPECT_EQ(vehicle().vertexCount, G3DModelProject::kMaxVertices);
    EXPECT_EQ(outline().strip.count, 0);

    // A full group of triangles: choosing points still works, the triangle that would pass the
    // limit does not come. (Set up without drawing: the views would draw all 65536.)
    vehicle().resetModel();
    const int a = vehicle().addVertex({-0.2f, -0.1f, 0.0f});
    const int b = vehicle().addVertex({0.2f, -0.1f, 0.0f});
    TriangleGroup& group = *vehicle().triangleGroups[0];
    // Both counters go to the capacity, so the group counts as full although no indices were
    // filled in. That is enough for the limit check, but such a group must not be drawn.
    group.triangleCount = group.triangleCapacity;
    group.writeIndex = group.triangleCapacity;
    outline().strip.clear();
    // Two points are already in the strip, so the next one would complete a triangle. With an
    // empty strip the full group would not come into play yet.
    outline().strip.add(a);
    outline().strip.add(b);
    EXPECT_FALSE(outline().canPlacePoint());
    const Point2 q = at(outline().sideView, {0.0f, 0.15f, 0.0f});
    // Calls the page's own handlers and asks for no frame, so the group with unfilled indices
    // stays undrawn. The vertex must be refused too: there is room for it, but it would be left
    // behind without its triangle.
    outline().pointerDown(0, static_cast<int>(q.x), static_cast<int>(q.y));
    outline().pointerUp(0, static_cast<int>(q.x), static_cast<int>(q.y));
    EXPECT_EQ(vehicle().vertexCount, 2);
    EXPECT_EQ(group.triangleCount, group.triangleCapacity);
    EXPECT_EQ(outline().strip.count, 2);
    EXPECT_TRUE(cursorShown);
}

TEST_F(VehicleEditorTest, TheArrowToolSplitsEdgesAndMovesPointsInDepthOnlyFromAbove) {
    openNew();
    addTriangle({-0.3f, -0.1f, 0.1f}, {0.3f, -0.1f, 0.1f}, {0.0f, 0.15f, 0.2f});
    showOutline(OutlineTool::arrow);
    G3DModelViewWidget& side = outline().sideView;

    // A press on nothing selects nothing and drags nothing.
    press(static_cast<int>(at(side, {0.4f, 0.22f, 0.0f}).x),
          static_cast<int>(at(side, {0.4f, 0.22f, 0.0f}).y));
    EXPECT_FALSE(outline().selectionDrag.held);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(vehicle().vertexInfo(i).selected) << i;
    }
    release(0, 0);
    frames(1);

    // A press on the middle of an edge splits it there; the new point is the one selected.
    clickAt(at(side, {0.0f, -0.1f, 0.1f}));
    ASSERT_EQ(vehicle().vertexCount, 4);
    EXPECT_EQ(vehicle().firstGroupTriangles(), 2);
    expectNear(vehicle().vertices[3], {0.0f, -0.1f, 0.1f}, "the split point", 0.003f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vehicle().vertexInfo(i).selected, i == 3) << i;
    }
    EXPECT_EQ(saved()->vertexCount, 4);

    // From above, the apex moves in depth only, and never behind z = 0.
    G3DModelViewWidget& top = outline().topView;
    const Point2 apex = at(top, {0.0f, 0.15f, 0.2f});
    // The 30 to the right must be ignored, and 200 up takes the depth from 0.2 down to its limit
    // of 0. The tight tolerance on x and y shows that the point is not pulled to the pointer's
    // rounded position.
    drag(apex, {apex.x + 30.0f, apex.y - 200.0f});
    expectNear(vehicle().vertices[2], {0.0f, 0.15f, 0.0f}, "the apex from above");
    // From the front, moving right pushes it out again.
    G3DModelViewWidget& front = outline().frontView;
    const Point2 apexFront = at(front, {0.0f, 0.15f, 0.0f});
    drag(apexFront, {apexFront.x + 40.0f, apexFront.y + 25.0f});
    // In the front view depth runs sideways, so 40 to the right becomes depth and the 25 downwards
    // must leave y at 0.15.
    const float moved = 40.0f * modelZoom(vehicle()) / static_cast<float>(side.width());
    expectNear(vehicle().vertices[2], {0.0f, 0.15f, moved}, "the apex from the front");
    expectNear(saved()->vertices[2], {0.0f, 0.15f, moved}, "saved on release");
    // In the side view it moves across the drawing and keeps its depth.
    const Point2 apexSide = at(side, {0.0f, 0.15f, moved});
    // Here the same 40 units change x instead, from 0 to a negative value, while the depth given
    // in the front view has to survive.
    drag(apexSide, {apexSide.x - 40.0f, apexSide.y});
    expectNear(vehicle().vertices[2], {-40.0f * modelZoom(vehicle()) / side.width(), 0.15f, moved},
               "the apex from the side");
}

TEST_F(VehicleEditorTest, DeletingATriangleDropsItsLonePointAndRenumbersTheRest) {
    openNew();
    const Vec3 v[4] = {
        {-0.4f, -0.1f, 0.0f}, {0.0f, -0.1f, 0.1f}, {0.0f, 0.15f, 0.1f}, {0.4f, 0.15f, 0.0f}};
    for (const Vec3& p : v) {
        vehicle().addVertex(p);
    }
    vehicle().addTriangle(0, 0, 1, 2);
    vehicle().addTriangle(0, 1, 2, 3);
    showOutline(OutlineTool::remove);
    // Close to the middle of the first triangle, whose corners are (-0.4, -0.1), (0, -0.1) and (0,
    // 0.15), and outside the second, which has x from 0 upwards. The frame after the move is what
    // finds the triangle under the pointer; the click then removes it.
    const Point2 inside = at(outline().sideView, {-0.13f, -0.02f, 0.0f});
    moveTo(static_cast<int>(inside.x), static_cast<int>(inside.y));
    frames(1);
    EXPECT_TRUE(outline().deleteHoverShown);
    EXPECT_EQ(outline().deleteTriangle, 0);
    EXPECT_EQ(currentCursor, &uiSkin().cursorDelete);
    clickAt(inside);
    ASSERT_EQ(vehicle().firstGroupTriangles(), 1);
    ASSERT_EQ(vehicle().vertexCount, 3);
    for (int i = 0; i < 3; ++i) {
        // Vertex 0 belonged to the deleted triangle alone and goes with it; 1 and 2 are shared and
        // stay. The old 1, 2, 3 become 0, 1, 2, hence v[i + 1], and the indices of the remaining
        // triangle have to be lowered in step.
        expectNear(vehicle().vertices[static_cast<std::size_t>(i)], v[i + 1], "renumbered");
    }
    const TriangleGroup& group = *vehicle().triangleGroups[0];
    EXPECT_EQ(std::vector<int>(group.indices.begin(), group.indices.begin() + 3),
              (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(saved()->vertexCount, 3);
}

TEST_F(VehicleEditorTest, TheHandlesPanTheFlatViewsWithThePointer) {
    openNew();
    showOutline(OutlineTool::triangle);
    // Each view moves the picture with the hand: the point under the pointer stays under it.
    const struct {
        G3DModelViewWidget* view;
        Vec3 pan; // after dragging the hand 40 right and 20 down
    } cases[] = {{&outline().sideView, {-40.0f, 20.0f, 0.0f}},
                 {&outline().topView, {-40.0f, 0.0f, -20.0f}},
                 {&outline().frontView, {0.0f, 20.0f, -40.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view->kind));
        // Cleared for each view, since pans add up and the expected value covers one drag alone.
        vehicle().savedTarget = {};
        const float k = modelZoom(vehicle()) / static_cast<float>(c.view->width());
        const Point2 hand = centreOf(c.view->handleRect);
        // The triangle tool is still chosen, so a press elsewhere in the side view would place a
        // point. The handle has to take the press first, which the vertex count below checks.
        drag(hand, {hand.x + 40.0f, hand.y + 20.0f});
        expectNear(vehicle().savedTarget, c.pan * k, "the pan", 1e-5f);
        expectNear(saved()->savedTarget, c.pan * k, "saved on release", 1e-5f);
        EXPECT_EQ(vehicle().vertexCount, 0) << "the hand places no point";
    }
}

TEST_F(VehicleEditorTest, ZoomStaysInItsRangeAndTheDistanceIsTwiceIt) {
    openNew();
    for (const int tab : {Tab::outlineTab, Tab::modelTab}) {
        SCOPED_TRACE(tab);
        showTab(tab);
        const ModelZoomSlider& slider =
            tab == Tab::outlineTab ? outline().zoomSlider : editor().modelPage.zoomSlider;
        const Point2 knob = centreOf(rectOf(slider.bar));
        // 500 units up or down goes past either end of the slider, so both limits are reached
        // exactly. The second drag starts from the same spot as the first, although the zoom has
        // changed by then.
        for (const auto& [y, zoom] : {std::pair{knob.y - 500.0f, ModelZoomSlider::kNearest},
                                      std::pair{knob.y + 500.0f, ModelZoomSlider::kFarthest}}) {
            drag(knob, {knob.x, y});
            EXPECT_FLOAT_EQ(modelZoom(vehicle()), zoom);
            EXPECT_FLOAT_EQ(vehicle().distance, 2.0f * zoom);
            EXPECT_FLOAT_EQ(saved()->distance, 2.0f * zoom);
        }
    }
}

TEST_F(VehicleEditorTest, PageFlightsGoBetweenWhereEachPageShowsTheModel) {
    openNew();
    // These two pages have not been shown yet. Laying them out now gives their views the
    // rectangles that rects() reads and that the flights are compared with.
    editor().layoutPage(outline());
    editor().layoutPage(editor().modelPage);
    const auto rects = [&] {
        struct {
            ViewportRect picture, wholePicture, grid, perspective, side, model;
        } r{picture().pictureRect,      rectOf(picture()),
            outline().gridRect(),       rectOf(outline().perspectiveView),
            rectOf(outline().sideView), editor().modelPage.viewRect};
        return r;
    };
    // An empty model flies to and from the side view; one with a triangle, the perspective view.
    const auto flight = [&](int tab, const ViewportRect& from, const ViewportRect& to,
                            GWidget& shownBy, ModelCameraMode landing) {
        pressTab(tab);
        ASSERT_TRUE(editor().flying());
        EXPECT_EQ(editor().currentPage, &shownBy);
        EXPECT_EQ(vehicle().view.transition.fromRect, from);
        EXPECT_EQ(vehicle().view.transition.toRect, to);
        // Nothing takes a press meanwhile: not the tabs, not the page.
        pressTab(Tab::pictureTab);
        EXPECT_EQ(editor().flight.targetTab, tab);
        frames(1, kFlightSeconds);
        EXPECT_FALSE(editor().flying());
        EXPECT_EQ(editor().shownTab(), tab);
        EXPECT_EQ(vehicle().cameraMode, landing);
    };
    auto r = rects();
    flight(Tab::outlineTab, r.grid, r.side, outline(), ModelCameraMode::orbit);
    // The camera mode after landing on the 3D page depends on where the flight began: orbit when
    // coming from the outline page, trackOrbit from the picture page two lines below.
    flight(Tab::modelTab, r.side, r.model, outline(), ModelCameraMode::orbit);
    flight(Tab::pictureTab, r.wholePicture, r.picture, picture(), ModelCameraMode::fixed);
    flight(Tab::modelTab, r.picture, r.wholePicture, picture(), ModelCameraMode::trackOrbit);
    // From here on the model has a triangle, so the outline page's end of a flight is its
    // perspective view and no longer the side view.
    addTriangle({-0.3f, -0.1f, 0.1f}, {0.3f, -0.1f, 0.1f}, {0.0f, 0.15f, 0.2f});
    flight(Tab::outlineTab, r.model, r.perspective, outline(), ModelCameraMode::orbit);
    flight(Tab::pictureTab, r.perspective,
           {r.grid.left, r.grid.top, r.picture.right, r.grid.bottom}, outline(),
           ModelCameraMode::fixed);
    // The tab on show changes nothing; the competition page comes and goes without a flight.
    pressTab(Tab::pictureTab);
    EXPECT_EQ(editor().currentPage, &picture());
    for (const int tab : {Tab::competitionTab, Tab::pictureTab}) {
        pressTab(tab);
        EXPECT_FALSE(editor().flying());
        EXPECT_EQ(editor().currentPage, editor().pages[static_cast<std::size_t>(tab)]);
        EXPECT_EQ(editor().tabBar.marks[static_cast<std::size_t>(tab)],
                  GThumbnailBarWidget::Selected);
    }
}

TEST_F(VehicleEditorTest, LettingGoOfTheArrowKeysOnThe3DPageSavesOnce) {
    openNew();
    addTriangle({-0.3f, -0.1f, 0.1f}, {0.3f, -0.1f, 0.1f}, {0.0f, 0.15f, 0.2f});
    showTab(Tab::modelTab);
    const fs::path metaData = folder() / "metaData.mdt";
    // Removing the file turns it into a signal: if it is there again, something has saved since.
    fs::remove(metaData);
    const float yaw = vehicle().yaw;
    key(Key::Left, true);
    key(Key::Up, true);
    frames(5);
    // Left is still down after this, so the turn isn't over and no save may come yet. The save
    // belongs to the release of the last held key.
    key(Key::Up, false);
    frames(5);
    EXPECT_FALSE(fs::exists(metaData)) << "nothing saved while a key is held";
    key(Key::Left, false);
    frames(1);
    ASSERT_TRUE(fs::exists(metaData));
    EXPECT_NE(vehicle().yaw, yaw);
    fs::remove(metaData);
    frames(10);
    EXPECT_FALSE(fs::exists(metaData)) << "saved once";
}

TEST_F(VehicleEditorTest, AFailedSaveIsToldOnceAndTheFileStaysWhole) {
    openNew();
    frames(1);
    const std::string before = fileText(folder() / "metaData.mdt");
    const Point2 vehicleBox = centreOf(picture().vehicleBoxRect);
    const std::size_t told = saveFailuresToldWhile([&] {
        // With a budget of 0 bytes each write fails. It is lifted inside the lambda, so that the
        // save after it goes through.
        setAtomicWriteByteBudgetForTesting(0);
        clickAt(vehicleBox);
        clickAt(vehicleBox);
        // An odd number of clicks leaves the box changed, from true by way of false and true to
        // false. Three saves fail in a row, yet the count told must be 1.
        clickAt(vehicleBox);
        setAtomicWriteByteBudgetForTesting(std::nullopt);
    });
    EXPECT_EQ(told, 1u);
    EXPECT_EQ(fileText(folder() / "metaData.mdt"), before);
    EXPECT_FALSE(vehicle().isVehicle) << "the change stays on screen";
    // The direction click makes a vehicle again and reverses it, so the file differs from its old
    // text in any case. This save works, and nothing is told.
    EXPECT_EQ(saveFailuresToldWhile([&] { clickAt(centreOf(picture().directionBoxRect)); }), 0u);
    EXPECT_NE(fileText(folder() / "metaData.mdt"), before);
    EXPECT_TRUE(saved()->reverseDirection);
}
