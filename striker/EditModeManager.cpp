/*
 * Lets a tester tune bounce, friction and mass while a board runs. F2 opens or closes the panel; a
 * selection points the three material sliders at one of four sets of working copies, and the
 * slider callbacks write into that set. Moving a slider changes only working copies and labels:
 * saveValues() and saveMassValues() push the figures into the physics world and the bodies, and
 * into a store shared by all instances. start() loads the defaults, hooks the sliders, then
 * reapplies that store, so a later board picks up the earlier tuning.
 */
#include "striker/EditModeManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"

using namespace engine;

namespace {
// Fixed two decimals for the labels, so 1.8 shows as "1.80"; snprintf cuts a longer text to fit
// the buffer.
std::string twoPlaces(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    return buf;
}
}  // namespace

// Built on first use and kept in a function-local static, so it outlives any one component or
// scene.
EditModeManager::Applied& EditModeManager::applied() {
    static Applied a;
    return a;
}

void EditModeManager::forgetApplied() { applied() = {}; }

// select() keeps the four flags exclusive; if several were set, the first in this order would win,
// as in working().
int EditModeManager::selected() const {
    return isStrikerSeleted ? 0 : isCoinSeleted ? 1 : isGoundSeleted ? 2 : isBoundarySeleted ? 3 : -1;
}

// The index is not checked, so callers pass 0 to 3. The order must match selected(), the headers
// in select() and Applied::materials.
MaterialId EditModeManager::materialOf(int which) const {
    const MaterialId ids[] = {strikerPhysics, coinPhysics, groundPhysics, boundaryPhyrics};
    return ids[which];
}

// Null when no scene is active; callers check before they use it.
PhysicsWorld* EditModeManager::world() const {
    Scene* s = Engine::current().activeScene();
    return s ? s->physics() : nullptr;
}

// Order matters: the defaults go in before any hook exists, so the reset calls write the working
// copies and mass labels themselves. The remembered figures go in last, or the defaults would
// overwrite them, and their mass labels follow through the slider hooks.
void EditModeManager::start() {
    s_b = 0.4f, s_sf = 0, s_df = 0;
    c_b = 0.6f, c_sf = 0, c_df = 0;
    g_b = 0.4f, g_sf = 0.3f, g_df = 0.2f;
    b_b = 0.7f, b_sf = 0, b_df = 0;
    resetTempValues();
    defaultCoinMass = 1.8f;
    defaultStrikerMass = 2.4f;
    resetTempMassValues();
    // Both arguments are locals, so the stored callback keeps its own copy of fn. The float is
    // dropped because the handlers read the slider again.
    auto hook = [](Slider* s, std::function<void()> fn) {
        if (s) s->onValueChanged.push_back([fn](float) { fn(); });
    };
    hook(bounceSlider, [this] { sliderBounceValuechange(); });
    hook(staticFrictionSlider, [this] { sliderStaticValuechange(); });
    hook(dynamicFrictionSlider, [this] { sliderDynamicValuechange(); });
    hook(strikerMassSlider, [this] { sliderStrikerMassValueChange(); });
    hook(coinMassSlider, [this] { sliderCoinMassValueChange(); });
    applyRemembered();
}

// A new board starts from the scene's figures; what was applied earlier in the run comes back,
// and the working copies show it.
void EditModeManager::applyRemembered() {
    const Applied& a = applied();
    PhysicsWorld* w = world();
    // Rows follow the material index, columns are bounce, static and dynamic friction, as in
    // working().
    float* copies[4][3] = {{&ts_b, &ts_sf, &ts_df}, {&tc_b, &tc_sf, &tc_df}, {&tg_b, &tg_sf, &tg_df}, {&tb_b, &tb_sf, &tb_df}};
    for (int i = 0; i < 4; ++i) {
        // An empty entry was never saved in this run, so the default stays. After a save of 0.8
        // bounce for the coin, tc_b goes from 0.6 to 0.8 here.
        if (!a.materials[i]) continue;
        const PhysicsMaterial& m = *a.materials[i];
        if (w) w->setMaterial(materialOf(i), m);
        *copies[i][0] = m.bounciness;
        *copies[i][1] = m.staticFriction;
        *copies[i][2] = m.dynamicFriction;
    }
    if (a.strikerMass) {
        tempStrikerMass = *a.strikerMass;
        for (GameObject* s : {striker1Obj, striker2Obj})
            if (s)
                if (auto* rb = s->getComponent<Rigidbody>()) rb->setMass(tempStrikerMass);
        if (strikerMassSlider) strikerMassSlider->setValue(tempStrikerMass);
    }
    if (a.coinMass) {
        tempCoinMass = *a.coinMass;
        // Unlike the two strikers, the entries of coinList are used without a null check, so the
        // list must hold none.
        for (GameObject* c : coinList)
            if (auto* rb = c->getComponent<Rigidbody>()) rb->setMass(tempCoinMass);
        if (coinMassSlider) coinMassSlider->setValue(tempCoinMass);
    }
}

void EditModeManager::update() {
    if (Engine::current().input().keyDown("f2")) {
        // The panel's own active state decides the toggle, so the key stays in step with other
        // callers of showEditPanel() and closeEditMode().
        if (editPanel && editPanel->activeSelf())
            closeEditMode();
        else
            showEditPanel();
    }
}

void EditModeManager::showEditPanel() {
    if (editPanel) editPanel->setActive(true);
    Time::timeScale = 0;
}

void EditModeManager::closeEditMode() {
    if (editPanel) editPanel->setActive(false);
    // The clock returns to 1, whatever it ran at before the panel opened.
    Time::timeScale = 1;
}

// Null while nothing is selected; the slider handlers then update only their label. Any f other
// than 0 or 1 means dynamic friction.
float* EditModeManager::working(int f) {
    if (isStrikerSeleted) return f == 0 ? &ts_b : f == 1 ? &ts_sf : &ts_df;
    if (isCoinSeleted) return f == 0 ? &tc_b : f == 1 ? &tc_sf : &tc_df;
    if (isGoundSeleted) return f == 0 ? &tg_b : f == 1 ? &tg_sf : &tg_df;
    if (isBoundarySeleted) return f == 0 ? &tb_b : f == 1 ? &tb_sf : &tb_df;
    return nullptr;
}

// Takes 0 to 3. The flags are set first because working() reads them to find the copies loaded
// into the sliders below.
void EditModeManager::select(int which) {
    isStrikerSeleted = which == 0;
    isCoinSeleted = which == 1;
    isGoundSeleted = which == 2;
    isBoundarySeleted = which == 3;
    static const char* headers[] = {"EDIT STRIKER", "EDIT COIN", "EDIT GROUND", "EDIT BOUNDARY"};
    if (headerText && which >= 0 && which < 4) headerText->text = headers[which];
    // Copy first: moving one slider writes its value back into the working copy.
    float b = *working(0), sf = *working(1), df = *working(2);
    if (bounceSlider) bounceSlider->setValue(b);
    if (staticFrictionSlider) staticFrictionSlider->setValue(sf);
    if (dynamicFrictionSlider) dynamicFrictionSlider->setValue(df);
    if (sliderBounceValue) sliderBounceValue->text = twoPlaces(b);
    if (sliderStaticValue) sliderStaticValue->text = twoPlaces(sf);
    if (sliderDynamicValue) sliderDynamicValue->text = twoPlaces(df);
}

void EditModeManager::strikerEditSelected() { select(0); }
void EditModeManager::coinEditSelected() { select(1); }
void EditModeManager::groundEditSelected() { select(2); }
void EditModeManager::boundaryEditSelected() { select(3); }

void EditModeManager::sliderBounceValuechange() {
    if (!bounceSlider) return;
    if (sliderBounceValue) sliderBounceValue->text = twoPlaces(bounceSlider->value());
    if (float* w = working(0)) *w = bounceSlider->value();
}

void EditModeManager::sliderStaticValuechange() {
    if (!staticFrictionSlider) return;
    if (sliderStaticValue) sliderStaticValue->text = twoPlaces(staticFrictionSlider->value());
    if (float* w = working(1)) *w = staticFrictionSlider->value();
}

void EditModeManager::sliderDynamicValuechange() {
    if (!dynamicFrictionSlider) return;
    if (sliderDynamicValue) sliderDynamicValue->text = twoPlaces(dynamicFrictionSlider->value());
    if (float* w = working(2)) *w = dynamicFrictionSlider->value();
}

void EditModeManager::saveValues() {
    PhysicsWorld* w = world();
    const int which = selected();
    // Without a world nothing is remembered either, so the store holds only materials that reached
    // a board. Past this line a material is selected, so working() cannot return null below.
    if (!w || which < 0) return;
    PhysicsMaterial m;
    // The slider's figure counts when there is one; the working copy stands in for a slider the
    // scene did not wire.
    m.bounciness = bounceSlider ? bounceSlider->value() : *working(0);
    m.staticFriction = staticFrictionSlider ? staticFrictionSlider->value() : *working(1);
    m.dynamicFriction = dynamicFrictionSlider ? dynamicFrictionSlider->value() : *working(2);
    w->setMaterial(materialOf(which), m);
    applied().materials[which] = m;
}

// Puts back the working copies only: the physics world and the remembered materials keep their
// figures until saveValues() runs.
void EditModeManager::resetTempValues() {
    ts_b = s_b, ts_sf = s_sf, ts_df = s_df;
    tc_b = c_b, tc_sf = c_sf, tc_df = c_df;
    tg_b = g_b, tg_sf = g_sf, tg_df = g_df;
    tb_b = b_b, tb_sf = b_sf, tb_df = b_df;
    // Selecting the same material again reloads its sliders and labels from the fresh copies.
    if (isStrikerSeleted) select(0);
    else if (isCoinSeleted) select(1);
    else if (isGoundSeleted) select(2);
    else if (isBoundarySeleted) select(3);
}

void EditModeManager::sliderStrikerMassValueChange() {
    if (!strikerMassSlider) return;
    // The floor applies to the figure, not to the slider: at 0.05 the label shows 0.10 and 0.1 is
    // what gets saved.
    tempStrikerMass = std::max(kMinMass, strikerMassSlider->value());
    if (strikerSliderMassValue) strikerSliderMassValue->text = twoPlaces(tempStrikerMass);
}

void EditModeManager::sliderCoinMassValueChange() {
    if (!coinMassSlider) return;
    tempCoinMass = std::max(kMinMass, coinMassSlider->value());
    if (coinSliderMassValue) coinSliderMassValue->text = twoPlaces(tempCoinMass);
}

void EditModeManager::saveMassValues() {
    // Floored again because the working masses are public fields and may not have come through the
    // slider handlers.
    tempStrikerMass = std::max(kMinMass, tempStrikerMass);
    tempCoinMass = std::max(kMinMass, tempCoinMass);
    for (GameObject* s : {striker1Obj, striker2Obj})
        if (s)
            if (auto* rb = s->getComponent<Rigidbody>()) rb->setMass(tempStrikerMass);
    for (GameObject* c : coinList)
        if (auto* rb = c->getComponent<Rigidbody>()) rb->setMass(tempCoinMass);
    // Both masses are remembered together, even if only one slider was moved, so later boards get
    // both.
    applied().strikerMass = tempStrikerMass;
    applied().coinMass = tempCoinMass;
}

// The bodies keep their present masses until saveMassValues() runs.
void EditModeManager::resetTempMassValues() {
    tempCoinMass = defaultCoinMass;
    tempStrikerMass = defaultStrikerMass;
    if (strikerMassSlider) strikerMassSlider->setValue(tempStrikerMass);
    if (coinMassSlider) coinMassSlider->setValue(tempCoinMass);
    if (strikerSliderMassValue) strikerSliderMassValue->text = twoPlaces(tempStrikerMass);
    if (coinSliderMassValue) coinSliderMassValue->text = twoPlaces(tempCoinMass);
}
