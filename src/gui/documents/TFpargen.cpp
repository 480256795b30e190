/*
 * Builds the communication settings dialog over session_.pargen, the editor that loads and saves
 * the pargen document. takeFields copies all five fields into the editor when a field is left or a
 * baud item is chosen. showFields copies them back after load, undo, redo or revert, and edited
 * then updates the Undo and Redo actions. Showing the dialog loads the document, OK closes only
 * after a successful save, and Cancel asks before it reverts a modified editor. The event filter
 * lets a field's own undo take Ctrl+Z first.
 */
#include "gui/documents/TFpargen.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "gui/qt_messages.h"
#include "gui/widgets/fbutton.h"

namespace {

// The box is editable with NoInsert, so a typed rate stays only as the box's text, which
// takeFields reads, and is not added to the list.
QComboBox* baudCombo(const char* name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* rate : fenwarp::PargenEditor::baud_rates) combo->addItem(rate);
    return combo;
}

QLineEdit* edit(const char* name, QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    return line;
}

}  // namespace

TFpargen::TFpargen(fenwarp::Session& session, fenwarp::Messages& messages, QWidget* parent)
    : QDialog(parent), session_(session), messages_(messages) {
    setObjectName("TFpargen");
    setWindowTitle("SET COMMUNICATION");
    auto* layout = new QVBoxLayout(this);
    addEditMenu(layout);
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);

    auto* groupBox1 = new QGroupBox("CAN 0", this);
    groupBox1->setObjectName("GroupBox1");
    auto* form1 = new QFormLayout(groupBox1);
    edit1_ = edit("Edit1", groupBox1);
    comboBox1_ = baudCombo("ComboBox1", groupBox1);
    form1->addRow("DevID", edit1_);
    form1->addRow("Baud rate", comboBox1_);
    groups->addWidget(groupBox1);

    auto* groupBox2 = new QGroupBox("CAN 1", this);
    groupBox2->setObjectName("GroupBox2");
    // Hidden until FormShow finds board_variant 2.
    groupBox2->setVisible(false);
    auto* form2 = new QFormLayout(groupBox2);
    auto* label6 = new QLabel("Select by Dip-Switch", groupBox2);
    label6->setObjectName("Label6");
    edit2_ = edit("Edit2", groupBox2);
    edit2_->setVisible(false);  // the device's dip-switch sets this identifier
    comboBox2_ = baudCombo("ComboBox2", groupBox2);
    form2->addRow("DevID", label6);
    form2->addRow("Baud rate", comboBox2_);
    groups->addWidget(groupBox2);
    groupBox2_ = groupBox2;
    // The two ports' groups stand side by side at the same width.
    const int width = std::max(groupBox1->sizeHint().width(), groupBox2->sizeHint().width());
    for (QGroupBox* group : {groupBox1, groupBox2}) {
        group->setMinimumWidth(width);
        groups->setStretchFactor(group, 1);
    }

    auto* timeout = new QFormLayout;
    edit3_ = edit("Edit3", this);
    timeout->addRow("SDO Timeout (1/10 ms)", edit3_);
    layout->addLayout(timeout);

    auto* buttons = new QHBoxLayout;
    ok_ = new FButton("bitbtn1", "OK", this);
    ok_->setDefault(true);
    auto* cancel = new FButton("bitbtn2", "Cancel", this);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &TFpargen::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &TFpargen::reject);

    // Each combo's line edit exists because baudCombo makes the box editable.
    for (QLineEdit* field :
         {edit1_, comboBox1_->lineEdit(), edit2_, comboBox2_->lineEdit(), edit3_}) {
        connect(field, &QLineEdit::editingFinished, this, &TFpargen::takeFields);
        // Ctrl+Z undoes the typing in the field first, then the dialog's steps.
        field->installEventFilter(this);
    }
    for (QComboBox* combo : {comboBox1_, comboBox2_}) combo->installEventFilter(this);
    for (QComboBox* combo : {comboBox1_, comboBox2_})
        connect(combo, &QComboBox::activated, this, &TFpargen::takeFields);
    // The fields show the editor's present state before the first load.
    showFields();
}

void TFpargen::addEditMenu(QVBoxLayout* layout) {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MenuBar");
    QMenu* menu = bar->addMenu("&Edit");
    menu->setObjectName("EditMenu");
    undo_ = menu->addAction("&Undo", this, &TFpargen::undo);
    undo_->setObjectName("UndoAction");
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = menu->addAction("&Redo", this, &TFpargen::redo);
    redo_->setObjectName("RedoAction");
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addActions({undo_, redo_});
    layout->setMenuBar(bar);
}

// The fields are taken in the same order as the editor's field ids, from DevIdA to SdoTimeout.
void TFpargen::takeFields() {
    using E = fenwarp::PargenEditor;
    auto& p = session_.pargen;
    p.set_field(E::DevIdA, sstr(edit1_->text()));
    p.set_field(E::BaudA, sstr(comboBox1_->currentText()));
    p.set_field(E::DevIdB, sstr(edit2_->text()));
    p.set_field(E::BaudB, sstr(comboBox2_->currentText()));
    p.set_field(E::SdoTimeout, sstr(edit3_->text()));
    edited();
}

// Each action's text names the step it would undo or redo, and the action is disabled when there
// is none.
void TFpargen::edited() {
    const auto& p = session_.pargen;
    undo_->setText(p.can_undo() ? "&Undo " + qstr(p.undo_label()) : QString("&Undo"));
    redo_->setText(p.can_redo() ? "&Redo " + qstr(p.redo_label()) : QString("&Redo"));
    undo_->setEnabled(p.can_undo());
    redo_->setEnabled(p.can_redo());
}

// Typing not yet committed by editingFinished is taken first, so it counts as a step before the
// undo. The fields are refilled only when the undo did something.
void TFpargen::undo() {
    takeFields();
    if (session_.pargen.undo()) showFields();
    edited();
}

void TFpargen::redo() {
    takeFields();
    if (session_.pargen.redo()) showFields();
    edited();
}

// For Ctrl+Z or redo on a field that has nothing of its own to undo or redo, the override is
// ignored and filtered out. The key then reaches the dialog's Undo or Redo shortcut instead of the
// field, which otherwise keeps it.
bool TFpargen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // An editable combo box hands the key to its line edit itself.
        auto* combo = qobject_cast<QComboBox*>(watched);
        QLineEdit* field = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (field != nullptr && ((key->matches(QKeySequence::Undo) && !field->isUndoAvailable()) ||
                                 (key->matches(QKeySequence::Redo) && !field->isRedoAvailable()))) {
            event->ignore();  // the dialog's own undo or redo
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Uncommitted typing is taken first so that it counts as a change. choose gives nothing for Go
// back, which keeps the dialog open.
void TFpargen::reject() {
    takeFields();
    if (session_.pargen.modified() && !QtMessages::choose("The changes made in " + windowTitle() +
                                                              " are not saved. Discard them?",
                                                          {"Discard changes"}, "Go back")) {
        return;
    }
    discardChanges();
}

void TFpargen::discardChanges() {
    session_.pargen.revert();
    showFields();
    edited();
    QDialog::reject();
}

// Only a show from the application, not one from the window system such as a restore, loads the
// document again.
void TFpargen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFpargen::FormShow() {
    if (fenwarp::ProjectContext::board_variant == 2) groupBox2_->setVisible(true);
    // The load's outcome is reported through messages_, and the fields are then refilled from the
    // editor.
    fenwarp::present(session_.pargen.load(session_.context().documents.pargen), messages_);
    showFields();
    edited();
    ok_->setFocus();
}

void TFpargen::BitBtn1Click() {
    takeFields();
    const fenwarp::Outcome saved = session_.pargen.save(session_.context().documents.pargen);
    fenwarp::present(saved, messages_);
    edited();
    // The editor's state is taken and saved in both cases, and only the dialog's closing depends
    // on the save.
    if (saved.done) accept();  // a save that failed leaves the dialog open
}

void TFpargen::showFields() {
    using E = fenwarp::PargenEditor;
    const auto& p = session_.pargen;
    edit1_->setText(qstr(p.field(E::DevIdA)));
    comboBox1_->setEditText(qstr(p.field(E::BaudA)));
    edit2_->setText(qstr(p.field(E::DevIdB)));
    comboBox2_->setEditText(qstr(p.field(E::BaudB)));
    edit3_->setText(qstr(p.field(E::SdoTimeout)));
}

// A finding belongs here when it names no table and names the pargen document.
bool TFpargen::shows(const fenwarp::FindingTarget& target) const {
    return target.table == nullptr && target.document == fenwarp::pargen_document_name;
}

void TFpargen::locate(const fenwarp::FindingTarget& target) {
    QWidget* const fields[] = {edit1_, comboBox1_, edit2_, comboBox2_, edit3_};
    // Positions run 0 DevIdA, 1 BaudA, 2 DevIdB, 3 BaudB, 4 SDO timeout; 5 or more is ignored.
    // Position 2 is edit2_, which stays hidden, so it gets no focus, and neither do positions 2
    // and 3 while the CAN 1 group is hidden.
    if (!target.position || *target.position >= std::size(fields)) return;
    QWidget* field = fields[*target.position];
    if (field->isVisible()) field->setFocus();
}
