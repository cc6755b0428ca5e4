// The coarse stand-in of a vehicle's half mesh: what a known mesh clusters to, that it never
// grows, never points outside its vertices and keeps the halves joined along the mirror plane,
// and that it is made again exactly when the mesh changes.

#include "vehicle/CoarseMesh.h"
#include "support/MadeModels.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

namespace {

// A flat lattice of (side + 1) x (side + 1) vertices over the unit square of model space, each
// square cut into two triangles along the same diagonal.
void addFlatLattice(G3DModelProject& model, int side) {
    const int columns = side + 1;
    for (int row = 0; row <= side; ++row) {
        for (int column = 0; column <= side; ++column) {
            model.addVertex({static_cast<float>(column) / static_cast<float>(side) - 0.5f,
                             static_cast<float>(row) / static_cast<float>(side) - 0.5f, 0.0f});
        }
    }
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int a = row * columns + column;
            model.addTriangle(0, a, a + 1, a + columns);
            model.addTriangle(0, a + 1, a + columns + 1, a + columns);
        }
    }
}

void checkWellFormed(const CoarseMesh& coarse, const G3DModelProject& model) {
    EXPECT_LE(coarse.triangleCount(), model.firstGroupTriangles());
    EXPECT_EQ(coarse.indices.size() % 3, 0u);
    std::set<std::tuple<int, int, int>> seen;
    for (int t = 0; t < coarse.triangleCount(); ++t) {
        const std::uint16_t* corner = &coarse.indices[static_cast<std::size_t>(t) * 3];
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(corner[k], coarse.vertexCount()) << "triangle " << t;
        }
        EXPECT_TRUE(corner[0] != corner[1] && corner[1] != corner[2] && corner[0] != corner[2])
            << "triangle " << t << " collapsed";
        std::array<int, 3> sorted{corner[0], corner[1], corner[2]};
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(seen.insert({sorted[0], sorted[1], sorted[2]}).second)
            << "triangle " << t << " twice";
    }
}

} // namespace

TEST(CoarseMesh, AFlatLatticeClustersToOneVertexPerCellAndTwoTrianglesPerSquareOfCells) {
    G3DModelProject model;
    // 12 squares a side: two lattice columns to a cell, three in the last.
    addFlatLattice(model, 2 * CoarseMesh::kCellsAcross);
    CoarseMesh coarse;
    coarse.build(model);
    const int cells = CoarseMesh::kCellsAcross;
    EXPECT_EQ(coarse.vertexCount(), cells * cells);
    EXPECT_EQ(coarse.triangleCount(), 2 * (cells - 1) * (cells - 1));
    checkWellFormed(coarse, model);
    // Flat on the mirror plane it stays there, and inside the model's square.
    for (const Vec3& v : coarse.vertices) {
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_GE(v.x, -0.5f);
        EXPECT_LE(v.x, 0.5f);
    }
}

TEST(CoarseMesh, NeverGrowsNorPointsOutsideItsVertices) {
    struct Case {
        const char* name;
        std::function<void(G3DModelProject&)> make;
        int expectedTriangles; // -1: only the general rules
    };
    const Case cases[] = {
        {"empty", [](G3DModelProject&) {}, 0},
        {"one large triangle",
         [](G3DModelProject& m) {
             m.addVertex({-0.5f, -0.5f, 0.0f});
             m.addVertex({0.5f, -0.5f, 0.0f});
             m.addVertex({0.0f, 0.5f, 0.1f});
             m.addTriangle(0, 0, 1, 2);
         },
         1},
        {"unused vertices only",
         [](G3DModelProject& m) {
             m.addVertex({-0.5f, -0.5f, 0.0f});
             m.addVertex({0.5f, 0.5f, 0.0f});
         },
         0},
        {"a bulging lattice", [](G3DModelProject& m) { addLatticeMesh(m, 2000); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G3DModelProject model;
        c.make(model);
        CoarseMesh coarse;
        coarse.build(model);
        checkWellFormed(coarse, model);
        if (c.expectedTriangles >= 0) {
            EXPECT_EQ(coarse.triangleCount(), c.expectedTriangles);
        }
    }
    // A lattice already coarser than the grid keeps every triangle.
    G3DModelProject sparse;
    addFlatLattice(sparse, 2);
    CoarseMesh coarse;
    coarse.build(sparse);
    EXPECT_EQ(coarse.triangleCount(), sparse.firstGroupTriangles());
    EXPECT_EQ(coarse.vertexCount(), sparse.vertexCount);
}

TEST(CoarseMesh, TrianglesWithAnIndexOutsideTheModelAreLeftOut) {
    G3DModelProject model;
    addFlatLattice(model, 2);
    TriangleGroup& group = *model.triangleGroups[0];
    const int good = group.triangleCount;
    // A stored triangle pointing past the vertices, as a damaged file could hold.
    group.indices[static_cast<std::size_t>(good) * 3] = 0;
    group.indices[static_cast<std::size_t>(good) * 3 + 1] = 1;
    group.indices[static_cast<std::size_t>(good) * 3 + 2] =
        static_cast<std::uint16_t>(model.vertexCount + 5);
    ++group.triangleCount;
    CoarseMesh coarse;
    coarse.build(model);
    EXPECT_EQ(coarse.triangleCount(), good);
    checkWellFormed(coarse, model);
}

TEST(CoarseMesh, ACellTouchingTheMirrorPlaneKeepsItsVertexOnIt) {
    G3DModelProject model;
    // Two vertices share the first cell, one on the plane and one off it; the far corners
    // have cells of their own.
    model.addVertex({-0.5f, -0.5f, 0.0f});
    model.addVertex({-0.49f, -0.49f, 0.001f});
    model.addVertex({0.5f, -0.5f, 0.2f});
    model.addVertex({0.5f, 0.5f, 0.2f});
    model.addTriangle(0, 0, 2, 3);
    model.addTriangle(0, 1, 2, 3);
    CoarseMesh coarse;
    coarse.build(model);
    ASSERT_EQ(coarse.vertexCount(), 3);
    EXPECT_EQ(coarse.triangleCount(), 1); // the two triangles became the same one
    int onPlane = 0;
    for (const Vec3& v : coarse.vertices) {
        onPlane += v.z == 0.0f ? 1 : 0;
    }
    EXPECT_EQ(onPlane, 1);
}

TEST(CoarseMesh, IsMadeAgainOnlyWhenTheMeshChanges) {
    G3DModelProject model;
    addFlatLattice(model, 2 * CoarseMesh::kCellsAcross);
    CoarseMesh coarse;
    EXPECT_TRUE(coarse.update(model));
    EXPECT_FALSE(coarse.update(model));
    const int before = coarse.triangleCount();

    // A vertex moved in place, as the outline editor drags one.
    model.vertices[0].z = 0.3f;
    EXPECT_TRUE(coarse.update(model));
    EXPECT_FALSE(coarse.update(model));

    // A triangle taken away.
    model.removeTriangle(0, 0);
    EXPECT_TRUE(coarse.update(model));
    EXPECT_LE(coarse.triangleCount(), before);

    // The whole mesh cleared.
    model.resetModel();
    EXPECT_TRUE(coarse.update(model));
    EXPECT_EQ(coarse.triangleCount(), 0);
    EXPECT_EQ(coarse.vertexCount(), 0);
}
