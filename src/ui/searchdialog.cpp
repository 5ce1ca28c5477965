#include "ui/hooks.h"

namespace vantor {

// Not built yet: the command does nothing.
void RunConverterSearch(QWidget*) {}

}  // namespace vantor
