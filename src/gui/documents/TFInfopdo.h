#pragma once

#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "gui/documents/table_dialog.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;

// "Define Store PDO": per tab the PDOs of one direction, the SDO entries
// stored for the selected PDO and the fields of one entry, over the stored
// PDO editor.
class TFInfopdo : public TableDialog {
    Q_OBJECT
  public:
    TFInfopdo(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
              QWidget* parent = nullptr);

  protected:
    // sdo.xml, rpdodef.xml and sdopdo.xml, each with its own messages.
    std::vector<fenwarp::Outcome> load() override;
    void showEditor() override;
    bool settleEdits() override;
    // After an undo or redo: both tabs as the editor holds them, the tab in
    // view kept.
    void refreshEditor() override;
    // The PDO, then its stored entry, each clicked; the field's control.
    void locateRecord(int page, const fenwarp::FindingTarget& target) override;

  private:
    // The controls of one tab.
    struct Tab {
        QListWidget* pdos = nullptr;
        QListWidget* entries = nullptr;
        QLineEdit* index = nullptr;
        QLineEdit* subindex = nullptr;
        QButtonGroup* high = nullptr;
        QButtonGroup* low = nullptr;
    };

    QWidget* makeTab(int t);
    QWidget* makeChoice(int t, fenwarp::ByteChoice choice, const char* name, const char* byteText);
    void LPdoCanAClick(int t);
    void LSdoCanAClick(int t);
    void NewAClick(int t);
    void ModifyAClick(int t);
    void DeleteAClick(int t);
    void CopyAClick(int t);
    void PasteAClick(int t);
    // Runs an operation of the tab, then shows what the editor holds, also
    // when the operation threw.
    template <typename Operation>
    void operate(int t, Operation operation);
    void refresh(int t);
    // Index, subindex or bytes changed without "Modify SDO": asks whether to
    // apply or discard them before the selection leaves the entry; false
    // when the user goes back (the entry stays selected) or the change is
    // refused.
    bool settlePending(int t);

    fenwarp::StoredPdoEditor& map_;
    Tab tabs_[2];
};
