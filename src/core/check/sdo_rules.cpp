/*
 * Checks the SDO table. conf, devIDB and nbyteB go through their own rules, and every other packed
 * field gets the default checks. After that, a scan of each page's virtual objects reports repeats
 * and objects in the communication profile area. check_sdo runs check_values first and
 * check_virtual_objects second, and both append to one findings vector.
 */
#include <map>
#include <tuple>
#include <utility>

#include "core/check/record_names.h"
#include "core/check/rules.h"
#include "core/check/value_rules.h"

namespace fenwarp {
namespace {

// An expedited SDO transfer carries 1 to 4 bytes.
std::optional<Verdict> nbyte_verdict(const FieldValue& value) {
    const std::int64_t n = value.value();
    // This rule replaces the empty and width checks, so any converted value outside 1 to 4, e.g. 0
    // or 5, ends up as this error.
    if (n >= 1 && n <= 4) return std::nullopt;
    return Verdict{Severity::Error, "byte count " + quoted(value.text) +
                                        " is outside 1..4, what an expedited SDO transfer "
                                        "carries"};
}

// conf holds the direction in bit 0 and the RW flag in bit 4; the dialog
// writes 0, 1, 16 and 17 only.
std::optional<Verdict> conf_verdict(const FieldValue& value) {
    // Clearing bits 0 and 4 leaves zero only for 0, 1, 16 and 17. For example, 2 leaves 2 and is
    // reported, and a negative value keeps its high bits and is reported too.
    if ((value.value() & ~std::int64_t{0x11}) == 0) return std::nullopt;
    return Verdict{Severity::Error, "conf " + quoted(value.text) +
                                        " is no direction and RW code: only 0, 1, 16 and 17 "
                                        "(RW 0 or 1) are defined"};
}

void check_virtual_objects(const CheckedTable& sdo, std::vector<Finding>& findings) {
    // (page, index, subindex) -> the record that defines it first
    std::map<std::tuple<int, std::uint16_t, std::uint8_t>, const CheckedRecord*> defined;
    for (const CheckedRecord& record : sdo.records) {
        const FieldValue index = sdo.value(record, "IndexA");
        const FieldValue subindex = sdo.value(record, "SubindexA");
        // Records whose index or subindex did not convert are skipped, because check_values
        // reports them.
        if (!index.number || !subindex.number) continue;
        const std::uint16_t i = index.packed();
        // The cast keeps the low 8 bits of the packed subindex, so subindex texts that agree in
        // that byte name the same object.
        const auto s = static_cast<std::uint8_t>(subindex.packed());
        const std::string object = hex(i) + " sub " + std::to_string(s);
        // The page is part of the key, so the same object on both pages is no repeat. The first
        // record stays in the map, and each later one is reported against it.
        auto [first, added] = defined.try_emplace({record.page, i, s}, &record);
        if (!added) {
            findings.push_back(record_finding(
                sdo, record, "IndexA", Severity::Error,
                "virtual object " + object + " is already defined at " +
                    record_label(sdo, *first->second) +
                    " of this page; the gateway serves a request for it one way only"));
        }
        // This test runs for every record, repeats included, so a repeated object in this area
        // gets both the error and this warning.
        if (i >= 0x1000 && i <= 0x1FFF) {
            findings.push_back(record_finding(
                sdo, record, "IndexA", Severity::Warning,
                "virtual object " + object +
                    " lies in the communication profile area 0x1000-0x1FFF, where CANopen "
                    "places the gateway's own communication objects"));
        }
    }
}

}  // namespace

void check_sdo(const CheckedProject& project, std::vector<Finding>& findings) {
    check_values(project.table(sdo_table()),
                 {{"conf", conf_verdict}, {"devIDB", node_id_rule()}, {"nbyteB", nbyte_verdict}},
                 findings);
    check_virtual_objects(project.table(sdo_table()), findings);
}

}  // namespace fenwarp
