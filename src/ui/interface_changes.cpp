#include "ui/hooks.h"

namespace vantor {

// The main window is not built yet: nothing to refresh.
void ApplyInterfaceChanges() {}

}  // namespace vantor
