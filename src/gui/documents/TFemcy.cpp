/*
 * Builds the EMCY translation dialog as two direction pages and keeps them in step with the
 * session's EMCY editor. Every list click, typed field, enable tick and alias choice goes straight
 * into emcy_.page(direction). New, Modify and Delete call the editor, and showPage then refills
 * the page's widgets from that page state. While showPage fills the widgets, showing_ makes
 * LBCanAClick ignore the selection changes it causes. Before a selected entry is left, by another
 * row, another tab, locateRecord or settleEdits, leaveEntry lets the user apply or discard fields
 * changed without Modify.
 */
#include "gui/documents/TFemcy.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/qt_messages.h"
#include "gui/widgets/fbutton.h"
#include "gui/widgets/user_selection.h"

namespace {

// Where each alias button puts the producer's node ID in the forwarded EMCY.
const char* const aliasHints[9] = {
    "The forwarded EMCY carries no node ID of the producer (alias 0)",
    "The producer's node ID replaces the high byte of the error code (alias 1)",
    "The producer's node ID replaces the low byte of the error code (alias 2)",
    "The producer's node ID replaces the error register (alias 3)",
    "The producer's node ID replaces the high byte of manufacturer field 1 (alias 4)",
    "The producer's node ID replaces the low byte of manufacturer field 1 (alias 5)",
    "The producer's node ID replaces the high byte of manufacturer field 2 (alias 6)",
    "The producer's node ID replaces the low byte of manufacturer field 2 (alias 7)",
    "The producer's node ID replaces manufacturer field 3 (alias 8)",
};

// The fixed texts of one direction's page; pageTexts is indexed by direction, 0 for CAN 0 and 1
// for CAN 1.
struct PageTexts {
    const char* suffix;  // of every component name: "A" or "B"
    const char* enable;
    const char* heading[3];  // the alias group's fixed texts
    const char* noTranslate;
    const char* modify;
};

// The suffix is appended to every object name of the page, so index 0 gives names such as "NewA"
// and index 1 names such as "NewB".
const PageTexts pageTexts[2] = {
    {"A",
     "Enabled_Translate to CAN1",
     {"ID CANA EMCY ", "Translate in", "CANB EMCY at:"},
     "No translate ID CAN0",
     "Modify ENCY"},
    {"B",
     "Enabled_Translate to CAN0",
     {"ID CANB EMCY ", "Translate in", "CANA EMCY at:"},
     "No translate ID CAN1",
     "Modify EMCY"},
};

// The alias buttons top to bottom: name stem and caption; the button's
// position is its alias_sel. The "Error Reg" button is r9, fourth.
struct AliasButton {
    const char* stem;
    const char* caption;
};

// An entry's index is the id it gets in the button group, so this order must match aliasHints and
// the editor's alias numbers. A null caption takes the page's noTranslate text instead.
const AliasButton aliasButtons[9] = {
    {"r1", nullptr},  // the page's "No translate ID" text
    {"r2", "Error code byte  HIGH"},
    {"r3", "Error code byte LOW"},
    {"r9", "Error Reg"},
    {"r4", "Manu1 byte HIGH"},
    {"r5", "Manu1 byte LOW"},
    {"r6", "Manu2 byte HIGH"},
    {"r7", "Manu2 byte LOW"},
    {"r8", "Manu3"},
};

// Example: named("Modify", 1) gives "ModifyB", while lowerNamed("enable", 0) gives "enablea".
QString named(const char* stem, int direction) {
    return QString(stem) + pageTexts[direction].suffix;
}

QString lowerNamed(const char* stem, int direction) {
    return QString(stem) + QString(pageTexts[direction].suffix).toLower();
}

// The item texts in row order, compared by showPage with the editor's items to decide whether the
// list must be rebuilt.
QStringList listTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace

// The base dialog and emcy_ get the same EMCY editor. Pages are added in direction order, so a
// notebook index is also a direction, which PageControl1Change relies on when it passes shownPage_
// to leaveEntry.
TFemcy::TFemcy(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
               QWidget* parent)
    : TableDialog(session.table<fenwarp::EmcyEditor>(), session, openExcel, messages,
                  Buttons::ExportsFirst, parent),
      emcy_(session.table<fenwarp::EmcyEditor>()) {
    for (int direction = 0; direction < 2; ++direction) addPage(makePage(direction));
    notebook()->setCurrentIndex(0);  // kept from then on between showings
    // Connected only after the first page is set, so building the dialog never runs the leave
    // check.
    connect(notebook(), &QTabWidget::currentChanged, this, &TFemcy::PageControl1Change);
}

QWidget* TFemcy::makePage(int direction) {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    // The widgets stored here are the ones showPage refills and locateRecord focuses.
    Page& p = pages_[static_cast<std::size_t>(direction)];

    p.list = new QListWidget(page);
    // at() throws if the table names fewer views than this direction needs.
    p.list->setObjectName(table().page_views.at(static_cast<std::size_t>(direction)));
    p.list->setSelectionMode(QAbstractItemView::SingleSelection);
    p.list->setMaximumWidth(140);
    p.list->setToolTip(direction == 0
                           ? "The entries for EMCYs from CAN 0, by their node ID, in list order"
                           : "The entries for EMCYs from CAN 1, by their node ID, in list order");
    // A click shows the entry again even on the item already selected; the
    // arrow keys move the selection. Focus entering the list shows nothing, so
    // what was typed for a New stays.
    onUserSelection(p.list, [this, direction, list = p.list] {
        // With no row selected, -1 is passed, and LBCanAClick ignores it.
        LBCanAClick(direction, selectedRow(list).value_or(-1));
    });
    layout->addWidget(p.list);

    auto* middle = new QVBoxLayout;
    middle->addWidget(makeFields(direction, page));
    p.enable = new QCheckBox(pageTexts[direction].enable, page);
    p.enable->setObjectName(lowerNamed("enable", direction));
    p.enable->setToolTip(direction == 0 ? "Whether this entry forwards the EMCY to CAN 1"
                                        : "Whether this entry forwards the EMCY to CAN 0");
    // clicked comes only from the user, not from showPage's setChecked, so refilling the box never
    // writes back into the editor.
    connect(p.enable, &QCheckBox::clicked, this,
            [this, direction](bool checked) { emcy_.page(direction).enable = checked; });
    middle->addWidget(p.enable);

    auto* buttons = new QHBoxLayout;
    auto* newButton = new FButton(named("New", direction), "New EMCY", page);
    auto* modify = new FButton(named("Modify", direction), pageTexts[direction].modify, page);
    auto* remove = new FButton(named("Delete", direction), "Delete EMCY", page);
    connect(newButton, &QPushButton::clicked, this, [this, direction] { NewAClick(direction); });
    connect(modify, &QPushButton::clicked, this, [this, direction] { ModifyAClick(direction); });
    connect(remove, &QPushButton::clicked, this, [this, direction] { DeleteAClick(direction); });
    buttons->addWidget(newButton);
    buttons->addWidget(modify);
    buttons->addWidget(remove);
    middle->addLayout(buttons);
    middle->addStretch();
    layout->addLayout(middle, 1);

    layout->addWidget(makeAliasGroup(direction, page));
    return page;
}

QWidget* TFemcy::makeFields(int direction, QWidget* parent) {
    auto* fields = new QWidget(parent);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    Page& p = pages_[static_cast<std::size_t>(direction)];
    // One grid row per text field. f indexes the table's attributes, field_labels and field_ranges
    // alike, so each must have at least edits.size() entries.
    for (std::size_t f = 0; f < p.edits.size(); ++f) {
        const int row = static_cast<int>(f);
        // Named after the table's attribute: Eid_devA, Emask_eq_ecA, ...
        const QString field = named(table().attributes[f].c_str(), direction);
        auto* label = new QLabel(fenwarp::emcy::field_labels[f], fields);
        label->setObjectName("L" + field);
        auto* edit = new QLineEdit(fields);
        edit->setObjectName("E" + field);
        label->setBuddy(edit);
        edit->setToolTip(qstr(table().hint(table().attributes[f])));
        auto* range = new QLabel(fenwarp::emcy::field_ranges[f], fields);
        range->setObjectName("R" + field);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(range, row, 2);
        // textEdited, unlike textChanged, is not emitted by showPage's setText, so only typing
        // changes the editor's inputs.
        connect(edit, &QLineEdit::textEdited, this, [this, direction, f](const QString& text) {
            emcy_.page(direction).inputs[f] = sstr(text);
        });
        p.edits[f] = edit;
    }
    return fields;
}

QWidget* TFemcy::makeAliasGroup(int direction, QWidget* parent) {
    const PageTexts& texts = pageTexts[direction];
    auto* group = new QGroupBox("Allias use", parent);
    group->setToolTip(qstr(table().hint("bypass_set")));
    group->setObjectName(named("Gbbypass_set", direction));
    auto* layout = new QVBoxLayout(group);
    for (int i = 0; i < 3; ++i) {
        auto* heading = new QLabel(texts.heading[i], group);
        heading->setObjectName(named("LAlias", direction) + QString::number(i + 1));
        layout->addWidget(heading);
    }
    Page& p = pages_[static_cast<std::size_t>(direction)];
    p.alias = new QButtonGroup(group);
    for (int alias = 0; alias < 9; ++alias) {
        const AliasButton& b = aliasButtons[alias];
        auto* button = new QRadioButton(b.caption ? b.caption : texts.noTranslate, group);
        button->setObjectName(lowerNamed(b.stem, direction));
        button->setToolTip(aliasHints[alias]);
        // The id is the alias number: idClicked reports it, and showPage looks the button up by
        // state.alias.
        p.alias->addButton(button, alias);
        layout->addWidget(button);
    }
    // Alias 0 shows checked until the first showPage sets the editor's value.
    p.alias->button(0)->setChecked(true);
    connect(p.alias, &QButtonGroup::idClicked, this,
            [this, direction](int alias) { emcy_.page(direction).alias = alias; });
    layout->addStretch();
    return group;
}

// The list has already moved to the clicked row. If fields are pending, showPage first puts the
// selection back on the entry the question concerns. If the user goes back or the apply is
// refused, showPage restores that entry; otherwise the clicked row is loaded and shown.
void TFemcy::LBCanAClick(int direction, int row) {
    if (showing_ || row < 0) return;
    // While the user is asked, the list shows the entry the question is about.
    if (emcy_.pending(direction)) showPage(direction);
    if (!leaveEntry(direction)) return showPage(direction);
    emcy_.show_entry(direction, static_cast<std::size_t>(row));
    showPage(direction);
}

// choose gives the index of the chosen answer, 0 for Apply and 1 for Discard, or nothing for Go
// back, which keeps the entry. Both answers refill the page and report the edit. Apply allows
// leaving only when the editor returns Stored.
bool TFemcy::leaveEntry(int direction) {
    if (!emcy_.pending(direction)) return true;
    const std::optional<std::size_t> answer = QtMessages::choose(
        qstr(emcy_.pending_question(direction)) + "\nApply them to the entry, or discard them?",
        {"Apply", "Discard"}, "Go back");
    if (!answer) return false;
    // Discarding drops the typed fields, and leaving always goes ahead.
    if (*answer == 1) {
        emcy_.discard_pending(direction);
        showPage(direction);
        edited();
        return true;
    }
    // Any reason for refusing the apply goes to the dialog's messages.
    const fenwarp::EntryEdit applied = emcy_.apply_pending(direction, messages());
    showPage(direction);
    edited();
    return applied == fenwarp::EntryEdit::Stored;
}

// Fields changed without Modify on the page left are not forgotten there.
void TFemcy::PageControl1Change(int index) {
    // Nothing is asked when the index did not change or the page left is not a valid index; the
    // new page is only recorded.
    if (index == shownPage_ || shownPage_ < 0 || shownPage_ >= notebook()->count()) {
        shownPage_ = index;
        return;
    }
    if (!leaveEntry(shownPage_)) {
        // The blocker keeps the switch back to the old tab from running this handler again.
        // shownPage_ keeps its value, so the old page stays the page shown.
        const QSignalBlocker quiet(notebook());
        notebook()->setCurrentIndex(shownPage_);
        return;
    }
    shownPage_ = index;
}

// The editor makes the entry from the page's inputs and reports any problem through messages. The
// page is then refilled and the edit reported.
void TFemcy::NewAClick(int direction) {
    emcy_.new_entry(direction, messages());
    showPage(direction);
    edited();
}

void TFemcy::ModifyAClick(int direction) {
    emcy_.modify_entry(direction, messages());
    showPage(direction);
    edited();
}

// Delete takes no messages and, like New and Modify, is followed by a refill and edited().
void TFemcy::DeleteAClick(int direction) {
    emcy_.delete_entry(direction);
    showPage(direction);
    edited();
}

// Refills one page's widgets from the editor's page state: the list items, the selected row, the
// text fields, the enable box and the alias button.
void TFemcy::showPage(int direction) {
    const fenwarp::EmcyPage& state = emcy_.page(direction);
    Page& p = pages_[static_cast<std::size_t>(direction)];
    showing_ = true;
    // The items are rebuilt only when they changed, never under a click on
    // one of them.
    QStringList texts;
    for (const std::string& item : state.items) texts << qstr(item);
    if (listTexts(p.list) != texts) {
        p.list->clear();
        p.list->addItems(texts);
    }
    // With no selected entry, row -1 leaves the list without a current row.
    p.list->setCurrentRow(state.selected ? static_cast<int>(*state.selected) : -1);
    // state.inputs is read at every index of edits, so it must hold at least that many texts.
    for (std::size_t f = 0; f < p.edits.size(); ++f) p.edits[f]->setText(qstr(state.inputs[f]));
    p.enable->setChecked(state.enable);
    // An alias with no button (outside 0 to 8) leaves the checked button as it was.
    if (QAbstractButton* button = p.alias->button(state.alias)) button->setChecked(true);
    showing_ = false;
}

void TFemcy::showEditor() {
    for (int direction = 0; direction < 2; ++direction) showPage(direction);
}

// Acts only on the page shown and on a row the list has. The row is selected through LBCanAClick,
// so pending fields are asked about first. Focus then goes to the field's edit, or to the enable
// box for the direction field, or else to the list.
void TFemcy::locateRecord(int page, const fenwarp::FindingTarget& target) {
    Page& p = pages_[static_cast<std::size_t>(page)];
    const int row = target.position ? static_cast<int>(*target.position) : -1;
    if (notebook()->currentIndex() != page || row < 0 || row >= p.list->count()) return;
    LBCanAClick(page, row);
    const std::optional<std::size_t> selected = emcy_.page(page).selected;
    // The selection differs when the user chose Go back or the apply was refused, and then nothing
    // is focused.
    if (!selected || *selected != static_cast<std::size_t>(row)) return;  // the user went back
    QWidget* focus = p.list;
    const auto& fields = table().attributes;
    for (std::size_t f = 0; f < p.edits.size(); ++f) {
        if (fields[f] == target.field) focus = p.edits[f];
    }
    // bypass_set: its enable bit and its alias.
    if (target.field == fields[table().direction_field]) focus = p.enable;
    focus->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) line->selectAll();
}

// Page 0 is settled before page 1. The first page the user keeps stops the loop, so page 1 is not
// asked about after page 0 was kept.
bool TFemcy::settleEdits() {
    for (int page = 0; page < 2; ++page) {
        if (!leaveEntry(page)) return false;
    }
    return true;
}
