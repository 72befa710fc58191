#pragma once
// What the program hands the long-lived services and the start-up scene: set once before the
// first scene, from the command line and the data folder.
#include <string>

#include "services/AppController.h"

namespace scenes {

struct StartupOptions {
    AppServices services;  // for the AppController
};

StartupOptions& startupOptions();

}  // namespace scenes
