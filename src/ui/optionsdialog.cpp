#include "ui/hooks.h"

namespace vantor {

// Not built yet: the command does nothing.
void RunOptionsDialog(QWidget*) {}

}  // namespace vantor
