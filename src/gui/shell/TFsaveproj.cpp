/*
 * One dialog serves two modes that the caller sets: naming a new project, which is then created
 * through the session, and editing a line of text, which OK simply accepts. FormShow resets the
 * fields for the mode on each showing made by the program. OK and Cancel set mayClose_ before
 * calling done, and done closes only when it is set, so a failed creation keeps the dialog open
 * with the name still typed.
 */
#include "gui/shell/TFsaveproj.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/shell/project_seed.h"
#include "gui/widgets/fbutton.h"

TFsaveproj::TFsaveproj(fenwarp::Session& session, fenwarp::Messages& messages, QWidget* parent)
    : QDialog(parent), session_(session), messages_(messages) {
    setObjectName("TFsaveproj");
    setWindowTitle("New project");
    auto* layout = new QVBoxLayout(this);
    label1_ = new QLabel("Project name", this);
    label1_->setObjectName("Label1");
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit1_->setMinimumWidth(320);
    layout->addWidget(label1_);
    layout->addWidget(edit1_);
    copyTables_ = new QCheckBox("Copy the &tables of the current project", this);
    copyTables_->setObjectName("CheckBoxCopy");
    copyTables_->setToolTip(
        "The new project starts with the documents the current project has saved;\n"
        "changes not saved with OK in a dialog are not copied.");
    layout->addWidget(copyTables_);

    auto* buttons = new QHBoxLayout;
    auto* ok = new FButton("bitbtn1", "OK", this);
    ok->setDefault(true);
    auto* cancel = new FButton("bitbtn2", "Cancel", this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFsaveproj::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &TFsaveproj::BitBtn2Click);
}

void TFsaveproj::setText(const QString& text) {
    edit1_->setText(text);
}

QString TFsaveproj::text() const {
    return edit1_->text();
}

void TFsaveproj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized dialog;
    // only a show by the program resets the fields.
    if (!event->spontaneous()) FormShow();
}

void TFsaveproj::FormShow() {
    if (mode_ == Mode::NewProject) {
        setWindowTitle("New project");
        edit1_->clear();
        typedName_.clear();
        label1_->setVisible(true);
        // There is something to copy only from a project.
        copyTables_->setVisible(true);
        copyTables_->setEnabled(session_.workspace.project_valid());
        // Each new project starts clean unless asked again: a tick left from
        // the last one would copy tables unnoticed.
        copyTables_->setChecked(false);
    } else {
        setWindowTitle("Edit XML");
        // In text mode the field keeps what the caller put there with setText; only the label and
        // the tick box are hidden.
        label1_->setVisible(false);
        copyTables_->setVisible(false);
    }
    edit1_->setFocus();
}

void TFsaveproj::BitBtn1Click() {
    if (mode_ == Mode::NewProject) {
        typedName_ = edit1_->text();
        // The documents as saved on disk, never what a dialog holds.
        std::optional<std::filesystem::path> copyFrom;
        // A disabled box counts as unticked, so nothing is copied when no valid project was open
        // at showing.
        if (copyTables_->isEnabled() && copyTables_->isChecked())
            copyFrom = session_.context().project_dir;
        const fenwarp::Outcome outcome =
            session_.new_project.ok(typedName_.toStdString(), session_.workspace,
                                    [&copyFrom](const fenwarp::ProjectContext& context) {
                                        return fenwarp::seed_project(context, copyFrom);
                                    });
        fenwarp::present(outcome, messages_);
        // A failed creation leaves mayClose_ false, so the done call below keeps the dialog open
        // for another name.
        mayClose_ = outcome.done;
    } else {
        mayClose_ = true;
    }
    done(Accepted);
}

void TFsaveproj::BitBtn2Click() {
    mayClose_ = true;
    done(Rejected);
}

void TFsaveproj::reject() {
    // Routed through BitBtn2Click so that mayClose_ is set; otherwise done would refuse and Escape
    // would not close the dialog.
    BitBtn2Click();
}

void TFsaveproj::done(int result) {
    if (mayClose_) QDialog::done(result);
}
