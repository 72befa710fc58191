#pragma once
// The physics tuning panel for testers: materials and masses of the running board. It stops the
// game clock while open; nothing it changes is saved.
#include <vector>

#include "platform/Object.h"
#include "platform/UI.h"
#include "platform/physics/PhysicsWorld.h"

class EditModeManager : public engine::Component {
public:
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
    std::vector<engine::GameObject*> coinList;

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

private:
    engine::PhysicsWorld* world() const;
    float* working(int field);  // 0 bounce, 1 static, 2 dynamic of the selected material
    void select(int which);
};
