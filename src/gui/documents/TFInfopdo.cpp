/*
 * Dialog for the SDO objects stored for PDOs, with one tab per CAN direction built from tabTexts.
 * Each tab lists the PDOs and the entries stored for the selected PDO, and has index and subindex
 * edits and two radio groups that choose the PDO byte for the object's high and low byte. State
 * lives in the StoredPdoEditor map_, and the widgets forward clicks and typing to it. List
 * selections and buttons go through operate(), which afterwards redraws the tab from the editor
 * with refresh() and marks the dialog edited. Edits not yet applied with Modify SDO are pending:
 * settlePending asks about them before a selection moves, and settleEdits asks for both tabs.
 */
#include "gui/documents/TFInfopdo.h"

#include <QBrush>
#include <QButtonGroup>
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
#include "gui/widgets/bordered_panel.h"
#include "gui/widgets/fbutton.h"
#include "gui/widgets/user_selection.h"

namespace {

// What each tab shows; tab "Can0" holds the PDOs going to CAN 0, whose SDO
// objects are read on CAN 1.
struct TabTexts {
    // Fields ending in Label are caption texts; the others are object names given to the widgets.
    const char* pdoLabel;
    const char* entryList;
    const char* entryLabel;
    const char* index;
    const char* indexLabel;
    const char* subindex;
    const char* subindexLabel;
    const char* high;
    const char* low;
    // Object names, in the order of buttonCaptions and of the handlers array in makeTab.
    const char* buttons[5];  // Delete, New, Modify, Copy, Paste
};

const TabTexts tabTexts[2] = {
    {"Index PDO in CAN0",
     "LSdoCanA",
     "SDO CANB",
     "EindexA",
     "Index SDO CAN1",
     "EsubindexA",
     "Subindex SDO CAN1",
     "PoscompMsbA",
     "PoscompLsbA",
     {"DELETEa", "NewA", "ModifyA", "copyA", "PasteA"}},
    {"Index PDO in CAN1",
     "LSdoCanB",
     "SDO CANA",
     "EindexB",
     "Index SDO CAN0",
     "EsubindexB",
     "Subindex SDO CAN0",
     "PoscompMsbB",
     "PoscompLsbB",
     {"Deleteb", "Newb", "Modifyb", "copyB", "PasteB"}},
};

const char* const buttonCaptions[5] = {"Delete SDO", "New SDO", "Modify SDO", "Copy SDO",
                                       "Paste SDO"};
// The position is the radio button's id: 0 is none, and 1 to 8 are the PDO bytes B1 to B8.
const char* const byteItems[fenwarp::stored_pdo::byte_items] = {"none", "B1", "B2", "B3", "B4",
                                                                "B5",   "B6", "B7", "B8"};

QListWidget* listBox(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLineEdit* edit(const char* name, QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    return line;
}

// With no selection the current row is set to -1 and the selection cleared, so no row of the
// earlier contents stays highlighted.
void setItems(QListWidget* list, const std::vector<std::string>& items,
              std::optional<std::size_t> selected) {
    list->clear();
    for (const std::string& item : items) list->addItem(qstr(item));
    list->setCurrentRow(selected ? static_cast<int>(*selected) : -1);
    if (!selected) list->clearSelection();
}

// What each field holds and its range.
const char* const indexTip = "Index of the SDO object filled from the PDO (0x0000 to 0xFFFF)";
const char* const subindexTip = "Subindex of the SDO object (0 to 255)";
const char* const highTip =
    "poscomp, high nibble: the PDO byte (B1 to B8) that goes into the object's high byte; "
    "none = 0";
const char* const lowTip =
    "poscomp, low nibble: the PDO byte (B1 to B8) that goes into the object's low byte; "
    "none = 0";
const char* const pdoListTip = "The PDOs of this direction, by COB-ID, in rpdodef.xml's order";
const char* const entryListTip =
    "The SDO objects stored for the selected PDO: index/subindex, then the PDO bytes of the "
    "high and the low byte";

// An item the choice does not have (a poscomp nibble above 8) checks none.
void check(QButtonGroup* group, int item) {
    // An exclusive group keeps one button checked, so exclusivity is off while every button is
    // set; this lets an item that matches no id leave all of them unchecked.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == item);
    group->setExclusive(true);
}

// Nothing when selectedRow finds no selected row; otherwise the row, as an index into the editor's
// lists.
std::optional<std::size_t> selectedPosition(const QListWidget* list) {
    const std::optional<int> row = selectedRow(list);
    if (!row) return std::nullopt;
    return static_cast<std::size_t>(*row);
}

}  // namespace

TFInfopdo::TFInfopdo(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
                     QWidget* parent)
    : TableDialog(session.table<fenwarp::StoredPdoEditor>(), session, openExcel, messages,
                  Buttons::ExportsFirst, parent),
      map_(session.table<fenwarp::StoredPdoEditor>()) {
    for (int t = 0; t < 2; ++t) addPage(makeTab(t));
    notebook()->setCurrentIndex(1);  // kept from then on between showings
    // The content keeps its size.
    mainLayout()->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TFInfopdo::makeTab(int t) {
    const TabTexts& texts = tabTexts[t];
    Tab& tab = tabs_[t];
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    auto* correlated = new BorderedPanel(QString("PanelCorrelated%1").arg(t), page);
    auto* lists = new QGridLayout(correlated);
    auto* heading = new QLabel("Correlated", correlated);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet("font-weight: bold;");
    lists->addWidget(heading, 0, 0, 1, 2);
    lists->addWidget(new QLabel(texts.pdoLabel, correlated), 1, 0);
    lists->addWidget(new QLabel(texts.entryLabel, correlated), 1, 1);
    // The PDO list takes its object name from the table's page views, entry t for tab t; at()
    // throws when there are fewer entries.
    tab.pdos = listBox(table().page_views.at(static_cast<std::size_t>(t)), correlated);
    tab.entries = listBox(texts.entryList, correlated);
    tab.pdos->setToolTip(pdoListTip);
    tab.entries->setToolTip(entryListTip);
    // Wide enough for a sample entry text at the widest it is drawn.
    tab.entries->setMinimumWidth(tab.entries->fontMetrics().horizontalAdvance(
        "Sdo00  0x0000/000  none none  (recorded for PDO 0x000)"));
    lists->addWidget(tab.pdos, 2, 0);
    lists->addWidget(tab.entries, 2, 1);
    layout->addWidget(correlated);

    auto* fields = new QVBoxLayout;
    fields->addWidget(new QLabel(texts.indexLabel, page));
    tab.index = edit(texts.index, page);
    tab.index->setToolTip(indexTip);
    fields->addWidget(tab.index);
    fields->addWidget(new QLabel(texts.subindexLabel, page));
    tab.subindex = edit(texts.subindex, page);
    tab.subindex->setToolTip(subindexTip);
    fields->addWidget(tab.subindex);
    fields->addWidget(makeChoice(t, fenwarp::ByteChoice::High, texts.high, "High SDO Byte"));
    fields->addWidget(makeChoice(t, fenwarp::ByteChoice::Low, texts.low, "Low SDO Byte"));
    fields->addStretch();
    layout->addLayout(fields);

    auto* column = new QVBoxLayout;
    // In the order of the buttons' names and captions: Delete, New, Modify, Copy, Paste.
    void (TFInfopdo::*handlers[5])(int) = {&TFInfopdo::DeleteAClick, &TFInfopdo::NewAClick,
                                           &TFInfopdo::ModifyAClick, &TFInfopdo::CopyAClick,
                                           &TFInfopdo::PasteAClick};
    for (int b = 0; b < 5; ++b) {
        auto* button = new FButton(texts.buttons[b], buttonCaptions[b], page);
        // The tab number is captured, so one set of handlers serves both tabs.
        connect(button, &QPushButton::clicked, this, [this, t, h = handlers[b]] { (this->*h)(t); });
        column->addWidget(button);
    }
    column->addStretch();
    layout->addLayout(column);

    // A click, or a selection by keyboard; focus alone clears nothing typed.
    onUserSelection(tab.pdos, [this, t] { LPdoCanAClick(t); });
    onUserSelection(tab.entries, [this, t] { LSdoCanAClick(t); });
    // Both edits go to the editor together on each keystroke. textEdited comes only from typing,
    // so the setText calls in refresh do not mark the dialog edited.
    auto takeEdits = [this, t] {
        map_.set_edits(t, sstr(tabs_[t].index->text()), sstr(tabs_[t].subindex->text()));
        edited();
    };
    connect(tab.index, &QLineEdit::textEdited, this, takeEdits);
    connect(tab.subindex, &QLineEdit::textEdited, this, takeEdits);
    return page;
}

QWidget* TFInfopdo::makeChoice(int t, fenwarp::ByteChoice choice, const char* name,
                               const char* byteText) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QString("Translate in\n%1").arg(byteText), row);
    layout->addWidget(caption);
    auto* box = new QGroupBox("Selected PDO Byte", row);
    box->setObjectName(name);
    box->setToolTip(choice == fenwarp::ByteChoice::High ? highTip : lowTip);
    auto* items = new QGridLayout(box);
    // A reference into tabs_[t], so the new group is stored as that tab's high or low choice.
    QButtonGroup*& group = choice == fenwarp::ByteChoice::High ? tabs_[t].high : tabs_[t].low;
    group = new QButtonGroup(box);
    for (int item = 0; item < fenwarp::stored_pdo::byte_items; ++item) {
        auto* button = new QRadioButton(byteItems[item], box);
        button->setObjectName(QString("%1_%2").arg(name, byteItems[item]));
        group->addButton(button, item);
        // Three radio buttons to a row: item 4 (B4) lands at row 1, column 1.
        items->addWidget(button, item / 3, item % 3);
    }
    // Starts at none until refresh checks the editor's choice.
    check(group, 0);
    // A click changes its own choice only: the other one may show nothing,
    // for a nibble it has no item for, and keeps that nibble.
    connect(group, &QButtonGroup::idClicked, this, [this, t, choice](int item) {
        // The button id is the item: 0 for none, up to 8 for B8.
        map_.choose_byte(t, choice, item);
        edited();
    });
    layout->addWidget(box);
    return row;
}

// The three documents are read from the session's paths; the outcomes come back as references,
// PDOs, then entries.
std::vector<fenwarp::Outcome> TFInfopdo::load() {
    const fenwarp::DocumentPaths& documents = session().context().documents;
    const fenwarp::StoredPdoLoad loaded =
        map_.load({documents.sdo, documents.rpdodef, documents.sdopdo});
    return {loaded.references, loaded.pdos, loaded.entries.outcome};
}

void TFInfopdo::showEditor() {
    for (int t = 0; t < 2; ++t) refresh(t);
}

// Unlike showEditor, this marks the dialog edited after redrawing both tabs.
void TFInfopdo::refreshEditor() {
    for (int t = 0; t < 2; ++t) refresh(t);
    edited();
}

template <typename Operation>
void TFInfopdo::operate(int t, Operation operation) {
    // The redraw sits in a destructor, so it runs after the operation even when the operation
    // leaves by an exception.
    struct Refresh {
        TFInfopdo* dialog;
        int t;
        ~Refresh() {
            dialog->refresh(t);
            dialog->edited();
        }
    } refresh{this, t};
    operation(map_);
}

bool TFInfopdo::settlePending(int t) {
    // With nothing pending, the caller goes on at once.
    if (!map_.pending(t)) return true;
    const fenwarp::StoredPdoTab& state = map_.tab(t);
    const QString question =
        QString(
            "%1: index, subindex or bytes were changed without \"Modify SDO\" (now %2/%3  %4).\n"
            "Apply them to the entry, or discard them?")
            .arg(qstr(map_.entry_text(t, *state.selected_entry)), qstr(state.index_edit),
                 qstr(state.subindex_edit), qstr(fenwarp::poscomp_bytes(state.poscomp())));
    // choose gives nothing for Go back, 0 for Apply and 1 for Discard.
    const std::optional<std::size_t> answer =
        QtMessages::choose(question, {"Apply", "Discard"}, "Go back");
    // The user's click has already moved the list's highlight; refresh puts it back on the
    // selection the editor holds.
    if (!answer) {
        refresh(t);  // the entry stays selected, its edits as they are
        return false;
    }
    // Discard returns without touching the editor, so the caller goes on with its change.
    if (*answer == 1) return true;
    fenwarp::EntryOutcome applied = fenwarp::EntryOutcome::Refused;
    operate(t,
            [&](fenwarp::StoredPdoEditor& editor) { applied = editor.modify_sdo(t, messages()); });
    // Only an applied modification lets the caller go on; a refused one keeps the selection where
    // it was.
    return applied == fenwarp::EntryOutcome::Done;
}

void TFInfopdo::LPdoCanAClick(int t) {
    // Read before settlePending, because its Apply or Go back redraws the tab and would put the
    // list's selection back on the editor's old PDO.
    const std::optional<std::size_t> pdo = selectedPosition(tabs_[t].pdos);
    if (!settlePending(t)) return;
    operate(t, [&](fenwarp::StoredPdoEditor& editor) { editor.pdo_click(t, pdo); });
}

void TFInfopdo::LSdoCanAClick(int t) {
    const std::optional<std::size_t> entry = selectedPosition(tabs_[t].entries);
    // Selecting the entry that is already selected asks nothing about pending edits.
    if (entry == map_.tab(t).selected_entry) return;
    if (!settlePending(t)) return;
    operate(t, [&](fenwarp::StoredPdoEditor& editor) { editor.entry_click(t, entry); });
}

void TFInfopdo::NewAClick(int t) {
    operate(t, [&](fenwarp::StoredPdoEditor& editor) { editor.new_sdo(t, messages()); });
}

void TFInfopdo::ModifyAClick(int t) {
    operate(t, [&](fenwarp::StoredPdoEditor& editor) { editor.modify_sdo(t, messages()); });
}

void TFInfopdo::DeleteAClick(int t) {
    operate(t, [&](fenwarp::StoredPdoEditor& editor) { editor.delete_sdo(t); });
}

void TFInfopdo::CopyAClick(int t) {
    operate(t, [&](fenwarp::StoredPdoEditor& editor) { editor.copy_sdo(t); });
}

void TFInfopdo::PasteAClick(int t) {
    operate(t, [&](fenwarp::StoredPdoEditor& editor) { editor.paste_sdo(t); });
}

void TFInfopdo::refresh(int t) {
    const fenwarp::StoredPdoTab& state = map_.tab(t);
    Tab& tab = tabs_[t];
    // Signals are blocked while the lists are rebuilt, so refilling them runs no selection
    // handler.
    const QSignalBlocker blockPdos(tab.pdos);
    const QSignalBlocker blockEntries(tab.entries);
    setItems(tab.pdos, state.pdo_items(), state.selected_pdo);
    setItems(tab.entries, state.entry_items, state.selected_entry);
    for (int item = 0; item < tab.entries->count(); ++item) {
        const auto n = static_cast<std::size_t>(item);
        QListWidgetItem* shown = tab.entries->item(item);
        // Items are first set from entry_items, then given the editor's full entry text.
        shown->setText(qstr(map_.entry_text(t, n)));
        // An entry a change of rpdodef.xml moved to another PDO.
        if (map_.entry_moved(t, n)) {
            shown->setForeground(QBrush(Qt::red));
            shown->setToolTip(
                "Recorded for another PDO than the one it is listed under: the device fills it "
                "from this PDO. OK asks whether to move it back to its PDO.");
        }
    }
    tab.index->setText(qstr(state.index_edit));
    tab.subindex->setText(qstr(state.subindex_edit));
    // Checking buttons in code emits no click, so refresh never reaches choose_byte.
    check(tab.high, state.high_choice);
    check(tab.low, state.low_choice);
}

void TFInfopdo::locateRecord(int page, const fenwarp::FindingTarget& target) {
    Tab& tab = tabs_[page];
    // A message of the load (an entry moved to another PDO) lets the locate
    // run before the lists are filled: they show what the editor holds.
    refresh(page);
    // Sets the row without signals and reports whether the position names a row in the list; an
    // absent position gives -1 and fails.
    auto select = [](QListWidget* list, const std::optional<std::size_t>& position) {
        const int row = position ? static_cast<int>(*position) : -1;
        if (row < 0 || row >= list->count()) return false;
        // The click is made below, once.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(row);
        return true;
    };
    // A PDO position outside the list locates nothing.
    if (!select(tab.pdos, target.position)) return;
    // Run once, as a click would run it, including the question about pending edits.
    LPdoCanAClick(page);
    QWidget* focus = tab.pdos;
    if (select(tab.entries, target.sub_position)) {
        LSdoCanAClick(page);
        focus = tab.entries;
        QAbstractButton* high = tab.high->checkedButton();
        // The field named by the finding gets the focus; poscomp lands on the checked high-byte
        // button, or on the first one when none is checked. Any other field name leaves the focus
        // on the entry list.
        const std::pair<const char*, QWidget*> fields[] = {
            {"index", tab.index},
            {"subindex", tab.subindex},
            {"poscomp", high != nullptr ? high : tab.high->buttons().front()}};
        for (const auto& [name, widget] : fields) {
            if (target.field == name) focus = widget;
        }
    }
    focus->setFocus();
}

bool TFInfopdo::settleEdits() {
    // Tab 0 is settled first; Go back or a refused Apply there stops before tab 1 is asked.
    for (int page = 0; page < 2; ++page) {
        if (!settlePending(page)) return false;
    }
    return true;
}
