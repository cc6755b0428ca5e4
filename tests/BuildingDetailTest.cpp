// How finely a building copy is drawn from its size on screen: the pixel thresholds at their
// edges, an eye inside the model's sphere, and a view that does not say how large things appear.

#include "track/BuildingDetail.h"

#include <gtest/gtest.h>

TEST(BuildingDetail, ThePixelThresholdsChooseHiddenCoarseAndFullAtTheirEdges) {
    // A sphere of radius 1 at distance 2 stands focalPixels / 2 pixels in radius.
    struct Case {
        float focalPixels;
        BuildingDetail expected;
    };
    const Case cases[] = {
        {2.0f * kHiddenPixels * 0.99f, BuildingDetail::hidden},
        {2.0f * kHiddenPixels, BuildingDetail::coarse},
        {2.0f * kCoarsePixels * 0.99f, BuildingDetail::coarse},
        {2.0f * kCoarsePixels, BuildingDetail::full},
        {0.0f, BuildingDetail::full}, // the view does not say how large things appear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focalPixels);
        EXPECT_EQ(buildingDetail(1.0f, 2.0f, c.focalPixels), c.expected);
    }
    // Farther away the same copy gets coarser, and then is not drawn.
    const float focal = 2.0f * kCoarsePixels;
    EXPECT_EQ(buildingDetail(1.0f, 2.0f * 1.01f, focal), BuildingDetail::coarse);
    EXPECT_EQ(buildingDetail(1.0f, 2.0f * kCoarsePixels * 1.01f, focal), BuildingDetail::hidden);
}

TEST(BuildingDetail, AnEyeInsideTheModelsSphereSeesTheFullModel) {
    EXPECT_EQ(buildingDetail(1.0f, 0.5f, 0.001f), BuildingDetail::full);
    EXPECT_EQ(buildingDetail(1.0f, 1.0f, 0.001f), BuildingDetail::full);
    EXPECT_FLOAT_EQ(projectedRadiusPixels(0.1f, 2.0f, 1000.0f), 50.0f);
}
