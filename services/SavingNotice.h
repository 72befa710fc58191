#pragma once
// The notice a player sees while the record cannot be saved ("Could not save: the disk is full"):
// up from the first refused write until a write is stored again, and for the whole run when the
// record could only be opened for reading. It lives across scenes, over everything drawn.
#include "platform/Components.h"
#include "platform/UI.h"

class SavingNotice : public engine::Component {
public:
    engine::GameObject* panel = nullptr;  // shown while saving fails
    engine::Text* message = nullptr;

    void start() override;
    void lateUpdate() override;
    bool animates() const override { return false; }  // follows the progress's owner

private:
    void refresh();
};
