#pragma once
// What the board asks of the long-lived data hub, found by the name "DataManager" when needed.
struct DataManagerHooks {
    static void tutorialPage3Action();
    static void tutorialPage4Action();
};
