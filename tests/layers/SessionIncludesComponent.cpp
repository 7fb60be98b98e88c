// Must not compile: the session sees no component. Built by the test layers.session_includes_component.
#include "session/GameManager.h"
#include "slicing/Spawner.h"
