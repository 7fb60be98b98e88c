// Must not compile: the content layer sits below the components. Built by the test
// layers.content_includes_component.
#include "content/ContentLoader.h"
#include "popups/Popup.h"
