#include <algorithm>
#include <map>
#include <tuple>

#include "core/check/record_names.h"
#include "core/check/rules.h"
#include "core/check/value_rules.h"
#include "core/documents/sdopdo/stored_links.h"
#include "core/documents/sdopdo/stored_pdo_records.h"

namespace fenwarp {
namespace {

// Tab "Can0" of the stored PDO map lists the PDOs that come from CAN 1 to
// CAN 0, the second page of the PDO table, and the other way round.
std::size_t pdos_of_tab(const CheckedTable& pdo, int tab) {
    std::size_t count = 0;
    for (const CheckedRecord& record : pdo.records) count += record.page != tab ? 1 : 0;
    return count;
}

void check_pdo_names(const CheckedProject& project, std::vector<Finding>& findings) {
    const CheckedTable& stored = project.table(stored_pdo_table());
    const std::size_t pdos[2] = {pdos_of_tab(project.table(pdo_table()), 0),
                                 pdos_of_tab(project.table(pdo_table()), 1)};
    for (const CheckedRecord& record : stored.records) {
        const FieldValue nrpdo = stored.value(record, "nrpdo");
        if (!nrpdo.number) continue;
        const std::size_t position = nrpdo.packed() & 0x7F;
        const std::size_t count = pdos[record.page];
        if (position >= 1 && position <= count) continue;
        Finding finding = record_finding(
            stored, record, "nrpdo", Severity::Error,
            "names PDO " + std::to_string(position) + " of " + stored.table->base_name + " tab " +
                (record.page == 0 ? "Can0" : "Can1") + ", which has " + std::to_string(count) +
                " PDO(s) in rpdodef.xml; the entry belongs to no PDO");
        finding.record = "document row " + std::to_string(record.number);
        finding.position.reset();
        finding.sub_position.reset();
        findings.push_back(std::move(finding));
    }
}

// The COB-ID an entry records is the PDO it was made for; a change of
// rpdodef.xml that moved that PDO leaves the position naming another one,
// which the device then fills the object from. Documents without the
// attribute, or with it empty, record nothing.
void check_recorded_pdos(const CheckedProject& project, std::vector<Finding>& findings) {
    const CheckedTable& stored = project.table(stored_pdo_table());
    std::vector<TableRecord> pdo_records;
    for (const CheckedRecord& record : project.table(pdo_table()).records) {
        pdo_records.push_back(record.fields);
    }
    const TabPdos pdos = tab_pdos(pdo_records);
    for (const CheckedRecord& record : stored.records) {
        const std::string& recorded = stored.text(record, "cobid");
        if (recorded.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        const int position = stored.table->item_of(record.fields);
        const std::vector<std::string>& list = pdos[record.page];
        // A position naming no PDO is reported by check_pdo_names.
        if (position < 1 || static_cast<std::size_t>(position) > list.size()) continue;
        const std::string& now = list[position - 1];
        if (same_cobid(now, recorded)) continue;
        std::string reason = "recorded for PDO " + recorded + ", but nrpdo " +
                             stored.text(record, "nrpdo") + " names PDO " +
                             std::to_string(position) + " of tab " +
                             (record.page == 0 ? "Can0" : "Can1") + ", " + now +
                             ", which the device fills the object from; ";
        reason += std::find_if(list.begin(), list.end(),
                               [&](const std::string& c) { return same_cobid(c, recorded); }) !=
                          list.end()
                      ? "open \"Define Translate PDO\" and OK to keep it with its PDO, or move "
                        "it in \"Define store PDO\""
                      : "PDO " + recorded + " is gone from rpdodef.xml";
        findings.push_back(record_finding(stored, record, "cobid", Severity::Error, reason));
    }
}

// poscomp names the PDO bytes that fill the object's high byte (upper nibble)
// and low byte (lower nibble): 0 for none, 1 to 8 for B1 to B8. The dialog has
// no choice for 9 to 15, and a PDO holds no such byte.
std::optional<Verdict> poscomp_verdict(const FieldValue& value) {
    if (std::optional<Verdict> v = empty_verdict(value, 1)) return v;
    if (std::optional<Verdict> v = width_verdict(value, 1)) return v;
    const auto packed = static_cast<int>(value.packed());
    std::string named;
    for (const auto& [nibble, part] :
         {std::pair{(packed >> 4) & 0x0F, "high"}, std::pair{packed & 0x0F, "low"}}) {
        if (nibble < stored_pdo::byte_items) continue;
        named += std::string(named.empty() ? "the object's " : " and its ") + part +
                 " byte from PDO byte " + std::to_string(nibble);
    }
    if (named.empty()) return std::nullopt;
    return Verdict{Severity::Error, quoted(value.text) + " takes " + named +
                                        "; a PDO holds eight bytes (B1 to B8, 0 for none), "
                                        "and the dialog offers no choice for that"};
}

// An object of the SDO table is redirected to the other network: a stored
// copy of it would never be read. The dialog refuses such entries.
void check_sdo_objects(const CheckedProject& project, std::vector<Finding>& findings) {
    std::map<std::tuple<int, std::uint16_t, std::uint8_t>, const CheckedRecord*> virtual_objects;
    for (const CheckedRecord& record : project.table(sdo_table()).records) {
        const FieldValue index = project.table(sdo_table()).value(record, "IndexA");
        const FieldValue subindex = project.table(sdo_table()).value(record, "SubindexA");
        if (!index.number || !subindex.number) continue;
        virtual_objects.try_emplace(
            {record.page, index.packed(), static_cast<std::uint8_t>(subindex.packed())}, &record);
    }
    const CheckedTable& stored = project.table(stored_pdo_table());
    for (const CheckedRecord& record : stored.records) {
        const FieldValue index = stored.value(record, "index");
        const FieldValue subindex = stored.value(record, "subindex");
        if (!index.number || !subindex.number) continue;
        auto found = virtual_objects.find(
            {record.page, index.packed(), static_cast<std::uint8_t>(subindex.packed())});
        if (found == virtual_objects.end()) continue;
        findings.push_back(record_finding(
            stored, record, "index", Severity::Error,
            "object " + hex(index.packed()) + " sub " + std::to_string(subindex.packed() & 0xFF) +
                " is a virtual object of the SDO table (" +
                page_caption(*project.table(sdo_table()).table, found->second->page) + ", " +
                record_label(project.table(sdo_table()), *found->second) +
                "); requests for it are redirected, the stored value is never read"));
    }
}

// One object stored twice on a tab: the dialog refuses the second one, as the
// gateway can fill an object from one PDO byte pair only.
void check_repeats(const CheckedTable& stored, std::vector<Finding>& findings) {
    std::map<std::tuple<int, std::uint16_t, std::uint8_t>, const CheckedRecord*> seen;
    for (const CheckedRecord& record : stored.records) {
        const FieldValue index = stored.value(record, "index");
        const FieldValue subindex = stored.value(record, "subindex");
        if (!index.number || !subindex.number) continue;
        auto [first, added] = seen.try_emplace(
            {record.page, index.packed(), static_cast<std::uint8_t>(subindex.packed())}, &record);
        if (added) continue;
        findings.push_back(record_finding(
            stored, record, "index", Severity::Error,
            "object " + hex(index.packed()) + " sub " + std::to_string(subindex.packed() & 0xFF) +
                " is already stored at " + record_label(stored, *first->second) +
                " of this tab; one object takes its value from one PDO"));
    }
}

}  // namespace

void check_stored_pdo(const CheckedProject& project, std::vector<Finding>& findings) {
    check_values(project.table(stored_pdo_table()), {{"poscomp", poscomp_verdict}}, findings);
    check_pdo_names(project, findings);
    check_recorded_pdos(project, findings);
    check_sdo_objects(project, findings);
    check_repeats(project.table(stored_pdo_table()), findings);
}

}  // namespace fenwarp
