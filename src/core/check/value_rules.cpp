/*
 * Holds the shared field checks. check_values walks each record's packed fields in the table's
 * packing order and asks field_verdict for at most one verdict per field. field_verdict tries
 * conversion first. It then applies the field's own rule if the caller gave one, and otherwise
 * runs the empty check (unless may_be_empty allows an empty field) and then the width check. Other
 * rule files also call the verdict helpers directly.
 */
#include "core/check/value_rules.h"

#include "core/check/record_names.h"

namespace fenwarp {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::optional<Verdict> conversion_verdict(const FieldValue& value, std::size_t width) {
    if (value.converts()) return std::nullopt;
    return Verdict{Severity::Error, quoted(value.text) +
                                        " is not a number; the compile reports a conversion "
                                        "error and packs " +
                                        hex(static_cast<std::uint32_t>(field_max(width)))};
}

std::optional<Verdict> width_verdict(const FieldValue& value, std::size_t width) {
    if (!value.number) return std::nullopt;
    const std::int64_t max = field_max(width);
    // The accepted range is 0 to field_max(width), so negative numbers fail too. The message names
    // what value() & max keeps; e.g. with a max of 0xFF, 0x1234 keeps 0x34.
    if (*value.number >= 0 && *value.number <= max) return std::nullopt;
    const auto kept = static_cast<std::uint32_t>(value.value() & max);
    return Verdict{Severity::Error, quoted(value.text) + " does not fit the " +
                                        std::to_string(width) + "-byte field (0 to " +
                                        hex(static_cast<std::uint32_t>(max)) +
                                        "); the compile keeps only " + hex(kept)};
}

std::optional<Verdict> empty_verdict(const FieldValue& value, std::size_t width) {
    if (!value.empty()) return std::nullopt;
    return Verdict{Severity::Error, "empty; the compile packs " +
                                        hex(static_cast<std::uint32_t>(field_max(width))) +
                                        " without a message"};
}

// The returned rule captures severity and note by value, so it stays usable after the caller's
// note is gone. The note is appended unchanged to the message.
ValueRule node_id_rule(Severity severity, const std::string& note) {
    return [severity, note](const FieldValue& value) -> std::optional<Verdict> {
        const std::int64_t id = value.value();
        // As a field rule, this replaces the empty and width checks. An empty text is therefore
        // judged here on value() and named as empty in the message.
        if (id >= 1 && id <= 127) return std::nullopt;
        const std::string what =
            value.empty() ? "empty (packed as 255)" : "node ID " + quoted(value.text);
        return Verdict{severity, what + " is outside 1..127, the node IDs CANopen allows" + note};
    };
}

namespace {

// A packed field: its attribute and its width in bytes.
struct Field {
    // This is a reference into the table's attribute list, so a Field must not outlive the table
    // description it came from.
    const std::string& attribute;
    std::size_t width;
};

std::optional<Verdict> field_verdict(const FieldValue& value, const Field& field,
                                     const std::map<std::string, ValueRule>& rules,
                                     const EmptyAllowed& may_be_empty) {
    if (std::optional<Verdict> v = conversion_verdict(value, field.width)) return v;
    // A found rule is final: its result is returned, whether a verdict or none, and the empty and
    // width checks are skipped for that field.
    if (auto rule = rules.find(field.attribute); rule != rules.end()) return rule->second(value);
    // Without a may_be_empty callback, every field must be filled.
    if (!may_be_empty || !may_be_empty(field.attribute)) {
        if (std::optional<Verdict> v = empty_verdict(value, field.width)) return v;
    }
    return width_verdict(value, field.width);
}

}  // namespace

void check_values(const CheckedTable& table, const std::map<std::string, ValueRule>& rules,
                  std::vector<Finding>& findings, const EmptyAllowed& may_be_empty) {
    for (const CheckedRecord& record : table.records) {
        const std::vector<std::size_t>& widths = table.table->packing.widths;
        // attributes[f] is taken for each index of packing.widths, so attributes needs at least as
        // many entries as widths.
        for (std::size_t f = 0; f < widths.size(); ++f) {
            const Field field{table.table->attributes[f], widths[f]};
            const FieldValue value = table.value(record, field.attribute);
            if (std::optional<Verdict> v = field_verdict(value, field, rules, may_be_empty)) {
                findings.push_back(
                    record_finding(table, record, field.attribute, v->severity, v->reason));
            }
        }
    }
}

}  // namespace fenwarp
