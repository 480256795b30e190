#include "gui/documents/table_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/documents/workbook/import_report.h"
#include "core/documents/workbook/skipped_records.h"
#include "core/error.h"
#include "gui/qt_messages.h"
#include "gui/shell/open_excel.h"
#include "gui/widgets/fbutton.h"

namespace {

// A load tells what it met in plain boxes, as the dialogs always have; the
// place and the reason follow each message.
void showLoad(const fenwarp::Outcome& outcome, fenwarp::Messages& messages) {
    for (const auto* problems : {&outcome.errors, &outcome.warnings}) {
        for (const fenwarp::Problem& problem : *problems) messages.show(problem.text());
    }
}

QString count(std::size_t n) {
    return qstr(fenwarp::grouped_count(n));
}

QString records(std::size_t n) {
    return count(n) + (n == 1 ? " record" : " records");
}

}  // namespace

TableDialog::TableDialog(fenwarp::TableEditor& editor, fenwarp::Session& session,
                         OpenExcel& openExcel, fenwarp::Messages& messages, Buttons buttons,
                         QWidget* parent)
    : QDialog(parent),
      editor_(editor),
      session_(session),
      openExcel_(openExcel),
      messages_(messages),
      layout_(new QVBoxLayout(this)),
      notebook_(new QTabWidget(this)) {
    setObjectName(table().dialog);
    setWindowTitle(table().dialog_caption);
    addEditMenu();
    notebook_->setObjectName("PageControl1");
    layout_->addWidget(notebook_, 1);
    // What the last import did on the left, the bank's room on the right.
    auto* status = new QHBoxLayout;
    importReport_ = new QLabel(this);
    importReport_->setObjectName("ImportReport");
    importReport_->setWordWrap(true);
    importReport_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    room_ = new QLabel(this);
    room_->setObjectName("RoomLeft");
    room_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(importReport_, 1);
    status->addWidget(room_);
    layout_->addLayout(status);
    addButtons(buttons);
    // Ctrl+Z in a field being typed in undoes the typing; the field is
    // watched so that, with nothing of its own to undo, the editor's undo
    // takes the key.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == nullptr || !isAncestorOf(now)) return;
        auto* combo = qobject_cast<QComboBox*>(now);
        if (qobject_cast<QLineEdit*>(now) != nullptr || (combo != nullptr && combo->isEditable()))
            now->installEventFilter(this);
    });
}

void TableDialog::addPage(QWidget* page) {
    const int direction = notebook_->count();
    page->setObjectName(QString("TabSheet%1").arg(direction + 1));
    notebook_->addTab(page, table().page_captions.at(static_cast<std::size_t>(direction)));
}

void TableDialog::addButtons(Buttons order) {
    auto* buttons = new QHBoxLayout;
    auto* exportButton = new FButton("Button1", "Export", this);
    auto* xlsxButton = new FButton("ButtonXlsx", "Export xlsx", this);
    auto* importButton = new FButton("BitBtn4", "Import", this);
    auto* ok = new FButton("BitBtn1", "OK", this);
    auto* cancel = new FButton("BitBtn2", "Cancel", this);
    const std::vector<QPushButton*> exports = {exportButton, xlsxButton, importButton};
    const std::vector<QPushButton*> closers = {ok, cancel};
    const bool exportsFirst = order == Buttons::ExportsFirst;
    for (QPushButton* button : exportsFirst ? exports : closers) buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton* button : exportsFirst ? closers : exports) buttons->addWidget(button);
    layout_->addLayout(buttons);
    connect(exportButton, &QPushButton::clicked, this, &TableDialog::Button1Click);
    connect(xlsxButton, &QPushButton::clicked, this, &TableDialog::ButtonXlsxClick);
    connect(importButton, &QPushButton::clicked, this, &TableDialog::BitBtn4Click);
    connect(ok, &QPushButton::clicked, this, &TableDialog::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &TableDialog::reject);
}

// Undo names the step it takes back ("Undo Paste") and is there only when
// there is one; the same for Redo.
void TableDialog::addEditMenu() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MenuBar");
    editMenu_ = bar->addMenu("&Edit");
    editMenu_->setObjectName("EditMenu");
    undo_ = editMenu_->addAction("&Undo", this, &TableDialog::undo);
    undo_->setObjectName("UndoAction");
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = editMenu_->addAction("&Redo", this, &TableDialog::redo);
    redo_->setObjectName("RedoAction");
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    editMenu_->addSeparator();
    QAction* find = editMenu_->addAction("&Find...", this, &TableDialog::find);
    find->setObjectName("FindAction");
    find->setShortcut(QKeySequence::Find);
    QAction* next = editMenu_->addAction("Find &next", this, &TableDialog::findNext);
    next->setObjectName("FindNextAction");
    next->setShortcut(QKeySequence(Qt::Key_F3));
    // The keys work wherever the focus is in the dialog, the menu closed.
    addActions({undo_, redo_, find, next});
    layout_->setMenuBar(bar);
    updateEditActions();
}

void TableDialog::edited() {
    updateEditActions();
    updateRoom();
}

void TableDialog::updateEditActions() {
    const std::string undoLabel = editor_.undo_label();
    const std::string redoLabel = editor_.redo_label();
    undo_->setText(editor_.can_undo() ? "&Undo " + qstr(undoLabel) : QString("&Undo"));
    redo_->setText(editor_.can_redo() ? "&Redo " + qstr(redoLabel) : QString("&Redo"));
    undo_->setEnabled(editor_.can_undo());
    redo_->setEnabled(editor_.can_redo());
}

void TableDialog::undo() {
    takeEdits();
    if (!editor_.can_undo() || !settleEdits()) return;
    if (!editor_.undo()) return;
    refreshEditor();
    edited();
}

void TableDialog::redo() {
    takeEdits();
    if (!editor_.can_redo() || !settleEdits()) return;
    if (!editor_.redo()) return;
    refreshEditor();
    edited();
}

bool TableDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // An editable combo box hands the key to its line edit itself.
        auto* combo = qobject_cast<QComboBox*>(watched);
        QLineEdit* field = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undoKey = key->matches(QKeySequence::Undo);
        const bool redoKey = key->matches(QKeySequence::Redo);
        if (field != nullptr &&
            ((undoKey && !field->isUndoAvailable()) || (redoKey && !field->isRedoAvailable()))) {
            event->ignore();  // the dialog's own undo or redo
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The room is counted from what the editor holds now and the bank's other
// tables as saved; red when the table does not fit.
void TableDialog::updateRoom() {
    if (!bankRoom_) return;
    const QString bank = QString("Room left in bank %1: ").arg(bankRoom_->bank());
    std::optional<fenwarp::BankUse> use;
    QString unknown = "not known: a record lacks a field the bank holds";
    try {
        use = bankRoom_->with(editor_.document_records());
    } catch (const fenwarp::Error& error) {
        unknown = "not known: " + qstr(error.what());
    }
    if (!use) {
        room_->setText(bank + unknown);
        room_->setStyleSheet({});
        return;
    }
    const QString used = QString(" (%1 of %2 used)").arg(count(use->needed), count(use->available));
    if (use->fits()) {
        room_->setText(bank + count(use->available - use->needed) + " bytes" + used);
        room_->setStyleSheet({});
    } else {
        room_->setText(bank + "none, " + count(use->needed - use->available) + " bytes too many" +
                       used + ": the table does not fit");
        room_->setStyleSheet("color: #c00000; font-weight: bold;");
    }
}

QString TableDialog::roomText() const {
    return room_->text();
}

QString TableDialog::importReport() const {
    return importReport_->text();
}

bool TableDialog::shows(const fenwarp::FindingTarget& target) const {
    return target.table == &table();
}

void TableDialog::locate(const fenwarp::FindingTarget& target) {
    const int page = target.page.value_or(0);
    if (page < 0 || page >= notebook_->count()) return;
    notebook_->setCurrentIndex(page);
    locateRecord(page, target);
}

std::filesystem::path TableDialog::documentPath() {
    return session_.context().document_path(table());
}

void TableDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

std::vector<fenwarp::Outcome> TableDialog::load() {
    return {editor_.load(documentPath()).outcome};
}

void TableDialog::FormShow() {
    for (const fenwarp::Outcome& outcome : load()) showLoad(outcome, messages_);
    bankRoom_.emplace(table(), session_.context().project_dir);
    found_.reset();
    importReport_->clear();
    showEditor();
    edited();
}

// Rows a grid's load had no room for are dropped only when the user says
// so. A save that fails writes nothing and leaves the dialog open with its
// content.
void TableDialog::BitBtn1Click() {
    takeEdits();
    const std::filesystem::path file = documentPath();
    fenwarp::OkAnswers answers;
    for (const fenwarp::OkQuestion& question : editor_.ok_questions(file)) {
        std::vector<QString> choices;
        for (const std::string& choice : question.choices) choices.push_back(qstr(choice));
        const std::optional<std::size_t> answer =
            QtMessages::choose(qstr(question.text), choices, qstr(question.back));
        if (!answer) return;  // back to the dialog, nothing saved
        answers[question.key] = *answer;
    }
    const fenwarp::Outcome saved = editor_.save_on_ok(file, answers);
    fenwarp::present(saved, messages_);
    edited();
    if (saved.done) accept();
}

// Nothing the user changed goes without a word: the way back is the default.
void TableDialog::reject() {
    takeEdits();
    if (hasChanges() && !QtMessages::choose("The changes made in " + windowTitle() +
                                                " are not saved. Discard them?",
                                            {"Discard changes"}, "Go back")) {
        return;
    }
    discardChanges();
}

void TableDialog::discardChanges() {
    editor_.revert();
    QDialog::reject();
}

void TableDialog::Button1Click() {
    takeEdits();
    fenwarp::present(editor_.export_csv(session_.context().project_dir), messages_);
}

void TableDialog::ButtonXlsxClick() {
    takeEdits();
    fenwarp::present(editor_.export_xlsx(session_.context().project_dir), messages_);
}

// An import replaces the whole table: a table that holds records is replaced
// only when the user says so, and what the import took, skipped or stopped
// at is said afterwards.
void TableDialog::BitBtn4Click() {
    std::optional<QString> workbook = openExcel_.choose(this);
    if (!workbook) return;
    takeEdits();
    const QString file = QFileInfo(*workbook).fileName();
    if (editor_.holds_records() &&
        !QtMessages::choose(
            "The import replaces every record of " + windowTitle() + " with those of " + file + ".",
            {"Replace"}, "Go back")) {
        return;
    }
    const fenwarp::ImportResult result =
        editor_.import_workbook(toPath(*workbook), session_.workbook);
    showEditor();
    edited();
    report(result, file);
}

// Said in the dialog, as the command line says it: the records taken, each
// record skipped and why, and where and why the import stopped. A workbook
// the user has to change is also said in a box, as it always was.
void TableDialog::report(const fenwarp::ImportResult& result, const QString& workbook) {
    QStringList lines;
    lines << (result.records_taken == 0
                  ? "Nothing imported from " + workbook + "."
                  : records(result.records_taken) + " imported from " + workbook + ".");
    for (const std::string& line :
         fenwarp::skipped_record_lines(result.skipped, result.heading_row ? 1 : 0)) {
        lines << qstr(line);
    }
    for (const fenwarp::Problem& problem : result.outcome.errors) lines << qstr(problem.text());
    const bool completed = result.status == fenwarp::ImportStatus::Completed;
    importReport_->setText(lines.join('\n'));
    importReport_->setStyleSheet(completed && result.skipped.empty() ? QString()
                                                                     : "color: #c00000;");
    fenwarp::report_import(result, messages_);
    if (completed || result.records_taken == 0) return;
    // An import that stopped part way leaves the table as it was, unless
    // the user keeps what came before the stop.
    lines << ""
          << "The import stopped part way. Keep the " + records(result.records_taken) +
                 " taken before the stop?";
    if (QtMessages::choose(lines.join('\n'), {"Keep"}, "Discard")) return;
    editor_.drop_last_change();
    refreshEditor();
    edited();
    importReport_->setText(importReport_->text() + "\nNothing kept: the table is as it was.");
}

void TableDialog::find() {
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, "Find", "Index, COB-ID, node ID or mnemonic:", QLineEdit::Normal, findText_, &ok);
    if (!ok || text.isEmpty()) return;
    if (text != findText_) found_.reset();
    findText_ = text;
    findNext();
}

// From the record found last, round the pages.
void TableDialog::findNext() {
    if (findText_.isEmpty()) return find();
    takeEdits();
    const std::optional<fenwarp::RecordPlace> place = editor_.find(sstr(findText_), found_);
    if (!place) {
        messages_.show("No record holds \"" + sstr(findText_) + "\".");
        return;
    }
    found_ = place;
    fenwarp::FindingTarget target;
    target.document = table().document;
    target.table = &table();
    target.page = place->page;
    target.position = place->position;
    target.sub_position = place->sub_position;
    target.field = place->field;
    locate(target);
}
