#pragma once

#include <array>

#include "core/documents/emcy/emcy_editor.h"
#include "gui/documents/table_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

// "Set Translate EMCY": one page per direction, each a list box of the
// entries' IDs beside the fields of the selected entry. A view over the EMCY
// editor of the session: every edit goes straight into the editor's page, and
// the page is shown again after each operation.
class TFemcy : public TableDialog {
    Q_OBJECT
  public:
    TFemcy(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
           QWidget* parent = nullptr);

  protected:
    void showEditor() override;
    bool settleEdits() override;
    // After an undo or redo: the lists, and the entries the editor selects.
    void refreshEditor() override { showEditor(); }
    // The entry's list item, shown as a click shows it; its field's input,
    // focused and its text selected.
    void locateRecord(int page, const fenwarp::FindingTarget& target) override;

  private:
    friend class TFemcyTest;  // undoes as the dialog's undo command does

    // The widgets of one page, bound to the editor's page of that direction.
    struct Page {
        QListWidget* list = nullptr;
        std::array<QLineEdit*, fenwarp::TClEmcy::text_field_count> edits{};
        QCheckBox* enable = nullptr;
        QButtonGroup* alias = nullptr;
    };

    QWidget* makePage(int direction);
    QWidget* makeFields(int direction, QWidget* parent);
    QWidget* makeAliasGroup(int direction, QWidget* parent);
    void LBCanAClick(int direction, int row);
    void NewAClick(int direction);
    void ModifyAClick(int direction);
    void DeleteAClick(int direction);
    void showPage(int direction);
    // Before the page's selected entry is left: fields changed without Modify
    // are applied or discarded as the user chooses. False when the user goes
    // back, or the apply is refused: the entry stays selected.
    bool leaveEntry(int direction);
    void PageControl1Change(int index);

    fenwarp::EmcyEditor& emcy_;
    std::array<Page, 2> pages_;
    bool showing_ = false;  // the widgets are being filled from the editor
    int shownPage_ = 0;     // the notebook page before a change of page
};
