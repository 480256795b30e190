#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/banks/bank_room.h"
#include "core/documents/table/table_editor.h"
#include "core/messages.h"
#include "core/shell/session.h"
#include "gui/check/finding_view.h"

class OpenExcel;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QVBoxLayout;

// The dialog of a table of the catalogue: its caption and page captions come
// from the table's entry; it holds the notebook of the two pages and the
// button row under them, and does what every table dialog does on show, OK,
// Export, Export xlsx and Import, and what every table editor offers: undo
// and redo in an "Edit" menu, find, a question before changes are discarded
// and the room the table's bank has left. A dialog adds its pages and says
// how its widgets and its editor meet.
class TableDialog : public QDialog, public FindingView {
    Q_OBJECT
  public:
    // Where the button row puts OK and Cancel.
    enum class Buttons {
        ExportsFirst,  // "Export", "Export xlsx", "Import" on the left; "OK", "Cancel" on the right
        OkFirst,       // "OK", "Cancel" on the left; the others on the right
    };

    const fenwarp::TableDescription& table() const { return editor_.table(); }
    fenwarp::TableEditor& editor() { return editor_; }

    QDialog* dialog() override { return this; }
    bool shows(const fenwarp::FindingTarget& target) const override;
    // The page, then what locateRecord() does on it.
    void locate(const fenwarp::FindingTarget& target) override;

    // Cancel, Escape and the title bar's close: with changes, asks before it
    // discards them; "Go back" keeps the dialog open as it is.
    void reject() override;
    // Closes without asking, the changes discarded: the editor goes back to
    // the last load or save.
    Q_INVOKABLE void discardChanges();
    // The room the table's bank has left, as the dialog shows it.
    QString roomText() const;
    // What the last import took, skipped and stopped at, as the dialog says it.
    QString importReport() const;

  protected:
    TableDialog(fenwarp::TableEditor& editor, fenwarp::Session& session, OpenExcel& openExcel,
                fenwarp::Messages& messages, Buttons buttons, QWidget* parent);

    // Adds the page of the next direction, under the table's caption for it.
    void addPage(QWidget* page);
    QTabWidget* notebook() const { return notebook_; }
    QVBoxLayout* mainLayout() const { return layout_; }
    fenwarp::Session& session() { return session_; }
    fenwarp::Messages& messages() { return messages_; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The dialog's "Edit" menu, for a dialog to add its own commands to.
    QMenu* editMenu() const { return editMenu_; }
    // Whether closing without OK would lose anything: by default whether the
    // editor holds changes its document has not. Called after takeEdits().
    virtual bool hasChanges() { return editor_.modified(); }

    // Loads the documents the dialog shows; the outcome of each, in the order
    // read. The table's document alone, unless the dialog reads more.
    virtual std::vector<fenwarp::Outcome> load();
    // Moves what the widgets hold and the editor does not have yet (a grid
    // cell being edited) into the editor.
    virtual void takeEdits() {}
    // Shows what the editor holds, after a load or an import.
    virtual void showEditor() = 0;
    // Shows what the editor holds after an undo or redo, keeping what is in
    // view where the dialog can.
    virtual void refreshEditor() { showEditor(); }
    // Settles fields typed without being applied before an undo or redo
    // takes the editor elsewhere: asks to apply or discard them; false when
    // the user goes back.
    virtual bool settleEdits() { return true; }
    // Call after every change the dialog made through the editor: the dialog
    // brings up to date what follows the editor's state.
    void edited();
    // Selects the finding's record on the page now shown, and its field when
    // the finding names one.
    virtual void locateRecord(int page, const fenwarp::FindingTarget& target) = 0;

  private:
    void FormShow();
    void BitBtn1Click();
    void Button1Click();
    void ButtonXlsxClick();
    void BitBtn4Click();
    void addButtons(Buttons buttons);
    void addEditMenu();
    std::filesystem::path documentPath();
    void undo();
    void redo();
    void updateEditActions();
    void updateRoom();
    void find();
    void findNext();
    void report(const fenwarp::ImportResult& result, const QString& workbook);

    fenwarp::TableEditor& editor_;
    fenwarp::Session& session_;
    OpenExcel& openExcel_;
    fenwarp::Messages& messages_;
    QVBoxLayout* layout_;
    QTabWidget* notebook_;
    QMenu* editMenu_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QLabel* room_ = nullptr;
    QLabel* importReport_ = nullptr;
    // The other tables of the bank, read when the dialog is shown.
    std::optional<fenwarp::BankRoom> bankRoom_;
    QString findText_;
    std::optional<fenwarp::RecordPlace> found_;
};
