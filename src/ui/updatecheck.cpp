#include "ui/hooks.h"

namespace vantor {

// Not built yet: no check is made.
void CheckForUpdates(QWidget*, bool) {}

}  // namespace vantor
