// The customer display's scene builder, compiled into this executable too: the end of a day is tested with
// real cards that judge, pay through the ticket and leave on a stepped clock.
#include "customers/CustomerScene.cpp"  // NOLINT(bugprone-suspicious-include)
