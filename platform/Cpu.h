#pragma once
// What the machine offers to work spread over threads.
namespace engine {

// The processor cores this process may run on (its affinity), at least 1.
int usableCores();

// The calling thread gives way to the others of the process (and the threads it starts after
// this inherit that): for work in the background of the frames. Does nothing where it cannot.
void lowerThisThreadsPriority();

}  // namespace engine
