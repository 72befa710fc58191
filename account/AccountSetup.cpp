/*
 * Holds the program's one setup, created empty on the first call.
 */
#include "account/AccountSetup.h"

AccountSetup& accountSetup() {
    static AccountSetup setup;
    return setup;
}
