#pragma once
// The options dialog ("Preferences..."): nine pages of controls built from
// the row tables, opened on OptionsStartPage. OK stores every row into the
// settings, saves config.ini and applies interface changes; Defaults resets
// after a question; Cancel, Escape and the close box discard. Main (GUI)
// thread only; every opening builds the dialog anew.
#include <QDialog>
#include <vector>

#include "ui/options_pages.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vantor {

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // Builds and fills every page from Settings(); shows OptionsStartPage,
    // then sets it to 0. Not yet shown.
    explicit OptionsDialog(QWidget* parent = nullptr);

    // Sets the page title and shows that page alone; other indexes do nothing.
    void ShowPage(int index);
    int currentPage() const { return mCurrentPage; }
    // The control of a row (nullptr when there is none), for tests and tools.
    QWidget* control(int page, OptionArea area, int row) const;
    QWidget* pageWidget(int index) const { return mPages[index]; }

private:
    struct RowWidgets {
        const OptionRow* row;
        QLabel* label;
        QWidget* control;
    };

    void BuildFrame();
    void BuildPages();
    QWidget* BuildRow(const OptionRow& row, QWidget* container);
    void ConnectWatermarkFont();
    void OpenRow(const RowWidgets& widgets);
    void StoreRow(const RowWidgets& widgets);
    void ApplyRules();
    // InterfaceRefresh from the Interface page compared with the settings.
    void NoteInterfaceRefresh();
    void Ok();
    void Defaults();
    QWidget* Container(int page, OptionArea area) const;
    QWidget* AreaWidget(int page, OptionArea area) const;

    QTreeWidget* mPageList = nullptr;
    QLabel* mTitle = nullptr;
    QWidget* mPages[kOptionPageCount] = {};
    struct AreaWidgets {
        int page;
        OptionArea area;
        QWidget* outer;  // shown and hidden
        QWidget* inner;  // holds the rows
    };
    std::vector<AreaWidgets> mAreas;
    std::vector<RowWidgets> mRows;
    int mCurrentPage = -1;
    int mUnitWidth = 0;  // every unit list's width
};

}  // namespace vantor
