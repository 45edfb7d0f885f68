/*
 * Builds the world-space pictures behind the menu: an orthographic camera, a backdrop and, for the
 * title, a logo and animated characters. BuildTitleLook starts from BuildBackdrop and fills
 * titleOnly, so the title's own objects stay a separate group from the camera and backdrop. The
 * pointers in TitleLook are plain ones and own nothing.
 */
#include "scenes/chooser/TitleLook.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "frame/anim/TextureAnimator.h"
#include "scenes/common/CoverView.h"

namespace scenes::chooser {

namespace {
// Half the view's height in world units: the camera at y 0 shows -5.4 to 5.4, and the positions
// below are chosen within that.
constexpr float kViewHalfHeight = 5.4f;

engine::SpriteRenderer* AddPicture(const std::string& name, const std::string& path, engine::Vector3 position,
                                   float scale, int sortingOrder) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalScale({scale, scale, 1.0f});
    return object->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& shown) {
        shown.sprite = engine::Resources::Load<engine::Sprite>(path);
        shown.sortingOrder = sortingOrder;
    });
}

// A character standing on its pivot, playing a looping frame set.
engine::GameObject* AddCharacter(const std::string& name, const std::string& frames, engine::Vector3 feet,
                                 float scale, bool faceLeft) {
    std::vector<std::shared_ptr<engine::Sprite>> sprites = engine::Resources::LoadAll<engine::Sprite>(frames);
    // Must come before the frames are moved into the animator, which leaves this vector without
    // them.
    engine::Sprite::DecodeAhead(sprites);
    // Frame "00" is the picture shown until the animator takes over, so each frame set needs a
    // sprite of that name. Order 10 puts characters over the logo (0) and the backdrop (-10).
    engine::SpriteRenderer* shown = AddPicture(name, frames + "/00", feet, scale, 10);
    shown->flipX = faceLeft;
    shown->gameObject().AddComponent<world::TextureAnimator>([&](world::TextureAnimator& animator) {
        animator.spriteFrames = std::move(sprites);
        animator.fps = 10.0f;
        animator.isPlaying = true;
    });
    return &shown->gameObject();
}

}  // namespace

TitleLook BuildBackdrop(const char* picture) {
    TitleLook look;
    look.camera = engine::GameObject::Create("Main Camera");
    look.camera->tag = "MainCamera";
    look.camera->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    look.camera->AddComponent<engine::Camera>([](engine::Camera& camera) {
        camera.orthographic = true;
        camera.orthographicSize = kViewHalfHeight;
        camera.backgroundColor = {0.55f, 0.84f, 1.0f, 1.0f};
    });
    look.backdrop = &AddPicture("Backdrop", picture, {0.0f, 0.0f, 1.0f}, 1.0f, -10)->gameObject();
    // No view is set, so it covers the main camera, which is the one built above.
    look.backdrop->AddComponent<scenes::CoverView>();
    return look;
}

TitleLook BuildTitleLook() {
    TitleLook look = BuildBackdrop("Backgrounds/Meadow");
    // The two happy Wumpets share one frame set; position, scale and facing tell them apart. Those
    // on the right face left, towards the middle.
    look.titleOnly = {
        &AddPicture("Logo", "UI/Title/Logo", {0.0f, 1.9f, 0.5f}, 1.15f, 0)->gameObject(),
        AddCharacter("HappyWumpet", "Wumpets/Happy/Idle", {-5.0f, -4.1f, 0.0f}, 1.25f, false),
        AddCharacter("LostSoul", "Lost/Lost_Walk_Front", {-1.6f, -3.5f, 0.1f}, 1.0f, false),
        AddCharacter("FriendWumpet", "Wumpets/Happy/Idle", {1.7f, -3.8f, 0.05f}, 1.1f, true),
        AddCharacter("SadWumpet", "Wumpets/Sad/Idle", {5.1f, -4.2f, 0.0f}, 1.25f, true),
    };
    return look;
}

}  // namespace scenes::chooser
