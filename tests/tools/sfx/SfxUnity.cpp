// The sound tool is not part of the game libraries; its sources are compiled
// into this suite directly so the tests need no extra link wiring.
#include "tools/sfx/Recipe.cpp"
#include "tools/sfx/Synth.cpp"
#include "tools/sfx/Wav.cpp"
