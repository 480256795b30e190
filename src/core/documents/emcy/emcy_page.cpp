/*
 * Holds one page of the EMCY dialog: entries and their list box items kept side by side, a
 * selected position whose entry show copies into the inputs, check box and alias group, and
 * entry_from_inputs for the way back. pending_fields compares these two directions to tell which
 * fields a Modify would change.
 */
#include "core/documents/emcy/emcy_page.h"

namespace fenwarp {

namespace {

// The alias group has nine buttons; higher values check none of them.
constexpr int alias_buttons = 9;

}  // namespace

void EmcyPage::clear() {
    list.clear();
    items.clear();
    selected.reset();
    // Every input becomes empty, which entry_from_inputs would turn into "0" in each field.
    inputs = {};
    enable = false;
    alias = 0;
}

void EmcyPage::append(TClEmcy entry, std::string item) {
    list.push_back(std::move(entry));
    items.push_back(std::move(item));
}

void EmcyPage::show(std::size_t position) {
    selected = position;
    const TClEmcy& entry = list.at(position);
    inputs = entry.fields;
    enable = entry.enable;
    // An alias_sel of 9 or more, which only a document gives, leaves the previously checked button
    // as it was.
    if (entry.alias_sel >= 0 && entry.alias_sel < alias_buttons) alias = entry.alias_sel;
}

TClEmcy EmcyPage::entry_from_inputs() const {
    TClEmcy entry;
    for (std::size_t f = 0; f < inputs.size(); ++f) {
        entry.fields[f] = inputs[f].empty() ? "0" : inputs[f];
    }
    entry.enable = enable;
    entry.alias_sel = alias;
    return entry;
}

std::vector<std::string> EmcyPage::pending_fields() const {
    // A selection past the end of the list counts as no selection.
    if (!selected || *selected >= list.size()) return {};
    const TClEmcy& entry = list[*selected];
    const TClEmcy typed = entry_from_inputs();
    std::vector<std::string> labels;
    for (std::size_t f = 0; f < typed.fields.size(); ++f) {
        if (typed.fields[f] != entry.fields[f]) labels.emplace_back(emcy::field_labels[f]);
    }
    if (typed.enable != entry.enable) labels.emplace_back(emcy::enable_label);
    // An alias no button shows leaves the group as it was: that is no edit.
    if (entry.alias_sel < alias_buttons && typed.alias_sel != entry.alias_sel) {
        labels.emplace_back(emcy::alias_label);
    }
    return labels;
}

}  // namespace fenwarp
