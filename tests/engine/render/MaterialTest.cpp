/*
 * Checks how a material stores values under property names. Each test builds its own material,
 * writes through the named setters or the shortcuts for main texture and colour, and reads back
 * through both. No state passes from one test to the next, so their order does not matter.
 */
#include "engine/render/Material.h"

#include <memory>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MaterialTest, PropertiesAreKeptPerKindAndName) {
    Material material("Tile");
    auto north = std::make_shared<Texture2D>(4, 4, "north");
    material.SetTexture("_MainTex", north);
    material.SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 0.8f));
    material.SetFloat("_Rotation", 270.0f);
    // The same name in another table is another property.
    material.SetFloat("_MainTex", 3.0f);

    EXPECT_EQ(material.GetTexture("_MainTex"), north);
    EXPECT_EQ(material.mainTexture(), north);
    EXPECT_EQ(material.GetColor("_Color"), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(material.color(), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(material.GetFloat("_Rotation"), 270.0f);
    EXPECT_EQ(material.GetFloat("_MainTex"), 3.0f);

    material.SetFloat("_Rotation", 90.0f);
    EXPECT_EQ(material.GetFloat("_Rotation"), 90.0f);
    // Setting null keeps the entry: the texture reads as null, yet HasTexture still finds the
    // name.
    material.SetMainTexture(nullptr);
    EXPECT_EQ(material.mainTexture(), nullptr);
    EXPECT_TRUE(material.HasTexture("_MainTex"));
}

TEST(MaterialTest, UnsetPropertiesReadAsNeutralValues) {
    const Material material;
    EXPECT_EQ(material.color(), Color::white);
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(material.GetColor("_Tint"), Color::clear);
    EXPECT_EQ(material.GetFloat("_Rotation"), 0.0f);
    EXPECT_EQ(material.GetVector("_Offset"), Vector4::zero);
    // _Color is there from construction, as white, while another unset colour reads as clear.
    // Reading _Rotation above gave 0 without adding an entry.
    EXPECT_TRUE(material.HasProperty("_Color"));
    EXPECT_FALSE(material.HasProperty("_Rotation"));
}

TEST(MaterialTest, ACopyOwnsItsValuesButSharesTextures) {
    Material original;
    auto texture = std::make_shared<Texture2D>(2, 2);
    original.SetMainTexture(texture);
    original.SetFloat("_Rotation", 10.0f);

    Material copy = original;
    copy.SetFloat("_Rotation", 20.0f);
    copy.SetColor(Color::red);

    EXPECT_EQ(original.GetFloat("_Rotation"), 10.0f);
    EXPECT_EQ(original.color(), Color::white);
    // Compared by pointer: copying the material copies the reference, not the picture.
    EXPECT_EQ(copy.mainTexture(), texture);
}

}  // namespace
}  // namespace engine
