#pragma once
// What the machine offers to work spread over threads.
namespace engine {

// The processor cores this process may run on (its affinity), at least 1.
int usableCores();

}  // namespace engine
