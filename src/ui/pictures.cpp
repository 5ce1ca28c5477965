/*
 * Keeps a process-wide table of two pixmaps per slot, a normal and a large one; setters create a
 * slot on first use, getters return a null QPixmap for unknown slots, and ClearPictures empties
 * the table.
 */
#include "ui/pictures.h"

#include <map>

namespace vantor {
namespace {

struct SlotPictures {
    QPixmap picture;
    QPixmap large;
};

// Function-local static, built on first call.
std::map<int, SlotPictures>& Slots() {
    static std::map<int, SlotPictures> table;
    return table;
}

}  // namespace

void SetPicture(int slot, const QPixmap& picture) {
    Slots()[slot].picture = picture;
}

QPixmap Picture(int slot) {
    const auto found = Slots().find(slot);
    return found == Slots().end() ? QPixmap() : found->second.picture;
}

void SetLargePicture(int slot, const QPixmap& picture) {
    Slots()[slot].large = picture;
}

QPixmap LargePicture(int slot) {
    const auto found = Slots().find(slot);
    return found == Slots().end() ? QPixmap() : found->second.large;
}

void ClearPictures() {
    Slots().clear();
}

}  // namespace vantor
