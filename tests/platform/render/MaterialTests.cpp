/*
 * Checks how materials store properties, how renderers hand out their own material instances, and
 * how a texture guards its pixels. A shader name decides which properties a material starts with,
 * and later writes go through names or integer ids. Renderers hold shared materials until
 * material() or materials() is called, which puts a private instance in the slot. Version counters
 * on materials and textures must move when their content changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

using namespace engine;

TEST(MaterialTest, ShaderDefaultsAndMissingProperties) {
    Material dissolve("Dissolve");
    EXPECT_TRUE(dissolve.HasProperty("_Cutoff"));
    EXPECT_TRUE(dissolve.HasProperty("_EdgeWidth"));
    EXPECT_EQ(dissolve.color(), Color::white());
    EXPECT_FALSE(dissolve.isTransparent());

    Material sprite("Sprite");
    EXPECT_TRUE(sprite.isTransparent());
    EXPECT_FALSE(sprite.HasProperty("_Cutoff"));

    // An unknown shader name is accepted and yields no properties, so the getters below return
    // clear, zero and null.
    Material custom("SomethingElse");
    EXPECT_TRUE(custom.properties().empty());
    EXPECT_EQ(custom.GetColor("_Color"), Color::clear());
    EXPECT_EQ(custom.GetFloat("_Arc1"), 0.0f);
    EXPECT_EQ(custom.GetTexture("_MainTex"), nullptr);
    EXPECT_FALSE(custom.HasProperty("_Arc1")); // reading does not create it
}

TEST(MaterialTest, NamesAndIdsAddressTheSameProperty) {
    int cutoff = Material::PropertyToID("_Cutoff");
    EXPECT_EQ(cutoff, Material::PropertyToID("_Cutoff"));
    EXPECT_NE(cutoff, Material::PropertyToID("_EdgeWidth"));
    EXPECT_EQ(Material::PropertyName(cutoff), "_Cutoff");

    Material m("Dissolve");
    uint32_t v0 = m.version();
    // Written by id and read by name here; the colour below goes the other way round.
    m.SetFloat(cutoff, 1.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 1.25f);
    m.SetColor("_Tint", Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetColor(Material::PropertyToID("_Tint")), Color(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetInt("_Level", 3);
    EXPECT_EQ(m.GetInt("_Level"), 3);
    auto tex = std::make_shared<Texture>(2, 2, Color::red());
    m.SetMainTexture(tex);
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_GT(m.version(), v0);
}

TEST(MaterialTest, CopyPropertiesFromReplacesPropertiesButKeepsShaderAndName) {
    Material road("Standard");
    road.name = "Road";
    // Set on the target alone, so its absence after the copy shows that the property set is
    // replaced and not merged.
    road.SetFloat("_Only", 1.0f);
    Material arena("Unlit");
    arena.SetColor("_Color", Color::blue());
    arena.SetFloat("_Glow", 2.0f);

    road.CopyPropertiesFrom(arena);
    EXPECT_EQ(road.shader(), "Standard");
    EXPECT_EQ(road.name, "Road");
    EXPECT_EQ(road.color(), Color::blue());
    EXPECT_FLOAT_EQ(road.GetFloat("_Glow"), 2.0f);
    EXPECT_FALSE(road.HasProperty("_Only"));
    // A later change of the source does not reach the copy.
    arena.SetFloat("_Glow", 5.0f);
    EXPECT_FLOAT_EQ(road.GetFloat("_Glow"), 2.0f);
}

TEST(MaterialTest, RendererInstanceIsMadeOnceAndLeavesTheSharedMaterialAlone) {
    World world;
    auto shared = Material::Create("Dissolve");
    shared->SetFloat("_Cutoff", 0.5f);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasOwnMaterial());

    // The first call clones the shared material, so the 0.5 cutoff carries over while later writes
    // stay with this renderer.
    std::shared_ptr<Material> own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_TRUE(a->HasOwnMaterial());
    EXPECT_EQ(a->sharedMaterial(), own); // the instance now fills the slot
    EXPECT_FLOAT_EQ(own->GetFloat("_Cutoff"), 0.5f);
    own->SetFloat("_Cutoff", 2.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->material(), own); // same instance on later calls

    // Assigning a shared material again: the next access makes a fresh copy of it.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasOwnMaterial());
    auto again = a->material();
    // own still holds the earlier instance, so its address cannot have been reused and unequal
    // pointers do mean a new object.
    EXPECT_NE(again, own);
    // 0.5 comes from the shared material; a copy of the previous instance would give 2.0.
    EXPECT_FLOAT_EQ(again->GetFloat("_Cutoff"), 0.5f);
}

TEST(MaterialTest, EmptySlotsGetMaterialsOfTheKindsDefaultShader) {
    World world;
    auto* sprite = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    // Reading the shared slot leaves it empty; the material() call below is what fills it.
    EXPECT_EQ(sprite->sharedMaterial(), nullptr);
    EXPECT_EQ(sprite->material()->shader(), "Sprite");

    auto* mesh = GameObject::Create("M")->AddComponent<MeshRenderer>();
    mesh->SetSharedMaterials({Material::Create("Standard"), nullptr, Material::Create("Unlit")});
    // One call gives all three slots their own instance, including the null one, which gets the
    // Standard shader.
    const auto& all = mesh->materials();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->shader(), "Standard");
    EXPECT_EQ(all[2]->shader(), "Unlit");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mesh->HasOwnMaterial(i));
}

TEST(TextureTest, PixelsAndVersion) {
    Texture t(4, 2, Color::black());
    // Four bytes per pixel: 4 * 2 * 4 = 32.
    EXPECT_EQ(t.pixels().size(), 4u * 2u * 4u);
    uint32_t v = t.version();
    t.SetPixel(3, 1, Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_GT(t.version(), v);
    Color c = t.GetPixel(3, 1);
    // The tolerance allows for 8-bit storage, where 0.5 becomes 127 or 128 of 255, about 0.498 or
    // 0.502.
    EXPECT_NEAR(c.g, 0.5f, 0.01f);
    EXPECT_EQ(t.GetPixel(-5, 9), t.GetPixel(0, 1)); // clamped
    v = t.version();
    t.SetPixel(4, 0, Color::white()); // outside: ignored
    // An ignored write must not move the version, since no pixel changed.
    EXPECT_EQ(t.version(), v);
    // Data of the wrong length is refused: 3 bytes against the 32 this texture holds.
    EXPECT_FALSE(t.SetPixelData(std::vector<uint8_t>(3)));
}
