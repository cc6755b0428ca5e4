// The outline views draw each edge of the model once, however many triangles share it.

#include "vehicle/MeshEdges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace {

// Keeps the list's own order, so the comparisons below check the sorting as well as the contents.
std::vector<std::pair<int, int>> listed(const MeshEdges& edges) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < edges.count(); ++i) {
        pairs.emplace_back(edges.at(i).a, edges.at(i).b);
    }
    return pairs;
}

// Corner i at (i, 0): every edge of two different corners is at least 1 long.
std::vector<Point2> alongALine(int corners) {
    std::vector<Point2> points(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        points[static_cast<std::size_t>(i)] = {static_cast<float>(i), 0.0f};
    }
    return points;
}

// The corners the lines are drawn from: both corners of each edge, in the list's order.
std::vector<std::uint16_t> cornersOf(const std::vector<std::pair<int, int>>& pairs) {
    std::vector<std::uint16_t> corners;
    for (const auto& [a, b] : pairs) {
        corners.push_back(static_cast<std::uint16_t>(a));
        corners.push_back(static_cast<std::uint16_t>(b));
    }
    return corners;
}

} // namespace

// An edge is stored with its smaller corner first, and the list ascends by first and then second
// corner. The triangle 2, 0, 1 therefore yields 0-1, 0-2, 1-2.
TEST(MeshEdges, ASharedEdgeIsListedOnceWhicheverWayRoundItComes) {
    const struct {
        const char* what;
        std::vector<std::uint16_t> indices;
        int triangles;
        std::vector<std::pair<int, int>> edges;
    } cases[] = {
        {"one triangle", {2, 0, 1}, 1, {{0, 1}, {0, 2}, {1, 2}}},
        {"two sharing 1-2 in opposite turns",
         {0, 1, 2, 2, 1, 3},
         2,
         {{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}},
        {"two sharing 1-2 in the same turn",
         {0, 1, 2, 1, 2, 3},
         2,
         {{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}},
        {"the same triangle twice", {4, 5, 6, 6, 4, 5}, 2, {{4, 5}, {4, 6}, {5, 6}}},
        {"a corner repeated has no edge to itself", {7, 7, 8}, 1, {{7, 8}}},
        {"only the triangles counted", {0, 1, 2, 3, 4, 5}, 1, {{0, 1}, {0, 2}, {1, 2}}},
        {"a count beyond the indices", {0, 1, 2}, 5, {{0, 1}, {0, 2}, {1, 2}}},
        {"the largest corners", {65535, 0, 65534}, 1, {{0, 65534}, {0, 65535}, {65534, 65535}}},
        {"nothing", {}, 0, {}},
    };
    // The object is reused for all the cases, so a collect that kept edges from the previous case
    // would fail the next one. The room of 4 exceeds the two triangles that the largest case
    // really holds.
    MeshEdges edges(4);
    // Corner numbers go up to 65535, so 65536 points are needed for the largest ones to have a
    // position.
    const std::vector<Point2> points = alongALine(65536);
    for (const auto& c : cases) {
        edges.collect(c.indices, c.triangles);
        EXPECT_EQ(listed(edges), c.edges) << c.what;
        // With a limit of 0 and points at least 1 apart no edge is dropped, so the lines must
        // match the whole list, two corners per edge.
        const std::span<const std::uint16_t> lines = edges.linesLongerThan(points, 0.0f);
        EXPECT_EQ(std::vector<std::uint16_t>(lines.begin(), lines.end()), cornersOf(c.edges))
            << c.what;
    }
}

TEST(MeshEdges, TrianglesBeyondTheScratchAreLeftOut) {
    // There is room for one triangle but two are asked for: 0-1-2 is kept, and 3-4-5 is dropped
    // without disturbing the result.
    MeshEdges edges(1);
    const std::vector<std::uint16_t> indices = {0, 1, 2, 3, 4, 5};
    edges.collect(indices, 2);
    EXPECT_EQ(listed(edges), (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}}));
}

TEST(MeshEdges, LinesLeaveOutTheEdgesNoLongerThanAskedAndThoseBeyondThePoints) {
    // A right triangle with sides 3 (0-1), 4 (0-2) and 5 (1-2), and a corner 3 with no point.
    const std::vector<Point2> points = {{10.0f, 10.0f}, {13.0f, 10.0f}, {10.0f, 14.0f}};
    // The second triangle adds the edges 0-3 and 2-3. Corner 3 has no entry in the three points,
    // so a lookup without a range check would read past the end.
    const std::vector<std::uint16_t> indices = {0, 1, 2, 0, 2, 3};
    const struct {
        float minLength;
        int triangles;
        std::vector<std::pair<int, int>> lines;
    } cases[] = {
        {0.0f, 1, {{0, 1}, {0, 2}, {1, 2}}},
        {2.9f, 1, {{0, 1}, {0, 2}, {1, 2}}},
        {3.0f, 1, {{0, 2}, {1, 2}}}, // exactly as long: left out
        {4.5f, 1, {{1, 2}}},
        {5.0f, 1, {}},
        {0.0f, 2, {{0, 1}, {0, 2}, {1, 2}}}, // the edges to corner 3 have nowhere to go
    };
    MeshEdges edges(2);
    for (const auto& c : cases) {
        edges.collect(indices, c.triangles);
        // The span does not own its corners, so it is compared before the next collect can change
        // what it refers to.
        const std::span<const std::uint16_t> lines = edges.linesLongerThan(points, c.minLength);
        EXPECT_EQ(std::vector<std::uint16_t>(lines.begin(), lines.end()), cornersOf(c.lines))
            << c.minLength << " " << c.triangles;
    }
}
