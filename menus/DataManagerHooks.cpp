#include "menus/DataManagerHooks.h"

// The tutorial pages arrive with the home menu; until then there is nothing to tell.
void DataManagerHooks::tutorialPage3Action() {}
void DataManagerHooks::tutorialPage4Action() {}
