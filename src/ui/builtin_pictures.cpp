#include "ui/builtin_pictures.h"

#include <cstring>

#include "core/product.h"
#include "ui/pictures.h"

// The resource file lives in a static library; its registration must be
// pulled in by name or the linker drops it.
static void InitPictureResources() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Q_INIT_RESOURCE(pictures);
}

namespace vantor {
namespace {

int SlotIn(const IconTable& table, const char* name) {
    for (const auto& [key, slot] : table)
        if (std::strcmp(key, name) == 0) return slot;
    return -1;
}

QPixmap Resource(const char* file) {
    return QPixmap(QStringLiteral(":/pictures/") + QString::fromLatin1(file));
}

}  // namespace

int ButtonSlot(const char* name) {
    return SlotIn(ButtonIconIds(), name);
}
int MenuSlot(const char* name) {
    return SlotIn(MenuIconIds(), name);
}
int ToolbarSlot(const char* name) {
    return SlotIn(ToolbarIconIds(), name);
}

void RegisterPictureResources() {
    InitPictureResources();
}

void LoadBuiltinPictures() {
    InitPictureResources();
    for (const auto& [name, slot] : ButtonIconIds()) {
        SetPicture(slot, Resource((std::string("button-") + name + ".png").c_str()));
        SetLargePicture(slot, QPixmap());
    }
    for (const auto& [name, slot] : MenuIconIds()) {
        // A 64-pixel copy, so toolbar icons stay sharp at every UiSize, and
        // the 16-pixel menu pictures on screens with more pixels per point.
        const QPixmap large = Resource((std::string("toolbar-") + name + ".png").c_str());
        SetPicture(slot, Resource((std::string("menu-") + name + ".png").c_str()));
        SetLargePicture(slot, large);
        SetPicture(ToolbarSlot(name), large);
        SetLargePicture(ToolbarSlot(name), QPixmap());
    }
    SetPicture(kBannerSlot, Resource("banner.png"));
}

}  // namespace vantor
