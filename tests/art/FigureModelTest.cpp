#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "art/FigureModel.h"

namespace br {
namespace {

const ModelPart* partOf(const Model& m, PartRole role) {
    const ModelPart* found = nullptr;
    for (const ModelPart& p : m.parts)
        if (p.role == role) {
            if (found) return nullptr;  // two of a limb cannot be posed apart
            found = &p;
        }
    return found;
}

TEST(FigureModel, EveryLookHasItsPartsWithinBudgetAndOneEnvelope) {
    for (int variant = -3; variant < 64; ++variant)
        for (bool driver : {false, true}) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << (driver ? " driver" : ""));
            const Model m = FigureModel::build(variant, driver);
            EXPECT_TRUE(m.figure);
            EXPECT_LE(m.triangleCount(), FigureModel::kTriangleBudget);
            // Every look fills the same box, so figures fitted to a size all show at one scale.
            EXPECT_NEAR(m.boundsMin().x, -FigureModel::kWidth / 2, 1e-5f);
            EXPECT_NEAR(m.boundsMax().x, FigureModel::kWidth / 2, 1e-5f);
            EXPECT_NEAR(m.boundsMin().y, 0, 1e-5f);
            EXPECT_NEAR(m.boundsMax().y, FigureModel::kHeight, 1e-5f);
            EXPECT_NEAR(m.boundsMin().z, -FigureModel::kDepth / 2, 1e-5f);
            EXPECT_NEAR(m.boundsMax().z, FigureModel::kDepth / 2, 1e-5f);

            // Head and torso on the body that does not swing: geometry from the hips to the crown.
            const ModelPart* body = partOf(m, PartRole::Static);
            ASSERT_NE(body, nullptr);
            ASSERT_FALSE(body->mesh.empty());
            float top = 0, bottom = FigureModel::kHeight;
            for (uint32_t i : body->mesh.indices) {
                top = std::max(top, body->mesh.vertices[i].position.y);
                bottom = std::min(bottom, body->mesh.vertices[i].position.y);
            }
            EXPECT_GT(top, FigureModel::kHeight - 0.05f);
            EXPECT_LT(bottom, FigureModel::kHipHeight + 0.05f);

            // Arms hang from the shoulders and legs from the hips, left ones on the left (-X).
            struct Limb {
                PartRole role;
                float side, pivotY, lowest;
            };
            const Limb limbs[] = {{PartRole::LeftArm, -1, FigureModel::kShoulderHeight, 0.7f},
                                  {PartRole::RightArm, 1, FigureModel::kShoulderHeight, 0.7f},
                                  {PartRole::LeftLeg, -1, FigureModel::kHipHeight, 0},
                                  {PartRole::RightLeg, 1, FigureModel::kHipHeight, 0}};
            for (const Limb& l : limbs) {
                const ModelPart* p = partOf(m, l.role);
                ASSERT_NE(p, nullptr) << static_cast<int>(l.role);
                ASSERT_FALSE(p->mesh.empty());
                EXPECT_FLOAT_EQ(p->pivot.y, l.pivotY);
                EXPECT_GT(p->pivot.x * l.side, 0);
                EXPECT_GT(l.side < 0 ? -p->mesh.boundsMax.x : p->mesh.boundsMin.x, 0)
                    << "a limb stays on its own side";
                EXPECT_NEAR(p->mesh.boundsMin.y, l.lowest, 0.05f) << "hands and soles at the end";
                EXPECT_LE(p->mesh.boundsMax.y, l.pivotY + 0.05f);
                EXPECT_GE(p->mesh.boundsMax.y, l.pivotY - 0.05f) << "joined at the joint";
            }
        }
}

TEST(FigureModel, VariantsDressACrowdAndTheDriverWearsTheUniform) {
    // The renderer picks variants 0..7 for figures named without a number: a crowd of them varies.
    std::set<std::tuple<float, float, float>> shirts;
    std::set<std::tuple<float, float, float>> skins;
    for (int v = 0; v < 8; ++v) {
        const FigureModel::Look k = FigureModel::look(v, false);
        shirts.insert({k.shirt.r, k.shirt.g, k.shirt.b});
        skins.insert({k.skin.r, k.skin.g, k.skin.b});
    }
    EXPECT_GE(shirts.size(), 5u);
    EXPECT_GE(skins.size(), 3u);
    // Over a larger crowd every hair style, bottom and bag shows up.
    std::map<FigureModel::Hair, int> hair;
    std::map<FigureModel::Bottom, int> bottoms;
    std::map<FigureModel::Carry, int> carried;
    for (int v = 0; v < 64; ++v) {
        const FigureModel::Look k = FigureModel::look(v, false);
        ++hair[k.hairStyle];
        ++bottoms[k.bottomStyle];
        ++carried[k.carry];
    }
    EXPECT_EQ(hair.size(), 5u);
    EXPECT_EQ(bottoms.size(), 3u);
    EXPECT_EQ(carried.size(), 3u);

    const FigureModel::Look first = FigureModel::look(0, true);
    for (int v = 0; v < 16; ++v) {
        const FigureModel::Look d = FigureModel::look(v, true);
        EXPECT_EQ(d.hairStyle, FigureModel::Hair::Cap);
        EXPECT_EQ(d.carry, FigureModel::Carry::Nothing);
        EXPECT_EQ(d.bottomStyle, FigureModel::Bottom::Trousers);
        EXPECT_EQ(std::tie(d.shirt.r, d.shirt.g, d.shirt.b),
                  std::tie(first.shirt.r, first.shirt.g, first.shirt.b));
    }
}

}  // namespace
}  // namespace br
