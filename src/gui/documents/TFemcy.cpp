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

// The label and shown range of each input field, in the order of the entry's
// text fields; the field names follow the table's attributes.
struct FieldTexts {
    const char* label;
    const char* range;
};

const FieldTexts fieldTexts[fenwarp::TClEmcy::text_field_count] = {
    {"ID_EMCY", "(1..127)"},
    {"Mask_error_code", "(0..65535)"},
    {"MAsk_error_Reg", "(0..255)"},
    {"Mask_Manu1", "(0..65535)"},
    {"Mask_Manu2", "(0..65535)"},
    {"Mask_Manu3", "(0..255)"},
    {"Enabled_mask_error_code", "(0..65535)"},
    {"Enabled_mask_error_Reg", "(0..255)"},
    {"Enabled_Mask_Manu1", "(0..65535)"},
    {"Enabled_Mask_Manu2", "(0..65535)"},
    {"Enabled_Mask_Manu3", "(0..255)"},
};

struct PageTexts {
    const char* suffix;  // of every component name: "A" or "B"
    const char* enable;
    const char* heading[3];  // the alias group's fixed texts
    const char* noTranslate;
    const char* modify;
};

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

QString named(const char* stem, int direction) {
    return QString(stem) + pageTexts[direction].suffix;
}

QString lowerNamed(const char* stem, int direction) {
    return QString(stem) + QString(pageTexts[direction].suffix).toLower();
}

QStringList listTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace

TFemcy::TFemcy(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
               QWidget* parent)
    : TableDialog(session.table<fenwarp::EmcyEditor>(), session, openExcel, messages,
                  Buttons::ExportsFirst, parent),
      emcy_(session.table<fenwarp::EmcyEditor>()) {
    for (int direction = 0; direction < 2; ++direction) addPage(makePage(direction));
    notebook()->setCurrentIndex(0);  // kept from then on between showings
}

QWidget* TFemcy::makePage(int direction) {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    Page& p = pages_[static_cast<std::size_t>(direction)];

    p.list = new QListWidget(page);
    p.list->setObjectName(table().page_views.at(static_cast<std::size_t>(direction)));
    p.list->setSelectionMode(QAbstractItemView::SingleSelection);
    p.list->setMaximumWidth(140);
    // A click shows the entry again even on the item already selected; the
    // arrow keys move the selection. Focus entering the list shows nothing, so
    // what was typed for a New stays.
    onUserSelection(p.list, [this, direction, list = p.list] {
        LBCanAClick(direction, selectedRow(list).value_or(-1));
    });
    layout->addWidget(p.list);

    auto* middle = new QVBoxLayout;
    middle->addWidget(makeFields(direction, page));
    p.enable = new QCheckBox(pageTexts[direction].enable, page);
    p.enable->setObjectName(lowerNamed("enable", direction));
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
    for (std::size_t f = 0; f < p.edits.size(); ++f) {
        const int row = static_cast<int>(f);
        // Named after the table's attribute: Eid_devA, Emask_eq_ecA, ...
        const QString field = named(table().attributes[f].c_str(), direction);
        auto* label = new QLabel(fieldTexts[f].label, fields);
        label->setObjectName("L" + field);
        auto* edit = new QLineEdit(fields);
        edit->setObjectName("E" + field);
        label->setBuddy(edit);
        auto* range = new QLabel(fieldTexts[f].range, fields);
        range->setObjectName("R" + field);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(range, row, 2);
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
        p.alias->addButton(button, alias);
        layout->addWidget(button);
    }
    p.alias->button(0)->setChecked(true);
    connect(p.alias, &QButtonGroup::idClicked, this,
            [this, direction](int alias) { emcy_.page(direction).alias = alias; });
    layout->addStretch();
    return group;
}

void TFemcy::LBCanAClick(int direction, int row) {
    if (showing_ || row < 0) return;
    emcy_.show_entry(direction, static_cast<std::size_t>(row));
    showPage(direction);
}

void TFemcy::NewAClick(int direction) {
    emcy_.new_entry(direction, messages());
    showPage(direction);
}

void TFemcy::ModifyAClick(int direction) {
    emcy_.modify_entry(direction, messages());
    showPage(direction);
}

void TFemcy::DeleteAClick(int direction) {
    emcy_.delete_entry(direction);
    showPage(direction);
}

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
    p.list->setCurrentRow(state.selected ? static_cast<int>(*state.selected) : -1);
    for (std::size_t f = 0; f < p.edits.size(); ++f) p.edits[f]->setText(qstr(state.inputs[f]));
    p.enable->setChecked(state.enable);
    if (QAbstractButton* button = p.alias->button(state.alias)) button->setChecked(true);
    showing_ = false;
}

void TFemcy::showEditor() {
    for (int direction = 0; direction < 2; ++direction) showPage(direction);
}

void TFemcy::locateRecord(int page, const fenwarp::FindingTarget& target) {
    Page& p = pages_[static_cast<std::size_t>(page)];
    const int row = target.position ? static_cast<int>(*target.position) : -1;
    if (row < 0 || row >= p.list->count()) return;
    LBCanAClick(page, row);
    QWidget* focus = p.list;
    const auto& fields = table().attributes;
    for (std::size_t f = 0; f < p.edits.size(); ++f) {
        if (fields[f] == target.field) focus = p.edits[f];
    }
    // bypass_set: its enable bit and its alias.
    if (target.field == fields[table().direction_field]) focus = p.enable;
    focus->setFocus();
}
