#include "art/MeshLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace br {
namespace {

// Every triangle must wind so that its face normal agrees with its vertices' normals: culling
// throws away the other side, so a part wound the wrong way vanishes from outside.
void expectOutwardWinding(const MeshData& mesh, const std::string& what) {
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
    int wrong = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
        const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
        const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-9f) continue;  // degenerate slivers at cone tips
        const Vector3 avg = a.normal + b.normal + c.normal;
        if (glm::dot(n, avg) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what << ": triangles wound against their normals";
}

TEST(MeshLibrary, PrimitivesMatchTheirSizeAndFaceOutward) {
    struct Case {
        MeshKind kind;
        Vector3 size;
        Vector3 lo, hi;
    };
    const std::vector<Case> cases{
        {MeshKind::Box, {2, 4, 6}, {-1, -2, -3}, {1, 2, 3}},
        {MeshKind::Cylinder, {2, 3, 2}, {-1, -1.5f, -1}, {1, 1.5f, 1}},
        {MeshKind::Sphere, {4, 4, 4}, {-2, -2, -2}, {2, 2, 2}},
        {MeshKind::Plane, {10, 1, 20}, {-5, 0, -10}, {5, 0, 10}},
        {MeshKind::Ribbon, {9, 1, 40}, {-4.5f, 0, -20}, {4.5f, 0, 20}},
    };
    MeshLibrary lib;
    for (const Case& c : cases) {
        const Model& m = lib.primitive(c.kind, c.size);
        ASSERT_EQ(m.parts.size(), 1u);
        const MeshData& mesh = m.parts[0].mesh;
        const std::string what = MeshLibrary::primitiveKey(c.kind, c.size);
        // Round shapes are polygons: they may fall short of their size by a few percent.
        const float tolerance = 0.03f * std::max({c.size.x, c.size.y, c.size.z});
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh.boundsMin[k], c.lo[k], tolerance) << what;
            EXPECT_NEAR(mesh.boundsMax[k], c.hi[k], tolerance) << what;
        }
        expectOutwardWinding(mesh, what);
    }
}

TEST(MeshLibrary, EveryNamedMeshIsBuiltWoundOutwardAndIndexedInRange) {
    const std::vector<std::string> names{
        "bus0",      "bus1",       "bus2",    "bus3",          "bus4",    "bus5",       "truck",
        "passenger", "pedestrian", "driver",  "animal0",       "sheep",   "camel",      "tree0",
        "tree1",     "palm",       "cactus",  "bush",          "rock",    "dune",       "building0",
        "building5", "house9",     "shelter", "zone",          "arrow",   "checkpoint", "gate",
        "water",     "road",       "terrain", "fence",         "barrier", "cone",       "lamp",
        "sign",      "fuelpump",   "bench",   "steeringwheel", "door",    "pen",        "wheel"};
    MeshLibrary lib;
    for (const std::string& name : names) {
        EXPECT_TRUE(MeshLibrary::knowsName(name)) << name;
        const Model& m = lib.named(name);
        ASSERT_FALSE(m.parts.empty()) << name;
        for (const ModelPart& p : m.parts) {
            for (uint32_t i : p.mesh.indices)
                ASSERT_LT(i, p.mesh.vertices.size()) << name;
            expectOutwardWinding(p.mesh, name);
        }
        EXPECT_GT(m.triangleCount(), 0u) << name;
    }
}

TEST(MeshLibrary, TheFleetsBusesDifferInShapeAndStandOnTheGround) {
    MeshLibrary lib;
    std::vector<Vector3> extents;
    for (int i = 0; i < MeshLibrary::kBusVariants; ++i) {
        const Model& bus = lib.named("bus" + std::to_string(i));
        EXPECT_NEAR(bus.boundsMin().y, 0.0f, 0.05f) << "bus" << i << " must stand on y = 0";
        const Vector3 e = bus.boundsMax() - bus.boundsMin();
        EXPECT_GT(e.z, e.x * 2) << "bus" << i << " must be long along +Z";
        for (const Vector3& other : extents)
            EXPECT_GT(glm::length(e - other), 0.05f) << "bus" << i << " has the same shape as an earlier bus";
        extents.push_back(e);
    }
}

TEST(MeshLibrary, FiguresHaveLimbsToPoseAndDoorsAHinge) {
    MeshLibrary lib;
    for (const char* name : {"passenger", "animal"}) {
        const Model& m = lib.named(name);
        EXPECT_TRUE(m.figure) << name;
        int limbs = 0;
        for (const ModelPart& p : m.parts)
            limbs += p.role == PartRole::LeftLeg || p.role == PartRole::RightLeg ||
                     p.role == PartRole::LeftArm || p.role == PartRole::RightArm;
        EXPECT_EQ(limbs, 4) << name;
    }
    int doors = 0;
    for (const ModelPart& p : lib.named("bus0").parts)
        doors += p.role == PartRole::Door;
    EXPECT_GE(doors, 1);
    EXPECT_TRUE(lib.named("sky_rain").sky);
}

TEST(MeshLibrary, NamesAreMatchedByTheirWordAndNumber) {
    MeshLibrary lib;
    // Case and separators do not matter; the number picks the variant.
    EXPECT_EQ(&lib.named("Bus3"), &lib.named("bus_3"));
    EXPECT_NE(&lib.named("bus3"), &lib.named("bus4"));
    EXPECT_EQ(MeshLibrary::namedKey("Building", 2), MeshLibrary::namedKey("building2", 0));
    EXPECT_FALSE(MeshLibrary::knowsName("spaceship"));
    // Unknown names still draw something.
    EXPECT_FALSE(lib.named("spaceship").parts.empty());
}

}  // namespace
}  // namespace br
