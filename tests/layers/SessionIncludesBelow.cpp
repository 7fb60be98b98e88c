// Compiles: the session sees the layers below it (the control of the tests that must not compile).
#include "content/ContentLoader.h"
#include "i18n/I18n.h"
#include "platform/core/Scene.h"
#include "records/GameRecords.h"
#include "session/GameManager.h"
