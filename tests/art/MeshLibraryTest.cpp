/*
 * Checks the models MeshLibrary hands out, both sized primitives and meshes looked up by name. Two
 * shared helpers do the geometry work: one compares each triangle's winding with its vertex
 * normals, the other first makes sure that the indices are in range and then calls it for each
 * part. A fixed set of vehicle looks feeds the bus tests, which pass a look by pointer and expect
 * size and paint to follow it. The last tests cover part roles and how names are matched.
 */
#include "art/MeshLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace br {
namespace {

// Every triangle must wind so that its face normal agrees with its vertices' normals: culling
// throws away the other side, so a part wound the wrong way vanishes from outside.
void expectOutwardWinding(const MeshData& mesh, const std::string& what) {
    // A fatal failure only leaves this helper; the calling test goes on with its next check.
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
    int wrong = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
        const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
        const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product's length is twice the triangle's area, and near zero its direction is
        // little more than rounding noise.
        if (glm::length(n) < 1e-9f) continue;  // degenerate slivers at cone tips
        const Vector3 avg = a.normal + b.normal + c.normal;
        // Only the sign matters, so neither vector is normalised. A face exactly at right angles
        // to its normals counts as wrong too.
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
    // Plane and Ribbon are flat at y = 0, so the 1 in the y of their size does not show in the
    // expected bounds.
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
        // One tolerance, taken from the longest side, serves all three axes: 0.18 for the box of
        // 6, 1.2 for the ribbon of 40.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh.boundsMin[k], c.lo[k], tolerance) << what;
            EXPECT_NEAR(mesh.boundsMax[k], c.hi[k], tolerance) << what;
        }
        expectOutwardWinding(mesh, what);
    }
}

// Bodies of different proportions and shapes, as a fleet file may give them.
const std::vector<VehicleLook>& sampleLooks() {
    // Built once and kept for the whole run, so the element addresses that the tests pass to
    // named() stay valid. Element 0 keeps VehicleLook's defaults.
    static const std::vector<VehicleLook> looks = [] {
        std::vector<VehicleLook> v(6);
        v[1].size = {2.4f, 3.0f, 9.5f};
        v[1].seatRows = 5;
        v[2].size = {2.2f, 2.8f, 7.0f};
        v[2].vanFront = true;
        v[2].middleDoor = false;
        v[3].size = {2.55f, 3.6f, 13.0f};
        v[3].coach = true;
        v[3].middleDoor = false;
        v[4].size = {2.55f, 3.2f, 12.5f};
        v[5].size = {2.55f, 3.7f, 13.5f};
        v[5].coach = v[5].doubleDeck = true;
        v[5].middleDoor = false;
        return v;
    }();
    return looks;
}

void expectSoundModel(const Model& m, const std::string& name) {
    ASSERT_FALSE(m.parts.empty()) << name;
    for (const ModelPart& p : m.parts) {
        // Indices come before winding, which reads vertices through at(): a stray index fails here
        // with the mesh's name instead of throwing there.
        for (uint32_t i : p.mesh.indices)
            ASSERT_LT(i, p.mesh.vertices.size()) << name;
        expectOutwardWinding(p.mesh, name);
    }
    EXPECT_GT(m.triangleCount(), 0u) << name;
}

TEST(MeshLibrary, EveryNamedMeshIsBuiltWoundOutwardAndIndexedInRange) {
    MeshLibrary lib;
    // Every word of the library's own table, plain and with variants.
    for (std::string_view word : MeshLibrary::knownWords()) {
        for (const std::string& name :
             {std::string(word), std::string(word) + "0", std::string(word) + "5"}) {
            EXPECT_TRUE(MeshLibrary::knowsName(name)) << name;
            const Model& m = lib.named(name);
            // A sky has to be known by its name but is excused from the geometry checks.
            if (m.sky) continue;
            expectSoundModel(m, name);
        }
    }
    for (size_t i = 0; i < sampleLooks().size(); ++i)
        expectSoundModel(lib.named("bus", 0, &sampleLooks()[i]), "bus with look " + std::to_string(i));
}

TEST(MeshLibrary, BusesTakeTheirShapeFromTheirLookAndStandOnTheGround) {
    MeshLibrary lib;
    std::vector<Vector3> extents;
    for (size_t i = 0; i < sampleLooks().size(); ++i) {
        const VehicleLook& look = sampleLooks()[i];
        const Model& bus = lib.named("bus", 0, &look);
        EXPECT_NEAR(bus.boundsMin().y, 0.0f, 0.05f) << "bus " << i << " must stand on y = 0";
        const Vector3 e = bus.boundsMax() - bus.boundsMin();
        EXPECT_GT(e.z, e.x * 2) << "bus " << i << " must be long along +Z";
        // The body is the look's size (mirrors, bumpers and the roof unit stick out a little).
        EXPECT_NEAR(e.z, look.size.z, 1.0f) << "bus " << i;
        // Runs before this bus's own extents are added, so it is not compared with itself. Six
        // looks give 15 pairs, each of which must differ.
        for (const Vector3& other : extents)
            EXPECT_GT(glm::length(e - other), 0.05f)
                << "bus " << i << " has the same shape as an earlier bus";
        extents.push_back(e);
    }
    // The number in a name does not pick the look: the same look gives the same body.
    const Model& numbered = lib.named("bus3", 0, &sampleLooks()[1]);
    // This lookup happens while the first reference is still in use, so the test relies on named()
    // leaving earlier models in place.
    const Model& plain = lib.named("bus", 0, &sampleLooks()[1]);
    EXPECT_EQ(numbered.boundsMax(), plain.boundsMax());
    EXPECT_EQ(numbered.triangleCount(), plain.triangleCount());
}

TEST(MeshLibrary, ABusIsPaintedInItsLooksColours) {
    VehicleLook look;
    look.body = {0.1f, 0.8f, 0.2f, 1};
    look.stripe = {0.9f, 0.1f, 0.7f, 1};
    MeshLibrary lib;
    const Model& bus = lib.named("bus", 0, &look);
    // Vertex colours are bytes scaled back to 0..1: 0.1 may be stored as 25 or 26, giving 0.098 or
    // 0.102, both within 0.01. Alpha is not compared.
    const auto has = [&bus](const Color& c) {
        for (const ModelPart& p : bus.parts)
            for (const MeshVertex& v : p.mesh.vertices)
                if (std::abs(v.color[0] / 255.0f - c.r) < 0.01f &&
                    std::abs(v.color[1] / 255.0f - c.g) < 0.01f &&
                    std::abs(v.color[2] / 255.0f - c.b) < 0.01f)
                    return true;
        return false;
    };
    EXPECT_TRUE(has(look.body));
    EXPECT_TRUE(has(look.stripe));
    EXPECT_FALSE(has(VehicleLook{}.body)) << "the plain body colour must not show";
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
    for (const ModelPart& p : lib.named("bus").parts)
        doors += p.role == PartRole::Door;
    EXPECT_GE(doors, 1);
    EXPECT_TRUE(lib.named("sky_rain").sky);
}

TEST(MeshLibrary, NamesAreMatchedByTheirWordAndNumber) {
    MeshLibrary lib;
    // Case and separators do not matter; the number picks the variant.
    EXPECT_EQ(&lib.named("Tree3"), &lib.named("tree_3"));
    // Addresses are compared, not contents: spellings of one name share a single model, while
    // another number gets its own. Both lookups must therefore go through the same library.
    EXPECT_NE(&lib.named("tree3"), &lib.named("tree4"));
    // The number may come from the end of the name or from the second argument; both ways lead to
    // the same key.
    EXPECT_EQ(MeshLibrary::namedKey("Building", 2), MeshLibrary::namedKey("building2", 0));
    EXPECT_FALSE(MeshLibrary::knowsName("spaceship"));
    // Unknown names still draw something.
    EXPECT_FALSE(lib.named("spaceship").parts.empty());
}

}  // namespace
}  // namespace br
