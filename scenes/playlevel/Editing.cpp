// The editing side of the "PlayLevel" scene: the input controller and the path painter on the level
// controller's object, a touch target on every tile, the hold menus over the grid, undo and redo on the
// HUD, the camera controls, and the navigation of the win panel and the dialogue.
#include <string>

#include "editing/camera/CameraControls.h"
#include "editing/drawing/ProgramDrawing.h"
#include "editing/input/GridKeys.h"
#include "editing/input/InputManager.h"
#include "editing/menus/HoldMenus.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/AffirmationUI.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/WinPanel.h"
#include "level/gen/LevelLoader.h"
#include "level/play/GameManager.h"
#include "level/tiles/MapTileMono.h"
#include "scenes/playlevel/LevelFraming.h"
#include "scenes/playlevel/PlayLevelParts.h"
#include "support/art/PictureColours.h"

namespace scenes::playlevel {
namespace {

using editing::InputManager;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

// Side of a menu button in canvas units. The node row, the blockers and the spacing of the like
// toggles are worked out from it and follow a change; kTrashPlace and kLikesRaise are plain
// offsets and do not, so check them against the new size.
constexpr float kMenuButton = 150.0f;
constexpr Vector2 kTrashPlace{110.0f, 185.0f};
// The likes row floats above the bin.
constexpr float kLikesRaise = 355.0f;
constexpr float kMenuPop = 0.18f;

// The tint is fully opaque. A caller that wants a fainter one lowers `a` afterwards, as
// ConfigureDrawing does for the other Wumpets' plans.
Color Tint(const assets::Rgb8& rgb) {
    return Color(rgb.R(), rgb.G(), rgb.B(), 1.0f);
}

std::shared_ptr<engine::Texture2D> Picture(const char* path) {
    return engine::Resources::Load<engine::Texture2D>(path);
}

// A scale tween that pops its object open from nothing; it waits for Play.
engine::ScaleTween* PopTween(GameObject& object) {
    // The scale is set here as well as in the tween's `from`, because the tween is switched off
    // below and would otherwise leave the object at full size until its first run.
    object.transform().SetLocalScale(Vector3::zero);
    auto* tween = object.AddComponent<engine::ScaleTween>([](engine::ScaleTween& pop) {
        pop.from = Vector3::zero;
        pop.to = Vector3::one;
        pop.duration = kMenuPop;
    });
    // Every menu built here therefore starts at scale zero. Whoever holds the returned tween has
    // to run it, or the menu stays invisible even while its object is active.
    tween->SetEnabled(false);
    return tween;
}

// A floating menu's root: a point under the world-menu layer that the menu keeps above its tile.
GameObject* MenuRoot(Transform& layer, const char* name) {
    // The 10 x 10 box is only a point to hang things from. Pictures and buttons sit at offsets
    // from it, so moving the root carries the whole menu along.
    return ui::Element(layer, name, ui::At({0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 10.0f}));
}

// Runs inside the initialiser that AddEditing hands to AddComponent and sets pictures and colours
// only; the link to the game manager is made beside the call.
void ConfigureDrawing(editing::ProgramDrawing& drawing) {
    drawing.pathSprite_Start = Picture("Path/Start");
    drawing.pathSprite_EndSquare = Picture("Path/EndSquare");
    drawing.pathSprite_Square = Picture("Path/Square");
    drawing.pathSprite_SplitStart = Picture("Path/SplitStart");
    drawing.pathSprite_SplitStartNoDir = Picture("Path/SplitStartNoDir");
    drawing.pathSprite_SplitEnd = Picture("Path/SplitEnd");
    drawing.pathSprite_In = Picture("Path/In");
    drawing.pathSprite_Out = Picture("Path/Out");
    drawing.pathSprite_CenterStraight = Picture("Path/CenterStraight");
    drawing.pathSprite_CenterCurved = Picture("Path/CenterCurved");
    drawing.dropPointTexture = Picture("Path/DropPoint");
    drawing.transparent = Picture("Textures/Transparent");
    // The base colour has no blue, which hides the hatching in the pieces' blue channel; the love colour
    // shows it, so the split branch differs in pattern as well as in hue.
    drawing.pathColor_Base = Tint(assets::PathColorBase);
    drawing.pathColor_Love = Tint(assets::PathColorLove);
    drawing.pathColor_Sad = Tint(assets::PathColorSad);
    // The other Wumpets' plans: dots, dashes, twin rails, in the base colour, faint.
    for (const char* pattern : {"Dots", "Dashes", "Rails"})
        drawing.otherPathPatterns.push_back(
            {Picture((std::string("Path/Faint/") + pattern + "Straight").c_str()),
             Picture((std::string("Path/Faint/") + pattern + "Curved").c_str())});
    // The same hue as the player's own base path. Tint returns an alpha of 1, so the fainter value
    // has to be written after this assignment.
    drawing.pathColor_Other = Tint(assets::PathColorBase);
    drawing.pathColor_Other.a = 0.6f;
}

// Builds the menu for advanced nodes: a row of four buttons and an inactive storage object beside
// it. The menu component gets both containers and the four buttons, so it can move a button
// between row and storage; the clicks themselves go to the input manager.
void BuildNodeMenu(Transform& layer, InputManager& input) {
    GameObject* root = MenuRoot(layer, "NodeMenu");
    GameObject* storage = ui::Element(root->transform(), "ButtonStorage", ui::At({0.5f, 0.5f}, {}, {10, 10}));
    // Inactive for good as far as this builder goes, so a button parented under it is hidden
    // without a change to its own active flag.
    storage->SetActive(false);
    GameObject* grid = ui::Element(root->transform(), "ButtonGrid",
                                   ui::At({0.5f, 0.0f}, {0.0f, 0.0f}, {4 * kMenuButton, kMenuButton}));
    // With the pivot at the bottom centre the row stands on the root's lower edge and extends
    // upwards, away from the tile the menu belongs to.
    ui::RectOf(*grid).SetPivot({0.5f, 0.0f});
    grid->AddComponent<engine::GridLayoutGroup>([](engine::GridLayoutGroup& layout) {
        layout.cellSize = {kMenuButton, kMenuButton};
        layout.spacing = {12.0f, 0.0f};
        layout.childAlignment = engine::TextAnchor::LowerCenter;
        // One fixed row keeps the buttons side by side however many are in the grid. With all
        // four, the cells and gaps take 4 x 150 + 3 x 12 = 636 units.
        layout.constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
        layout.constraintCount = 1;
    });
    const ui::Place cell = ui::At({0.5f, 0.5f}, {}, {kMenuButton, kMenuButton});
    engine::Button* drop = ui::MakeButton(grid->transform(), "DropNodeButton", "UI/NodeMenu/Drop", cell);
    engine::Button* split = ui::MakeButton(grid->transform(), "SplitNodeButton", "UI/NodeMenu/Split", cell);
    engine::Button* remove =
        ui::MakeButton(grid->transform(), "RemoveNodeButton", "UI/NodeMenu/Remove", cell);
    engine::Button* cancel =
        ui::MakeButton(grid->transform(), "CancelNodeButton", "UI/Hud/Back",
                       ui::At({0.5f, 0.5f}, {}, {kMenuButton * 0.7f, kMenuButton * 0.7f}));
    auto* menu = root->AddComponent<editing::AdvancedProgrammingUI>([&](editing::AdvancedProgrammingUI& m) {
        m.dropNodeButton = &ui::RectOf(drop->gameObject());
        m.splitNodeButton = &ui::RectOf(split->gameObject());
        m.removeNodeButton = &ui::RectOf(remove->gameObject());
        m.cancelButton = &ui::RectOf(cancel->gameObject());
        m.buttonStorage = &ui::RectOf(*storage);
        m.buttonGrid = &ui::RectOf(*grid);
    });
    // Popping the root scales the whole row at once. The tween lives on the root, next to the menu
    // component, and is handed over only after that component exists.
    menu->showTween = PopTween(*root);
    engine::Bind(drop->onClick, &input, &InputManager::DropNodeButton_OnClick);
    engine::Bind(split->onClick, &input, &InputManager::SplitterButton_OnClick);
    engine::Bind(remove->onClick, &input, &InputManager::RemoveAdvancedNodeButton_OnClick);
    engine::Bind(cancel->onClick, &input, &InputManager::CancelAdvancedButton_OnClick);
    // The input manager keeps the menu and, separately, the drop and split buttons as objects, so
    // it can reach those two without going through the menu.
    input.advancedProgrammingUI = menu;
    input.dropNodeButton = &drop->gameObject();
    input.splitNodeButton = &split->gameObject();
}

// A like toggle: the "off" picture, with the "on" picture over it as the toggle's graphic.
engine::Toggle* LikeToggle(Transform& parent, const char* name, const std::string& art, Vector2 position) {
    // The off picture is the toggle's own object and stays drawn; the on picture is its child and
    // fills it. Only the child is given to the toggle as its graphic, so switching shows or hides
    // the upper picture alone.
    engine::Image* off = ui::Picture(parent, name, "UI/Likes/" + art + "_Off",
                                     ui::At({0.5f, 0.5f}, position, {kMenuButton, kMenuButton}), true);
    engine::Image* on = ui::Picture(off->transform(), "On", "UI/Likes/" + art + "_On", ui::Fill(), false);
    return off->gameObject().AddComponent<engine::Toggle>(
        [on](engine::Toggle& toggle) { toggle.graphic = on; });
}

// Builds two separate menus with the same layout: a root, a blocker picture behind the controls,
// and a pop tween on the root. The likes menu handles its own toggles, while the bin's click goes
// straight to the input manager.
void BuildLikesAndTrash(Transform& layer, InputManager& input) {
    GameObject* likesRoot = MenuRoot(layer, "LikesMenu");
    // Created before the toggles so that it lies behind them. At 530 x 190 it reaches past the
    // toggles, which span 470 x 150, by 30 units on the left and right and 20 above and below.
    engine::Image* likesBlocker =
        ui::Picture(likesRoot->transform(), "Blocker", "Textures/Transparent",
                    ui::At({0.5f, 0.5f}, {0, kLikesRaise}, {3 * kMenuButton + 80, kMenuButton + 40}));
    auto* likes = likesRoot->AddComponent<editing::WumpetLikeUI>([&](editing::WumpetLikeUI& m) {
        m.blockerPanel = likesBlocker;
        m.rectTransform = &ui::RectOf(*likesRoot);
    });
    const std::pair<const char*, const char*> toggles[3] = {
        {"RockToggle", "Rock"}, {"LostToggle", "Lost"}, {"FireToggle", "Fire"}};
    // Pointers to the component's fields let one loop fill them. The three arrays are matched by
    // index alone, so rock, lost and fire must keep the same order in each.
    engine::Ref<engine::Toggle>* fields[3] = {&likes->rockToggle, &likes->lostToggle, &likes->fireToggle};
    engine::Ref<engine::ScaleTween>* tweens[3] = {&likes->rockTween, &likes->lostTween, &likes->fireTween};
    for (int i = 0; i < 3; ++i) {
        // The toggles are centred on the root: for i = 0, 1, 2 the x offset is -160, 0 and 160,
        // which leaves 10 units between neighbours that are 150 wide.
        engine::Toggle* toggle =
            LikeToggle(likesRoot->transform(), toggles[i].first, toggles[i].second,
                       {(static_cast<float>(i) - 1.0f) * (kMenuButton + 10.0f), kLikesRaise});
        *fields[i] = toggle;
        *tweens[i] = PopTween(toggle->gameObject());
        engine::Bind(toggle->onValueChanged, likes, &editing::WumpetLikeUI::Toggle_Interact);
    }
    // The root has a tween besides the three on the toggles. Scales multiply down the hierarchy,
    // so a toggle can be seen only once both its own tween and this one have run.
    likes->showTween = PopTween(*likesRoot);
    input.wumpetLikeUI = likes;

    // The bin floats up and to the side, clear of the Wumpet's face and off the tile straight above it,
    // which a child taps to dismiss the menu or to draw.
    GameObject* trashRoot = MenuRoot(layer, "TrashMenu");
    // Also made first, to lie behind its button. It shares the button's centre and is 40 units
    // larger, a margin of 20 on each side.
    engine::Image* trashBlocker =
        ui::Picture(trashRoot->transform(), "Blocker", "Textures/Transparent",
                    ui::At({0.5f, 0.5f}, kTrashPlace, {kMenuButton + 40, kMenuButton + 40}));
    engine::Button* trash = ui::MakeButton(trashRoot->transform(), "TrashButton", "UI/Trash",
                                           ui::At({0.5f, 0.5f}, kTrashPlace, {kMenuButton, kMenuButton}));
    engine::Bind(trash->onClick, &input, &InputManager::DeleteWumpetProgramming);
    auto* trashMenu = trashRoot->AddComponent<editing::WumpetTrashUI>([&](editing::WumpetTrashUI& m) {
        m.blockerPanel = trashBlocker;
        m.rectTransform = &ui::RectOf(*trashRoot);
    });
    trashMenu->showTween = PopTween(*trashRoot);
    input.wumpetTrashUI = trashMenu;
}

// Builds the ring that fills while a tile is held. The timer component gets the picture to fill
// and the tween that pops the root; the input manager gets the timer.
void BuildHoldRing(Transform& layer, InputManager& input) {
    GameObject* root = MenuRoot(layer, "HoldRing");
    engine::Image* ring = ui::Picture(root->transform(), "Ring", "UI/HoldRing",
                                      ui::At({0.5f, 0.5f}, {0, 60}, {130, 130}), false);
    // The three fill settings belong together: a filled image drawn as a full circle, starting at
    // the top. An amount of 0 draws nothing, so the ring is empty when it first pops open.
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
    ring->fillAmount = 0.0f;
    auto* timer =
        root->AddComponent<editing::HoldTimerUI>([ring](editing::HoldTimerUI& t) { t.timerImage = ring; });
    timer->scaleTween = PopTween(*root);
    input.holdTimerUI = timer;
}

// Undo and redo in a column at the left edge of the HUD, clear of the grid however wide the level, shown
// while a happy Wumpet is selected; below them the control that ends the selection.
void BuildHudControls(Transform& hud, InputManager& input) {
    // Moving the pivot to the middle makes `centre` the button's true centre, measured from the
    // HUD's lower left corner, so buttons of different sizes line up on the same x.
    auto hudButton = [&](const char* name, const char* art, Vector2 centre, float size) {
        engine::Button* button = ui::MakeButton(hud, name, art, ui::At({0.0f, 0.0f}, {}, {size, size}));
        engine::RectTransform& rect = ui::RectOf(button->gameObject());
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition(centre);
        return button;
    };
    // The column has to stay inside the room that LevelFraming keeps clear. The widest button ends
    // at 105 + 70 = 175, under leftColumnRight (180), and the column runs from 270 - 57.5 = 212.5
    // up to 580 + 70 = 650, within leftColumnSpan (200 to 660). Move or enlarge a button and those
    // values must follow.
    engine::Button* undo = hudButton("UndoButton", "UI/Hud/Undo", {105, 580}, 140);
    engine::Button* redo = hudButton("RedoButton", "UI/Hud/Redo", {105, 420}, 140);
    // White at 35 percent opacity keeps the picture's own colours and only fades it, so a disabled
    // button stays recognisable.
    for (engine::Button* button : {undo, redo}) button->colors.disabledColor = {1.0f, 1.0f, 1.0f, 0.35f};
    engine::Button* deselect = hudButton("DeselectButton", "UI/Hud/Deselect", {105, 270}, 115);
    engine::Bind(deselect->onClick, &input, &InputManager::CancelMainButton_OnClick);
    input.deselectButton = &deselect->gameObject();
    engine::Bind(undo->onClick, &input, &InputManager::UndoButton_OnClick);
    // The shortcut sits on the button's own object and stands for the undo action, so undo can be
    // reached without pointing at the button.
    undo->gameObject().AddComponent<engine::KeyShortcut>()->action = engine::NavAction::Undo;
    engine::Bind(redo->onClick, &input, &InputManager::RedoButton_OnClick);
    input.undoButton = &undo->gameObject();
    input.redoButton = &redo->gameObject();
}

// The grid as a focus of its own, and the hold menus as one panel that Escape / B closes.
void AddGridKeys(PlayLevelParts& parts, GameObject& host, InputManager& input) {
    // The keys component lives on the level controller's object, which is also the object that
    // takes the focus below.
    auto* grid = host.AddComponent<editing::GridKeys>([&](editing::GridKeys& keys) {
        keys.inputManager = &input;
        keys.gameManager = parts.gameManager;
    });
    // Needs a FocusScope that is already on the HUD; without one, the grid is not made the first
    // focus.
    if (engine::RectTransform* hud = parts.hud.get())
        if (auto* scope = hud->GetComponent<engine::FocusScope>())
            scope->initialFocus = [object = host.ref(), grid = engine::Ref<editing::GridKeys>(grid)]() {
                // FocusBounds wants somewhere to write, but only its answer counts here. When it
                // is false, or the keys component is gone, the result is null and the grid is not
                // offered.
                engine::Rect bounds;
                return grid && grid->FocusBounds(bounds) ? object.get() : nullptr;
            };
    // The panel has no open state of its own. It counts as open while at least one of the input
    // manager's three flags is set, and cancelling hides all the special menus in one call. The
    // callbacks hold a Ref and test it, since they may outlive the input manager.
    if (engine::RectTransform* layer = parts.worldMenus.get()) {
        const engine::Ref<InputManager> owner = &input;
        layer->gameObject().AddComponent<engine::FocusScope>([owner](engine::FocusScope& scope) {
            scope.isOpen = [owner] {
                return owner && (owner->showingAdvancedProgrammingUI || owner->showingWumpetLikesUI ||
                                 owner->showingWumpetTrashUI);
            };
            scope.onCancel = [owner] {
                if (owner) owner->HideAllSpecialUI();
            };
        });
    }
}

// Connects whatever the scene has: each part is tested on its own, so a missing button or dialogue
// leaves the others working.
void BindNavigation(PlayLevelParts& parts, InputManager& input) {
    const engine::Ref<InputManager> owner = &input;
    if (parts.nextButton) engine::Bind(parts.nextButton->onClick, &input, &InputManager::NextButton_OnClick);
    if (parts.replayButton)
        engine::Bind(parts.replayButton->onClick, &input, &InputManager::ReplayButton_OnClick);
    if (parts.menuButton) engine::Bind(parts.menuButton->onClick, &input, &InputManager::MenuButton_OnClick);
    if (parts.affirmationUI)
        if (auto* dialogue = parts.affirmationUI->GetComponent<menus::AffirmationUI>())
            dialogue->afterAffirmation = [owner] {
                if (owner) owner->NextButton_AfterAffirmation();
            };
}

// Panning and zooming sit on the main camera and are given the ground camera as well. Without a
// main camera nothing is added, not even the safe area of the ground camera.
void AddCameraControls(PlayLevelParts& parts) {
    engine::Camera* main = parts.mainCamera.get();
    if (main == nullptr) return;
    GameObject& object = main->gameObject();
    auto* pan = object.AddComponent<editing::CameraController>(
        [&](editing::CameraController& p) { p.groundCamera = parts.groundCamera; });
    auto* zoom = object.AddComponent<editing::PinchZoom>(
        [&](editing::PinchZoom& z) { z.groundCamera = parts.groundCamera; });
    // Each time the level is framed whole, the bounds follow: every tile can be brought to the middle and
    // looked at closely, and the whole level is the widest view.
    if (auto* framing = parts.gameManager ? parts.gameManager->GetComponent<LevelFraming>() : nullptr) {
        // The earlier callback is copied and called first, so other listeners to the framing keep
        // working.
        auto previous = framing->framed;
        const engine::Ref<editing::CameraController> panRef = pan;
        const engine::Ref<editing::PinchZoom> zoomRef = zoom;
        framing->framed = [previous, panRef, zoomRef](int32_t width, int32_t height, Vector2 middle,
                                                      float fov) {
            if (previous) previous(width, height, middle, fov);
            if (panRef) panRef->FitToLevel(width, height, middle, fov);
            // Has to come after FitToLevel, so that the zoom copies the pan's bounds as they stand
            // for the new framing and both controls share the same limits.
            if (panRef && zoomRef) zoomRef->zoomBounds = panRef->zoomBounds;
        };
    }
    object.AddComponent<editing::CameraSafeArea>();
    if (engine::Camera* ground = parts.groundCamera.get())
        ground->gameObject().AddComponent<editing::CameraSafeArea>();
}

}  // namespace

// Entry point of the editing side. The order matters: the painter comes before the input manager,
// which stores it, and the input manager before the menus, HUD buttons, keys and navigation, which
// all bind to it. Without a game manager nothing is built and the returned reference is empty.
engine::Ref<engine::Component> AddEditing(PlayLevelParts& parts) {
    level::GameManager* manager = parts.gameManager.get();
    if (manager == nullptr) return {};
    GameObject& host = manager->gameObject();
    auto* drawing = host.AddComponent<editing::ProgramDrawing>([&](editing::ProgramDrawing& d) {
        ConfigureDrawing(d);
        d.gameManager = manager;
    });
    auto* input = host.AddComponent<InputManager>([&](InputManager& in) {
        in.gameManager = manager;
        in.programDrawer = drawing;
        // A mask has one bit for each layer, so the layer number is shifted into place (layer 3
        // would give 8). Touch targets on other layers are not hit by the input manager's
        // raycasts.
        in.raycastInteractionMask = 1u << kTileTouchLayer;
        in.holdTime = 1.0f;
        in.pathColor_Base = Color(1.0f, 1.0f, 1.0f, 0.55f);
        in.pathColor_Delete = Color(1.0f, 0.35f, 0.3f, 0.6f);
        // Both panels are optional. Without them the input manager's fields keep their defaults.
        if (parts.faderPanel) in.faderPanel = parts.faderPanel->GetComponent<menus::FaderPanel>();
        if (parts.winPanel) in.winPanel = parts.winPanel->GetComponent<menus::WinPanel>();
    });

    if (level::LevelLoader* loader = parts.levelLoader.get()) {
        // Only tiles generated after this point reach the hook, so AddEditing must run before the
        // level is generated. A callback already in place is kept and runs first.
        auto previous = loader->tileGenerated;
        loader->tileGenerated = [previous](level::MapTileMono& tile) {
            if (previous) previous(tile);
            // The test keeps a tile that passes through the hook twice from getting a second tap
            // component.
            if (!tile.GetComponent<editing::ProgramTileTap>())
                tile.gameObject().AddComponent<editing::ProgramTileTap>();
        };
    }
    // Without this layer the node, likes, bin and hold ring menus are not built, and the input
    // manager's fields for them stay unset.
    if (engine::RectTransform* layer = parts.worldMenus.get()) {
        BuildNodeMenu(*layer, *input);
        BuildLikesAndTrash(*layer, *input);
        BuildHoldRing(*layer, *input);
    }
    if (engine::RectTransform* hud = parts.hud.get()) BuildHudControls(*hud, *input);
    AddGridKeys(parts, host, *input);
    BindNavigation(parts, *input);
    AddCameraControls(parts);
    return engine::Ref<engine::Component>(input);
}

}  // namespace scenes::playlevel
