#include <QComboBox>

#include "core/settings.h"
#include "core/state.h"
#include "formats/catalogue.h"
#include "ui/builtin_pictures.h"
#include "ui/hooks.h"
#include "ui/mainwindow.h"
#include "ui/themes.h"

namespace vantor {

void ApplyInterfaceChanges() {
    MainWindow* window = MainWindow::Instance();
    if (!window) return;
    ConversionState& state = State();
    if (state.InterfaceRefresh == 2) {  // icon size: only the toolbar changes
        ApplyTheme(false, false, true);
        window->BuildToolbar();
        window->PostLayout();
        state.InterfaceRefresh = 0;
    }
    if (state.InterfaceRefresh == 1) {  // theme: every picture may have changed
        // Start again from the built-in pictures, so a picture the new theme
        // lacks does not keep the old theme's.
        LoadBuiltinPictures();
        ApplyTheme(true, true, true);
        window->BuildMenuBar();
        window->BuildToolbar();
        window->BuildSideButtons();
        window->RefreshControlImages();
        window->PostLayout();
        state.InterfaceRefresh = 0;
    }
    // The output format chosen in the options dialog, at the same position.
    QComboBox* formats = window->OutputFormatList();
    const auto& list = vantor::OutputFormatList();
    for (int i = 0; i < formats->count(); ++i) {
        const int entry = formats->itemData(i).toInt();
        if (entry >= 0 && static_cast<size_t>(entry) < list.size() &&
            list[static_cast<size_t>(entry)] == Settings().OutputFormat)
            formats->setCurrentIndex(i);
    }
    if (window->OutputFolderList()->count() != Settings().OutFoldersNumber)
        window->FillOutputFolderChoice();
}

}  // namespace vantor
