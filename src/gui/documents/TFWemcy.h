#pragma once

#include <optional>

#include "core/documents/emcyword/emcy_word_editor.h"
#include "gui/documents/table_dialog.h"

class QGroupBox;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Define EMCY Word": one page per port, each a read-only tree of the page's
// words and their bits beside the word fields and the bit fields of the
// selected node; a thin view over the session's EMCY word editor.
class TFWemcy : public TableDialog {
    Q_OBJECT
  public:
    TFWemcy(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
            QWidget* parent = nullptr);

  protected:
    void showEditor() override;
    bool settleEdits() override;
    // After an undo or redo: the trees with the words they held open still
    // open, and the nodes the editor selects.
    void refreshEditor() override;
    // The word node, or its bit's node, selected as the user selects it; the
    // field's line, focused and its text selected.
    void locateRecord(int page, const fenwarp::FindingTarget& target) override;

  private:
    friend class TFWemcyTest;  // undoes as the dialog's undo command does

    struct Page {
        QTreeWidget* tree = nullptr;
        QGroupBox* wordGroup = nullptr;
        QGroupBox* bitGroup = nullptr;
        QLineEdit* index_addrm = nullptr;
        QLineEdit* subindex = nullptr;
        QLineEdit* devid = nullptr;
        QLineEdit* b0 = nullptr;
        QLineEdit* b1 = nullptr;
        QLineEdit* poscomp = nullptr;
        QLineEdit* poscomp2 = nullptr;
    };

    QWidget* makePage(int page);
    QWidget* makeWordGroup(int page);
    QWidget* makeBitGroup(int page);
    QWidget* makeButtons(int page);

    void TWCanAChange(int page, QTreeWidgetItem* current);
    void newBClick(int page);
    void modifyBClick(int page);
    void deleteBClick(int page);

    // Before the page's selected node is left: fields changed without Modify
    // are applied or discarded as the user chooses. False when the user goes
    // back, or the apply is refused: the node stays selected.
    bool leaveNode(int page);
    void PageControl1Change(int index);
    // The word nodes read their keys as the editor holds them.
    void showCaptions(int page);

    void fillTree(int page);
    void addWordItem(int page, std::size_t word);
    void showSelection(int page);
    void showFields();
    std::optional<std::size_t> nodeOf(QTreeWidgetItem* item) const;
    fenwarp::EmcyWordPage& state(int page);

    fenwarp::EmcyWordEditor& words_;
    Page pages_[2];
    int shownPage_ = 1;  // the notebook page before a change of page
};
