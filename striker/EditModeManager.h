#pragma once
// The physics tuning panel for testers: materials and masses of the running board. It stops the
// game clock while open. What it applies holds for every board until the program ends (a new
// match or a reloaded scene gets it again); nothing is saved.
#include <optional>
#include <vector>

#include "platform/Object.h"
#include "platform/UI.h"
#include "platform/physics/PhysicsWorld.h"

class EditModeManager : public engine::Component {
public:
    // Below this a body would hardly push back (and at 0 it would no longer move).
    static constexpr float kMinMass = 0.1f;

    // Materials of the board (scene data): ids in the scene's physics world.
    engine::MaterialId strikerPhysics = engine::kDefaultMaterial;
    engine::MaterialId coinPhysics = engine::kDefaultMaterial;
    engine::MaterialId groundPhysics = engine::kDefaultMaterial;
    engine::MaterialId boundaryPhyrics = engine::kDefaultMaterial;

    float s_b = 0, s_sf = 0, s_df = 0, c_b = 0, c_sf = 0, c_df = 0, g_b = 0, g_sf = 0, g_df = 0, b_b = 0, b_sf = 0, b_df = 0;
    float ts_b = 0, ts_sf = 0, ts_df = 0, tc_b = 0, tc_sf = 0, tc_df = 0, tg_b = 0, tg_sf = 0, tg_df = 0, tb_b = 0, tb_sf = 0,
          tb_df = 0;
    bool isStrikerSeleted = false, isCoinSeleted = false, isGoundSeleted = false, isBoundarySeleted = false;
    float defaultCoinMass = 0, defaultStrikerMass = 0, tempCoinMass = 0, tempStrikerMass = 0;

    engine::GameObject* editPanel = nullptr;
    engine::Text* headerText = nullptr;
    engine::Slider* bounceSlider = nullptr;
    engine::Slider* staticFrictionSlider = nullptr;
    engine::Slider* dynamicFrictionSlider = nullptr;
    engine::Text* sliderBounceValue = nullptr;
    engine::Text* sliderStaticValue = nullptr;
    engine::Text* sliderDynamicValue = nullptr;
    engine::Slider* strikerMassSlider = nullptr;
    engine::Slider* coinMassSlider = nullptr;
    engine::Text* strikerSliderMassValue = nullptr;
    engine::Text* coinSliderMassValue = nullptr;
    engine::GameObject* striker1Obj = nullptr;
    engine::GameObject* striker2Obj = nullptr;
    std::vector<engine::GameObject*> coinList;  // the men in play, given by the scene

    void start() override;
    void update() override;  // the panel's key
    void showEditPanel();
    void closeEditMode();
    void strikerEditSelected();
    void coinEditSelected();
    void groundEditSelected();
    void boundaryEditSelected();
    void sliderBounceValuechange();
    void sliderStaticValuechange();
    void sliderDynamicValuechange();
    void saveValues();
    void resetTempValues();
    void sliderStrikerMassValueChange();
    void sliderCoinMassValueChange();
    void saveMassValues();
    void resetTempMassValues();

    // Tests only: forgets what was applied in this run.
    static void forgetApplied();

private:
    // What testers applied in this run, class-wide so that the next board gets it too.
    struct Applied {
        std::optional<engine::PhysicsMaterial> materials[4];  // striker, men, board, cushions
        std::optional<float> strikerMass, coinMass;
    };
    static Applied& applied();
    void applyRemembered();
    int selected() const;  // 0 to 3, or -1
    engine::MaterialId materialOf(int which) const;
    engine::PhysicsWorld* world() const;
    float* working(int field);  // 0 bounce, 1 static, 2 dynamic of the selected material
    void select(int which);
};
