/*
 * Exercises the Resources registry through its public calls, with TextAsset and a local Picture
 * type as contents. The tests register assets or templates first, then look them up by path and
 * type, by folder, or by instantiating into the active scene. The registry is shared static state,
 * so the tests rely on HeadlessFixture to hand each of them an empty one. Captured log lines tell
 * the lookups that report a miss from those that stay silent.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Has no engine base class, so the registry must accept plain types too.
struct Picture {
    std::string label;
};

class ResourcesTest : public testing::HeadlessFixture {
protected:
    // The text is derived from the name, so a test can tell which asset came back.
    static std::shared_ptr<TextAsset> Text(const std::string& name) {
        return std::make_shared<TextAsset>(name, "{" + name + "}");
    }
};

TEST_F(ResourcesTest, LoadAllReadsAFolderAndItsSubfoldersInPathOrder) {
    // Registered out of order, with a neighbour folder whose name shares the prefix.
    for (const char* path : {"MapFiles/map2", "MapFiles/map10", "MapFilesOld/map0", "MapFiles/Extra/map1",
                             "MapFiles/map1", "Other/map3"}) {
        Resources::Register<TextAsset>(path, Text(path));
    }
    // Same path as a text but another type: it must not turn up in the TextAsset lists, nor
    // replace the text.
    Resources::Register<Picture>("MapFiles/map1", std::make_shared<Picture>(Picture{"not a text"}));

    // Order is by character, not by number: "Extra" comes before "map1" because capitals sort
    // first, and "map10" before "map2".
    EXPECT_THAT(Resources::PathsIn<TextAsset>("MapFiles"),
                ElementsAre("MapFiles/Extra/map1", "MapFiles/map1", "MapFiles/map10", "MapFiles/map2"));
    const auto levels = Resources::LoadAll<TextAsset>("MapFiles/");
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[1]->text, "{MapFiles/map1}");
    EXPECT_EQ(Resources::LoadAll<Picture>("MapFiles").size(), 1u);
    // An empty folder name means the whole registry: all six texts, still without the picture.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("").size(), 6u);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
}

TEST_F(ResourcesTest, OnePathHoldsOneAssetPerTypeAndMissingOnesAreLogged) {
    Resources::Register<TextAsset>("Lost/Glow", Text("glow"));
    Resources::Register<Picture>("Lost/Glow", std::make_shared<Picture>(Picture{"glow picture"}));
    // Doubled and trailing slashes are dropped, so this is the same key as the line above and
    // replaces its picture. The count of 2 below is one text and one picture.
    Resources::Register<Picture>("Lost//Glow/", std::make_shared<Picture>(Picture{"replaced"}));

    EXPECT_EQ(Resources::Load<TextAsset>("Lost/Glow")->text, "{glow}");
    EXPECT_EQ(Resources::Load<Picture>("Lost\\Glow")->label, "replaced");
    EXPECT_EQ(Resources::count(), 2u);

    ScopedLogCapture log;
    // Paths are case-sensitive. Load warns about the miss and TryLoad does not, hence a single
    // warning for two failed lookups.
    EXPECT_EQ(Resources::Load<TextAsset>("Lost/glow"), nullptr);
    EXPECT_EQ(Resources::TryLoad<TextAsset>("Lost/Dark"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Lost/glow"));

    Resources::Unregister<Picture>("Lost/Glow");
    EXPECT_FALSE(Resources::Exists<Picture>("Lost/Glow"));
    EXPECT_TRUE(Resources::Exists<TextAsset>("Lost/Glow"));
}

class Marker : public Component {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST_F(ResourcesTest, TemplatesInstantiateIntoTheActiveScene) {
    Resources::RegisterTemplate("MusicBox", [] {
        GameObject* box = GameObject::Create("MusicBox");
        box->AddComponent<Marker>();
        return box;
    });
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({5, 0, 0});

    GameObject* first = Resources::Instantiate("MusicBox");
    GameObject* placed = Resources::Instantiate("MusicBox", Vector3{1, 2, 3}, Quaternion::identity);
    GameObject* child = Resources::Instantiate("MusicBox", &parent->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<Marker>()->awakes, 1);
    EXPECT_EQ(placed->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    // The instance sits at the parent's origin: no offset of its own plus the parent's (5, 0, 0).
    EXPECT_EQ(child->transform().position(), Vector3(5, 0, 0));

    const auto loaded = Resources::LoadTemplate("MusicBox");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(Instantiate(*loaded), nullptr);
    // Parent, first, placed and the copy made from the loaded template are roots; child hangs
    // under Parent and does not count.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 4u);

    ScopedLogCapture log;
    EXPECT_EQ(Resources::Instantiate("NoSuchThing"), nullptr);
    // A template without a build function gives null and an error, just like an unknown name.
    EXPECT_EQ(Instantiate(ObjectTemplate{"Empty", nullptr}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(ResourcesTest, TheFixtureStartsEachTestWithAnEmptyRegistry) {
    EXPECT_EQ(Resources::count(), 0u);
}

}  // namespace
}  // namespace engine
