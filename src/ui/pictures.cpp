#include "ui/pictures.h"

#include <map>

namespace vantor {
namespace {

std::map<int, QPixmap>& Slots() {
    static std::map<int, QPixmap> table;
    return table;
}

}  // namespace

void SetPicture(int slot, const QPixmap& picture) {
    Slots()[slot] = picture;
}

QPixmap Picture(int slot) {
    const auto found = Slots().find(slot);
    return found == Slots().end() ? QPixmap() : found->second;
}

void ClearPictures() {
    Slots().clear();
}

}  // namespace vantor
