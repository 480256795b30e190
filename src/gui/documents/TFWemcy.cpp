/*
 * Edits EMCY words on two pages, one per CAN port, each a tree of words with their bit nodes
 * beside line edits for the word fields and the bit fields. Every keystroke in a line edit is
 * written straight into the editor's page state. Tree selections and the New, Modify and Delete
 * buttons call the editor first, then redraw tree items, selection and fields from what it holds.
 * Fields changed without Modify are settled through leaveNode before a node, a page or the dialog
 * is left. Programmatic changes to a tree run under a QSignalBlocker, so only the user's
 * selections reach TWCanAChange.
 */
#include "gui/documents/TFWemcy.h"

#include <charconv>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/documents/emcyword/emcy_word_messages.h"
#include "gui/documents/emcy_word_icons.h"
#include "gui/qt_messages.h"
#include "gui/widgets/fbutton.h"
#include "gui/widgets/user_selection.h"

namespace {

namespace labels = fenwarp::emcy_word_messages;

// The suffix of the component names of each page.
const char* const suffixes[2] = {"A", "B"};

// Appends "A" for page 0 or "B" for page 1, so named("Esubindex", 1) gives "EsubindexB"; suffixes
// has two entries, so page must be 0 or 1.
QString named(const char* stem, int page) {
    return QString(stem) + suffixes[page];
}

// A bit field's tooltip: the catalogue's hint of that field of the selected
// bit; with no bit selected, what the field holds for any bit.
QString bitHint(const fenwarp::TableDescription& table, std::optional<std::size_t> bit,
                const char* suffix) {
    // With no bit selected, bit 0's hint is read; bit 3 with suffix "_b1" reads the key "bit3_b1".
    // Without a bit, only the text after the first ", " is kept, or the whole hint when it has
    // none.
    const std::string hint = table.hint("bit" + std::to_string(bit.value_or(0)) + suffix);
    if (bit) return qstr(hint);
    const std::size_t what = hint.find(", ");
    return qstr(what == std::string::npos ? hint : hint.substr(what + 2));
}

// The lambda holds text by reference, so the string must outlive the line; here it is always a
// field of the editor's page state. The line is the connection's context, so the connection ends
// when the line is destroyed.
QLineEdit* field(const QString& name, QWidget* parent, std::string& text) {
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    // Every keystroke reaches the editor, which keeps the fields as typed.
    QObject::connect(line, &QLineEdit::textChanged, line,
                     [&text](const QString& typed) { text = sstr(typed); });
    return line;
}

// Lines whose text already matches are left alone, so a line the user is typing in keeps its
// cursor, and no textChanged writes the same string back.
void setText(QLineEdit* line, const std::string& text) {
    const QString shown = qstr(text);
    if (line->text() != shown) line->setText(shown);
}

}  // namespace

// The base class and words_ receive the same editor from the session.
TFWemcy::TFWemcy(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
                 QWidget* parent)
    : TableDialog(session.table<fenwarp::EmcyWordEditor>(), session, openExcel, messages,
                  Buttons::OkFirst, parent),
      words_(session.table<fenwarp::EmcyWordEditor>()) {
    resize(640, 480);
    // Pages are added in order, so the notebook's tab index equals the page index.
    for (int page = 0; page < 2; ++page) addPage(makePage(page));
    // This runs before currentChanged is connected, so PageControl1Change is not called, and
    // shownPage_ already starts at 1.
    notebook()->setCurrentIndex(1);  // kept from then on between showings
    connect(notebook(), &QTabWidget::currentChanged, this, &TFWemcy::PageControl1Change);
    // Return in a field presses no button: neither New nor OK by surprise.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    showFields();
}

QWidget* TFWemcy::makePage(int page) {
    auto* sheet = new QWidget(this);
    auto* layout = new QHBoxLayout(sheet);
    Page& p = pages_[page];
    p.tree = new QTreeWidget(sheet);
    // The tree's object name is the table's view name for this page; at() throws when the table
    // lists fewer views.
    p.tree->setObjectName(table().page_views.at(static_cast<std::size_t>(page)));
    p.tree->setHeaderHidden(true);
    p.tree->setColumnCount(1);
    p.tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.tree->setSelectionMode(QAbstractItemView::SingleSelection);
    p.tree->setMinimumWidth(220);
    p.tree->setToolTip(page == 0
                           ? "The words fed by EMCYs on CAN 0: W<n>  index/subindex dev <node ID>"
                           : "The words fed by EMCYs on CAN 1: W<n>  index/subindex dev <node ID>");
    // A node the user selects; focus entering the tree selects none, so the
    // fields typed for a New stay.
    onSelectionChange(p.tree, [this, page](QTreeWidgetItem* item) { TWCanAChange(page, item); });
    // Del on the tree deletes the selected word, as the page's Delete does.
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), p.tree);
    // Only while the tree has focus, so Del in a line edit still deletes text.
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this, page] { deleteBClick(page); });
    // The tree and the right-hand column each get stretch 1 and share the width equally.
    layout->addWidget(p.tree, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(makeWordGroup(page));
    right->addWidget(makeBitGroup(page));
    right->addWidget(makeButtons(page));
    right->addStretch();
    layout->addLayout(right, 1);
    return sheet;
}

QWidget* TFWemcy::makeWordGroup(int page) {
    const labels::PageLabels& captions = labels::page_labels[page];
    Page& p = pages_[page];
    // The line edits write into these fields of the editor's page state.
    fenwarp::WordFields& fields = state(page).word_fields;
    p.wordGroup = new QGroupBox(this);
    p.wordGroup->setObjectName(named("GBword_emcy_bitmap", page));
    auto* grid = new QGridLayout(p.wordGroup);
    p.index_addrm = field(named("Eindex_addrm", page), p.wordGroup, fields.index_addrm);
    p.subindex = field(named("Esubindex", page), p.wordGroup, fields.subindex);
    p.devid = field(named("Edevid", page), p.wordGroup, fields.devid);
    p.index_addrm->setToolTip(qstr(table().hint("index_addrm")));
    p.subindex->setToolTip(qstr(table().hint("subindex")));
    p.devid->setToolTip(qstr(table().hint("devid")));
    const std::pair<const char*, QLineEdit*> rows[] = {{captions.index_addrm, p.index_addrm},
                                                       {captions.subindex, p.subindex},
                                                       {captions.devid, p.devid}};
    int row = 0;
    for (const auto& [label, line] : rows) {
        auto* caption = new QLabel(label, p.wordGroup);
        // The label's mnemonic moves focus to its line.
        caption->setBuddy(line);
        grid->addWidget(caption, row, 0);
        grid->addWidget(line, row++, 1);
    }
    return p.wordGroup;
}

QWidget* TFWemcy::makeBitGroup(int page) {
    Page& p = pages_[page];
    fenwarp::BitFields& fields = state(page).bit_fields;
    p.bitGroup = new QGroupBox(this);
    p.bitGroup->setObjectName(named("Gbebm", page));
    auto* grid = new QGridLayout(p.bitGroup);
    p.b0 = field(named("Eb0", page), p.bitGroup, fields.b0);
    p.b1 = field(named("Eb1", page), p.bitGroup, fields.b1);
    p.poscomp = field(named("Eposcomp", page), p.bitGroup, fields.emcy_byte1);
    // Object names are "EposcompA2" or "EposcompB2": the suffix comes before the "2".
    p.poscomp2 = field(named("Eposcomp", page) + "2", p.bitGroup, fields.emcy_byte2);
    p.poscomp->setToolTip(
        "Number of the first EMCY data byte the bit looks at (0..7); "
        "stored as Emcy byte 1 x 16 + Emcy Byte 2");
    p.poscomp2->setToolTip(
        "Number of the second EMCY data byte the bit looks at (0..7); added, not masked: "
        "1 and 20 are stored as 36, shown again as 2 and 4");
    // Each mask beside the EMCY byte it applies to.
    const std::pair<const char*, QLineEdit*> cells[2][2] = {
        {{labels::b0_label, p.b0}, {labels::emcy_byte1_label, p.poscomp}},
        {{labels::page_labels[page].b1, p.b1}, {labels::emcy_byte2_label, p.poscomp2}}};
    // A label goes in column 2*column and its line in the next, so row 0 holds, left to right,
    // b0's label, b0, the first byte's label and poscomp.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const auto& [label, line] = cells[row][column];
            auto* caption = new QLabel(label, p.bitGroup);
            caption->setBuddy(line);
            grid->addWidget(caption, row, 2 * column);
            grid->addWidget(line, row, 2 * column + 1);
        }
    }
    return p.bitGroup;
}

QWidget* TFWemcy::makeButtons(int page) {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* newButton = new FButton(named("new", page), "New", bar);
    auto* modify = new FButton(named("modify", page), "Modify", bar);
    auto* remove = new FButton(named("delete", page), "Delete", bar);
    for (FButton* button : {newButton, modify, remove}) layout->addWidget(button);
    connect(newButton, &QPushButton::clicked, this, [this, page] { newBClick(page); });
    connect(modify, &QPushButton::clicked, this, [this, page] { modifyBClick(page); });
    connect(remove, &QPushButton::clicked, this, [this, page] { deleteBClick(page); });
    return bar;
}

// at() throws for any page other than 0 or 1.
fenwarp::EmcyWordPage& TFWemcy::state(int page) {
    return words_.pages.at(static_cast<std::size_t>(page));
}

void TFWemcy::showEditor() {
    for (int page = 0; page < 2; ++page) fillTree(page);
    showFields();
}

// Expanded flags are saved by position, since fillTree rebuilds every item collapsed; when an undo
// inserts or removes a word in the middle, the words after it take their neighbours' flags, and
// extra words stay collapsed.
void TFWemcy::refreshEditor() {
    for (int page = 0; page < 2; ++page) {
        QTreeWidget* tree = pages_[page].tree;
        std::vector<bool> open;
        for (int w = 0; w < tree->topLevelItemCount(); ++w) {
            open.push_back(tree->topLevelItem(w)->isExpanded());
        }
        fillTree(page);
        const QSignalBlocker quiet(tree);
        for (int w = 0; w < tree->topLevelItemCount() && w < static_cast<int>(open.size()); ++w) {
            tree->topLevelItem(w)->setExpanded(open[static_cast<std::size_t>(w)]);
        }
        showSelection(page);
    }
    showFields();
}

void TFWemcy::TWCanAChange(int page, QTreeWidgetItem* current) {
    // The tree has already moved to the clicked item; the editor still holds the previous node.
    const std::optional<std::size_t> node = nodeOf(current);
    if (node != state(page).tree.selected() && words_.pending(page)) {
        // While the user is asked, the tree shows the node the question is about.
        showSelection(page);
        // On Go back or a refused apply, the tree stays on the old node.
        if (!leaveNode(page)) return;
        // Only after the pending fields were applied or discarded does the editor move to the
        // clicked node, and the tree follows it.
        words_.show_node(page, node);
        showSelection(page);
        showFields();
        return;
    }
    // Nothing pending, or the same node: the editor simply follows the tree.
    words_.show_node(page, node);
    showFields();
}

bool TFWemcy::leaveNode(int page) {
    if (!words_.pending(page)) return true;
    // choose returns the index of the chosen button, 0 for Apply and 1 for Discard, or nothing for
    // Go back.
    const std::optional<std::size_t> answer =
        QtMessages::choose(qstr(words_.pending_question(page)) + "\nApply them, or discard them?",
                           {"Apply", "Discard"}, "Go back");
    if (!answer) return false;
    if (*answer == 1) {
        words_.discard_pending(page);
        showFields();
        edited();
        return true;
    }
    // apply_pending reports problems through messages; captions are redrawn because the applied
    // fields may change a word's key.
    const fenwarp::WordEdit applied = words_.apply_pending(page, messages());
    showCaptions(page);
    showFields();
    edited();
    // Any result other than Stored keeps the node selected.
    return applied == fenwarp::WordEdit::Stored;
}

// Fields changed without Modify on the page left are not forgotten there.
void TFWemcy::PageControl1Change(int index) {
    // The same page again, or no valid earlier page, only records the index.
    if (index == shownPage_ || shownPage_ < 0 || shownPage_ >= notebook()->count()) {
        shownPage_ = index;
        return;
    }
    if (!leaveNode(shownPage_)) {
        // The signal is blocked while the old tab is restored, so this handler does not run again;
        // shownPage_ keeps the page left in place.
        const QSignalBlocker quiet(notebook());
        notebook()->setCurrentIndex(shownPage_);
        return;
    }
    shownPage_ = index;
}

// New selects the word it adds: a bit's fields changed without Modify are
// asked about first. Word fields typed on a word node are the new word's.
void TFWemcy::newBClick(int page) {
    const std::optional<std::size_t> selected = state(page).tree.selected();
    // Only a selected bit node asks first; on a word node or with nothing selected, the typed word
    // fields go to the new word.
    if (selected && fenwarp::bit_of_node(*selected) && !leaveNode(page)) return;
    if (words_.new_word(page, messages())) {
        // The new word is the last one, so only its item is added; the other words keep their
        // expanded state.
        addWordItem(page, state(page).words.size() - 1);
        showSelection(page);
        showFields();
        edited();
    }
}

void TFWemcy::modifyBClick(int page) {
    // The result is not checked; captions and fields are redrawn from whatever the editor now
    // holds.
    words_.modify(page, messages());
    showCaptions(page);
    showFields();
    edited();
}

void TFWemcy::deleteBClick(int page) {
    // The selection is read before delete_word changes it; its word index locates the item to
    // remove, whether a word or one of its bits was selected.
    const std::optional<std::size_t> selected = state(page).tree.selected();
    if (!words_.delete_word(page)) return;
    QTreeWidget* tree = pages_[page].tree;
    const QSignalBlocker quiet(tree);
    // Deleting the top-level item removes it and its bit children from the tree, without emitting
    // selection signals while the blocker holds.
    delete tree->topLevelItem(static_cast<int>(fenwarp::word_of_node(*selected)));
    showSelection(page);
    showFields();
    edited();
}

void TFWemcy::showCaptions(int page) {
    QTreeWidget* tree = pages_[page].tree;
    for (int w = 0; w < tree->topLevelItemCount(); ++w) {
        // Only word nodes are redrawn; bit captions are left as built.
        const QString caption =
            qstr(words_.node_caption(page, fenwarp::word_node(static_cast<std::size_t>(w))));
        if (tree->topLevelItem(w)->text(0) != caption) tree->topLevelItem(w)->setText(0, caption);
    }
}

void TFWemcy::fillTree(int page) {
    QTreeWidget* tree = pages_[page].tree;
    // Blocked so that clearing and rebuilding never reach TWCanAChange and move the editor's
    // selection.
    const QSignalBlocker quiet(tree);
    tree->clear();
    for (std::size_t word = 0; word < state(page).words.size(); ++word) addWordItem(page, word);
    showSelection(page);
}

void TFWemcy::addWordItem(int page, std::size_t word) {
    const std::vector<fenwarp::WordTreeNode>& nodes = state(page).tree.nodes();
    // Nodes lie flat in the editor: the word's node comes first and its bit nodes follow, through
    // first + nodes_per_word - 1.
    const std::size_t first = fenwarp::word_node(word);
    QTreeWidget* tree = pages_[page].tree;
    const QSignalBlocker quiet(tree);
    auto* item = new QTreeWidgetItem(tree, {qstr(words_.node_caption(page, first))});
    item->setIcon(0, wordNodeIcon());
    // Creates nodes_per_word - 1 bit children, each captioned from the editor's tree node.
    for (std::size_t n = first + 1; n < first + fenwarp::nodes_per_word; ++n) {
        auto* bit = new QTreeWidgetItem(item, {qstr(nodes.at(n).caption())});
        bit->setIcon(0, bitNodeIcon());
    }
}

// Puts the tree's current item where the editor's selection is.
void TFWemcy::showSelection(int page) {
    QTreeWidget* tree = pages_[page].tree;
    const QSignalBlocker quiet(tree);
    const std::optional<std::size_t> node = state(page).tree.selected();
    // No selected node in the editor: no current item and nothing selected in the tree.
    if (!node) {
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
        return;
    }
    // The word's top-level item, then its child when the node is one of its bits.
    QTreeWidgetItem* item = tree->topLevelItem(static_cast<int>(fenwarp::word_of_node(*node)));
    if (const std::optional<std::size_t> bit = fenwarp::bit_of_node(*node)) {
        item = item->child(static_cast<int>(*bit));
    }
    tree->setCurrentItem(item);
}

// Both pages are redrawn on every call, as any one action may change both.
void TFWemcy::showFields() {
    const fenwarp::EmcyWordEditor& editor = words_;
    for (int page = 0; page < 2; ++page) {
        Page& p = pages_[page];
        const fenwarp::EmcyWordPage& s = state(page);
        p.wordGroup->setTitle(qstr(editor.word_group_caption));
        p.bitGroup->setTitle(qstr(editor.bit_group_caption));
        setText(p.index_addrm, s.word_fields.index_addrm);
        setText(p.subindex, s.word_fields.subindex);
        setText(p.devid, s.word_fields.devid);
        setText(p.b0, s.bit_fields.b0);
        setText(p.b1, s.bit_fields.b1);
        setText(p.poscomp, s.bit_fields.emcy_byte1);
        setText(p.poscomp2, s.bit_fields.emcy_byte2);
        const std::optional<std::size_t> node = s.tree.selected();
        // A word node or no selection gives no bit, so b0 and b1 show the generic hint.
        const std::optional<std::size_t> bit = node ? fenwarp::bit_of_node(*node) : std::nullopt;
        p.b0->setToolTip(bitHint(table(), bit, "_b0"));
        p.b1->setToolTip(bitHint(table(), bit, "_b1"));
    }
}

std::optional<std::size_t> TFWemcy::nodeOf(QTreeWidgetItem* item) const {
    if (item == nullptr) return std::nullopt;
    if (QTreeWidgetItem* word = item->parent()) {
        const int w = word->treeWidget()->indexOfTopLevelItem(word);
        // The inverse of addWordItem's layout: child 2 of a word whose node is n gives n + 3.
        return fenwarp::word_node(static_cast<std::size_t>(w)) +
               static_cast<std::size_t>(word->indexOfChild(item)) + 1;
    }
    return fenwarp::word_node(
        static_cast<std::size_t>(item->treeWidget()->indexOfTopLevelItem(item)));
}

namespace {

// The bit a field of a word names: "bit5_b1" is bit 5; -1 for a word field.
int bitOfField(const std::string& field) {
    // from_chars leaves bit untouched when no digits follow "bit", so such a field stays -1; for
    // "bit5_b1" it reads 5 and stops at the underscore.
    int bit = -1;
    if (field.starts_with("bit"))
        std::from_chars(field.data() + 3, field.data() + field.size(), bit);
    return bit;
}

}  // namespace

void TFWemcy::locateRecord(int page, const fenwarp::FindingTarget& target) {
    Page& p = pages_[page];
    // A target without a position, or outside the tree, locates nothing.
    const int word = target.position ? static_cast<int>(*target.position) : -1;
    if (word < 0 || word >= p.tree->topLevelItemCount()) return;
    if (notebook()->currentIndex() != page) return;  // the user went back
    QTreeWidgetItem* item = p.tree->topLevelItem(word);
    const int bit =
        target.sub_position ? static_cast<int>(*target.sub_position) : bitOfField(target.field);
    // A bit outside the word's children falls back to the word node.
    if (bit >= 0 && bit < item->childCount()) {
        item->setExpanded(true);
        item = item->child(bit);
    }
    // Selecting it shows it, as the user's selection does.
    p.tree->setCurrentItem(item);
    // After Go back or a refused apply, the editor's selection differs from the item and locating
    // stops.
    if (state(page).tree.selected() != nodeOf(item)) return;  // the user went back
    p.tree->scrollToItem(item);
    // A bit's field ends in _b0, _b1 or _poscomp: "bit5_b1".
    const std::string& field = target.field;
    QWidget* focus = p.tree;
    // Matched by suffix, with later entries winning, so "bit5_b1" focuses b1; an empty or
    // unmatched field leaves the focus on the tree.
    const std::pair<const char*, QLineEdit*> lines[] = {{"index_addrm", p.index_addrm},
                                                        {"subindex", p.subindex},
                                                        {"devid", p.devid},
                                                        {"_b0", p.b0},
                                                        {"_b1", p.b1},
                                                        {"_poscomp", p.poscomp}};
    for (const auto& [name, line] : lines) {
        if (!field.empty() && field.ends_with(name)) focus = line;
    }
    focus->setFocus();
    // A focused line has its text selected, ready to be retyped.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) line->selectAll();
}

bool TFWemcy::settleEdits() {
    for (int page = 0; page < 2; ++page) {
        // Page 0 is settled first; a false there returns without asking about page 1.
        if (!leaveNode(page)) return false;
    }
    return true;
}
