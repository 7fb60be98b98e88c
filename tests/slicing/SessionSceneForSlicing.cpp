// The session tests' scene builder, compiled into this executable too: the intake is tested against a real
// session with an open order.
#include "session/SessionScene.cpp"  // NOLINT(bugprone-suspicious-include)
