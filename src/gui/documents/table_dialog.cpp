#include "gui/documents/table_dialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/documents/workbook/import_report.h"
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
    notebook_->setObjectName("PageControl1");
    layout_->addWidget(notebook_, 1);
    addButtons(buttons);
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
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TableDialog::edited() {}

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
    showEditor();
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
    if (saved.done) accept();
}

void TableDialog::Button1Click() {
    takeEdits();
    fenwarp::present(editor_.export_csv(session_.context().project_dir), messages_);
}

void TableDialog::ButtonXlsxClick() {
    takeEdits();
    fenwarp::present(editor_.export_xlsx(session_.context().project_dir), messages_);
}

void TableDialog::BitBtn4Click() {
    std::optional<QString> workbook = openExcel_.choose(this);
    if (!workbook) return;
    takeEdits();
    // The pages show what was taken; only a workbook the user has to change
    // is worth a message.
    fenwarp::report_import(editor_.import_workbook(toPath(*workbook), session_.workbook),
                           messages_);
    showEditor();
}
