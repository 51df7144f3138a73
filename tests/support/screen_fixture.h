// The game's screens over the shipped resources: the tables and the sprite atlases loaded, and
// a phone-sized UI root with its panel manager made on request, as a battle scene has them.
// Screens are pressed through pointer events at the middle of their controls' rectangles.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/config/conf.h"
#include "game/scenes/global.h"
#include "game/ui/ui_manager.h"
#include "support/game_fixture.h"

namespace testing_support {

class ScreenFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::Conf::InitConfSettings();
        game::Global::ResetForTests();
        game::Global::InitSpritePacker();
    }
    // A 540 x 960 screen and the "Canvas" root, fitted by width, with a UIManager.
    engine::SceneObject* MakeCanvas() {
        world->SetScreenSize({540, 960});
        engine::SceneObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>()->matchWidthOrHeight = 0;
        canvas->AddComponent<game::UIManager>();
        return canvas;
    }
    // Where a control is on the screen: the middle of its rectangle.
    static glm::vec2 ScreenCentre(engine::SceneObject& control) {
        auto corners = control.GetComponent<engine::RectTransform>()->WorldCorners();
        return glm::vec2(corners[0] + corners[2]) / 2.0f;
    }
};

}  // namespace testing_support
