/*
 * Drives pointer input through a fake router and a fake screen and checks which calls reach the
 * screen, in what order and with which coordinates. The routing functions keep their slots and
 * mouse position in the one model that pointers() returns, so the fixture resets it before each
 * test. A press or release goes in through the router, which names the current screen, and the
 * screen writes a line of text that the test compares. The last test covers the key flags, which
 * share nothing with the pointers.
 */
#include "ui/PointerModel.h"
#include "ui/GWidget.h"
#include "ui/KeyFlags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen that writes down every pointer call it receives.
class RecordingScreen : public GWidget {
public:
    explicit RecordingScreen(std::string screenName) : name(std::move(screenName)) {}
    void draw(float) override {}
    bool pointerDown(int pointer, int x, int y) override {
        log.push_back(name + " down " + std::to_string(pointer) + " " + std::to_string(x) + " " +
                      std::to_string(y));
        return true;
    }
    bool pointerUp(int pointer, int x, int y) override {
        log.push_back(name + " up " + std::to_string(pointer) + " " + std::to_string(x) + " " +
                      std::to_string(y));
        // Switches once only: clearing switchOnUp keeps a later release on this screen from
        // switching again. Writing through the pointer changes the router's current screen while
        // the release is still being routed.
        if (switchOnUp != nullptr) {
            *switchOnUp = switchTarget;
            switchOnUp = nullptr;
        }
        return true;
    }
    std::string name;
    std::vector<std::string> log;
    GWidget** switchOnUp = nullptr; // makes the first release switch screens
    GWidget* switchTarget = nullptr;
};

class TestRouter : public PointerRouter {
public:
    // The edges are half-open, so x = 61 is inside and x = 62 is outside. The other tests press
    // outside this square, or their presses would not reach the screen.
    bool homeButtonContains(int x, int y) const override {
        return x >= 8 && x < 62 && y >= 480 && y < 534;
    }
    void homeButtonAction() override { ++homePresses; }
    GWidget* screen() override { return current; }

    GWidget* current = nullptr;
    int homePresses = 0;
};

class PointerModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The model outlives a single test, so a slot left held by one, as in the test that fills
        // all the slots by hand, would shift the slot numbers expected in the next.
        pointers().reset();
        router.current = &screen;
    }
    RecordingScreen screen{"A"};
    TestRouter router;
};

} // namespace

TEST_F(PointerModelTest, PressTakesTheLowestFreeSlotAndRoutesAtOnce) {
    // The fractions are dropped, not rounded: 100.7 and 200.2 arrive as 100 and 200.
    routePointerDown(router, 100.7f, 200.2f);
    const PointerModel& model = pointers();
    EXPECT_EQ(model.pointerState[0], 1);
    EXPECT_EQ(model.pointersDown, 1);
    EXPECT_TRUE(model.pointerHandled.test(0));
    EXPECT_EQ(router.currentPointer, 0);
    ASSERT_EQ(screen.log.size(), 1u);
    EXPECT_EQ(screen.log[0], "A down 0 100 200");
}

// The first pointerUp carries the last stored position, here 30, 40 from the mouse move, and the
// second the position of the release itself. The release lies outside the window's positive range
// at x = -5 and still arrives unclamped.
TEST_F(PointerModelTest, ReleaseCallsPointerUpTwiceAndFreesEverySlot) {
    routePointerDown(router, 10, 20);
    routeMouseMove(30, 40);
    routePointerUp(router, -5, 600);
    const std::vector<std::string> expected = {"A down 0 10 20", "A up 0 30 40", "A up 0 -5 600"};
    EXPECT_EQ(screen.log, expected);
    EXPECT_EQ(pointers().pointersDown, 0);
    EXPECT_EQ(pointers().pointerState[0], 0);
}

// The router must be asked for its screen again between the two calls. A gets the stored position
// 1, 2 and switches to B, which then gets 3, 4; a screen pointer kept across both calls would send
// the second one to A.
TEST_F(PointerModelTest, SecondPointerUpGoesToTheScreenTheFirstSwitchedTo) {
    RecordingScreen other("B");
    GWidget* current = &screen;
    router.current = current;
    screen.switchOnUp = &router.current;
    screen.switchTarget = &other;
    routePointerDown(router, 1, 2);
    routePointerUp(router, 3, 4);
    EXPECT_EQ(screen.log.back(), "A up 0 1 2");
    ASSERT_EQ(other.log.size(), 1u);
    EXPECT_EQ(other.log[0], "B up 0 3 4");
}

TEST_F(PointerModelTest, DoubleClickDeliversASecondPressWithTheSamePointer) {
    routePointerDown(router, 5, 5);
    routePointerUp(router, 5, 5);
    routePointerDown(router, 5, 5);
    EXPECT_EQ(screen.log.back(), "A down 0 5 5");
}

TEST_F(PointerModelTest, MouseMoveWithoutButtonsOnlyMovesTheMouse) {
    routeMouseMove(321, 123);
    EXPECT_EQ(pointers().mouseX, 321);
    EXPECT_EQ(pointers().mouseY, 123);
    // Slot 0 keeps the zero from the reset because no button holds it.
    EXPECT_EQ(pointers().pointerX[0], 0);
    EXPECT_TRUE(screen.log.empty());
}

TEST_F(PointerModelTest, PressOnTheHomeButtonIsNotPassedToTheScreen) {
    routePointerDown(router, 20, 500);
    EXPECT_EQ(router.homePresses, 1);
    EXPECT_TRUE(screen.log.empty());
}

TEST_F(PointerModelTest, PressWithAllTenSlotsHeldIsIgnored) {
    PointerModel& model = pointers();
    // The slots are filled directly, so pointersDown has to be set to match. The odd value 3 in
    // currentPointer shows that an ignored press leaves it alone.
    for (int i = 0; i < PointerModel::kPointerCount; ++i) {
        model.pointerState[i] = 1;
    }
    model.pointersDown = PointerModel::kPointerCount;
    router.currentPointer = 3;
    routePointerDown(router, 1, 1);
    EXPECT_TRUE(screen.log.empty());
    EXPECT_EQ(model.pointersDown, PointerModel::kPointerCount);
    EXPECT_EQ(router.currentPointer, 3);
}

TEST(KeyFlags, HoldingAnArrowAndALetterSetsBothAndReleasingOneClearsOnlyIt) {
    KeyFlags keys;
    keys.setKey(Key::Up, true);
    keys.setKey(Key::Z, true);
    EXPECT_EQ(keys.keyUp, 1);
    EXPECT_EQ(keys.keyZ, 1);
    keys.setKey(Key::Z, false);
    EXPECT_EQ(keys.keyUp, 1);
    EXPECT_EQ(keys.keyZ, 0);
    keys.setKey(Key::Up, true); // auto-repeat
    EXPECT_EQ(keys.keyUp, 1);
}
