// Must not compile: the records sit below the session. Built by the test layers.records_include_session.
#include "records/GameRecords.h"
#include "session/GameManager.h"
