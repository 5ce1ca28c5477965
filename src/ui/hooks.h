#pragma once
// The secondary windows and services that the main window's command table
// calls. Main thread only; each is modal over `parent` and returns when it closes.
class QWidget;

namespace vantor {

// Commands 8 and 17: the options dialog, opened on OptionsStartPage.
void RunOptionsDialog(QWidget* parent);
// Command 16: "Find a File Converter".
void RunConverterSearch(QWidget* parent);
// Command 24: the about box.
void RunAboutBox(QWidget* parent);
// Command 23 (automatic = false) and the start-up check (automatic = true).
void CheckForUpdates(QWidget* parent, bool automatic);

// Called by the options dialog after OK or Defaults, while it is still open:
// the main window takes the new interface settings (theme, icon size, lists).
void ApplyInterfaceChanges();

}  // namespace vantor
