/*
 * Checks how a renderer goes from a shared material to one of its own. Asking for `material()`
 * gives it a private copy, and later writes must reach that copy while the shared material and the
 * other renderer keep their values. The last case needs no engine and checks that settings are
 * kept per texture name.
 */
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace br {
namespace {

TEST(MeshRenderer, OwnMaterialIsACopySoOneRendererScrollsAlone) {
    Engine engine;
    auto water = std::make_shared<Material>("water");
    water->setMainTextureName("waves");
    auto& a = engine.createObject("lake").addComponent<MeshRenderer>();
    auto& b = engine.createObject("river").addComponent<MeshRenderer>();
    a.setPrimitive(MeshKind::Plane, {50, 0, 50});
    a.setSharedMaterial(water);
    b.setSharedMaterial(water);

    a.material().setTextureOffset("_MainTex", {12.5f, 0});
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_EQ(a.material().mainTextureOffset(), (Vector2{12.5f, 0}));
    EXPECT_EQ(a.material().mainTextureName(), "waves");
    // This renderer never asked for its own material, so it still points at the shared one and
    // would show a write that leaked.
    EXPECT_EQ(b.sharedMaterial()->mainTextureOffset(), (Vector2{0, 0}));
    EXPECT_EQ(water->mainTextureOffset(), (Vector2{0, 0}));
    // The same instance on later calls: the offset keeps growing.
    a.material().setMainTextureOffset(a.material().mainTextureOffset() + Vector2{1, 0});
    EXPECT_FLOAT_EQ(a.material().mainTextureOffset().x, 13.5f);
}

TEST(MeshRenderer, MaterialWithoutASharedOneIsADefaultInstance) {
    Engine engine;
    auto& r = engine.createObject("box").addComponent<MeshRenderer>();
    r.material().setColor({1, 0, 0, 1});
    // With nothing assigned, the instance made by `material()` is also what `sharedMaterial()`
    // returns, so the pointer is not null here.
    EXPECT_EQ(r.sharedMaterial()->color(), (Color{1, 0, 0, 1}));
}

TEST(Material, TexturePropertiesAreIndependent) {
    Material m;
    m.setTextureOffset("_DetailTex", {0, 2});
    m.setTextureScale("_MainTex", {4, 4});
    EXPECT_EQ(m.mainTextureOffset(), (Vector2{0, 0}));
    EXPECT_EQ(m.textureOffset("_DetailTex"), (Vector2{0, 2}));
    EXPECT_EQ(m.textureScale("_MainTex"), (Vector2{4, 4}));
    EXPECT_EQ(m.textureScale("_DetailTex"), (Vector2{1, 1}));
}

}  // namespace
}  // namespace br
