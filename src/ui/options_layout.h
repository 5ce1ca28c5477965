#pragma once
// Every position and size of the options dialog, in one place: the window's
// parts in client coordinates, the page grid and the control patterns in page
// coordinates. Compound controls are placed at (kControlX, ControlY(row) - 1)
// and lay out their parts relative to that corner.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vantor::optionslayout {

constexpr QSize kWindow{600, 350};
constexpr QRect kPageList{10, 10, 120, 295};
constexpr QRect kTitleBand{140, 10, 450, 30};
constexpr QRect kPageTitle{10, 7, 330, 20};  // inside the band: 150, 17 in the window
constexpr QRect kPageArea{140, 50, 450, 255};
constexpr QRect kDefaultsButton{10, 315, 80, 25};
constexpr QRect kOkButton{420, 315, 80, 25};
constexpr QRect kCancelButton{510, 315, 80, 25};
constexpr int kTitlePointSize = 10;

// Rows below a page's selector: a second container of the page.
constexpr QRect kSecondArea{0, 40, 450, 215};
constexpr int kScrollStep = 10;

// The page grid: row r's label and control.
constexpr int kRowPitch = 30;
constexpr QRect LabelRect(int row) {
    return {10, 13 + kRowPitch * row, 160, 20};
}
constexpr int kControlX = 170;
constexpr int ControlY(int row) {
    return 10 + kRowPitch * row;
}

// Control patterns.
constexpr QSize kList{240, 21};
constexpr QSize kCheck{240, 20};
constexpr QSize kText{240, 20};
constexpr QSize kDate{240, 21};
// Compound controls, relative to (kControlX, ControlY(row) - 1).
constexpr QSize kCompound{252, 23};
// A number field and its unit list share the list pattern's 240 pixels: the
// design's 160 + 10 + 70 while the unit words fit 70, else the field gives
// way so the unit list still ends where every other control does.
constexpr QRect kNumberEdit{0, 1, 160, 20};
constexpr QRect kUnitList{170, 0, 70, 21};
constexpr int kUnitGap = 10;
constexpr int kUnitListMaxWidth = 110;
constexpr QRect kTrackBar{0, 1, 170, 20};
constexpr QRect kSpinBox{170, 1, 70, 20};
constexpr QRect kColorButton{0, 0, 44, 22};
constexpr QSize kColorSwatch{34, 12};
constexpr QRect kColorField{50, 1, 190, 20};
constexpr QRect kShortList{0, 1, 214, 21};
constexpr QRect kShortText{0, 1, 214, 20};
constexpr QRect kMoreButton{219, 0, 22, 22};
// A list with "..." (214 x 21 at the control's place): the button beside it.
constexpr QSize kShortListSize{214, 21};
constexpr QPoint kMoreOffset{219, -1};
constexpr int kListSwatch = 16;

}  // namespace vantor::optionslayout
