/*
 * Checks the PDO table's records. Each cobid must be a CAN base-frame identifier outside the IDs
 * that CANopen gives to other services, each id_dev_orig must pass the node ID rule, and no page
 * may hold one identifier twice. check_pdo runs the per-field checks through check_values first
 * and the duplicate scan second, and both append to the same findings vector.
 */
#include <map>

#include "core/check/record_names.h"
#include "core/check/rules.h"
#include "core/check/value_rules.h"

namespace fenwarp {
namespace {

// Bits 29 to 31 of a COB-ID are flags (frame format, RTR, valid); the rest
// is the identifier.
std::uint32_t identifier(const FieldValue& value) {
    // The mask keeps bits 0 to 28, so a COB-ID with bit 31 set, e.g. 0x80000181, is judged as
    // 0x181.
    return static_cast<std::uint32_t>(value.value()) & 0x1FFFFFFFu;
}

// What CANopen reserves for other services than PDOs (CiA 301, LSS CiA 305).
const char* reserved_for(std::uint32_t id) {
    if (id == 0x000) return "NMT";
    if (id == 0x080) return "SYNC";
    if (id == 0x100) return "TIME";
    // The SDO and error-control ranges begin one past their base (0x581, not 0x580), so a bare
    // base identifier passes this test.
    if (id >= 0x581 && id <= 0x5FF) return "SDO responses (0x581-0x5FF)";
    if (id >= 0x601 && id <= 0x67F) return "SDO requests (0x601-0x67F)";
    if (id >= 0x701 && id <= 0x77F) return "NMT error control (0x701-0x77F)";
    if (id == 0x7E4 || id == 0x7E5) return "LSS";
    return nullptr;
}

// This is a field rule, so it replaces the empty and width checks for cobid. field_verdict calls
// it only after the text converts.
std::optional<Verdict> cobid_verdict(const FieldValue& value) {
    const std::uint32_t id = identifier(value);
    // The size test runs before the reserved list. For example, 0x800 fails here, while 0x80000080
    // masks to 0x080 and is reported as SYNC below.
    if (id > 0x7FF) {
        return Verdict{Severity::Error,
                       "COB-ID " + quoted(value.text) +
                           " is beyond the 11-bit identifiers of CAN base frames (0x7FF at "
                           "most, bits 29 to 31 aside); the compile keeps its low 16 bits"};
    }
    if (const char* service = reserved_for(id)) {
        return Verdict{Severity::Error, "COB-ID " + hex(id) + " is reserved by CANopen for " +
                                            service + "; a PDO there disturbs that service"};
    }
    return std::nullopt;
}

void check_duplicates(const CheckedTable& pdo, std::vector<Finding>& findings) {
    // The key is the page plus the masked identifier. The same COB-ID on the two pages is allowed,
    // and 0x181 and 0x80000181 count as one identifier.
    std::map<std::pair<int, std::uint32_t>, const CheckedRecord*> seen;
    for (const CheckedRecord& record : pdo.records) {
        const FieldValue cobid = pdo.value(record, "cobid");
        // A cobid that did not convert is skipped here, because check_values has already reported
        // it.
        if (!cobid.number) continue;
        // try_emplace keeps the first record, so each later repeat is reported against that first
        // one.
        auto [first, added] = seen.try_emplace({record.page, identifier(cobid)}, &record);
        if (added) continue;
        findings.push_back(
            record_finding(pdo, record, "cobid", Severity::Error,
                           "COB-ID " + hex(identifier(cobid)) + " is already translated at " +
                               record_label(pdo, *first->second) +
                               " of this page; the gateway translates one PDO once"));
    }
}

}  // namespace

void check_pdo(const CheckedProject& project, std::vector<Finding>& findings) {
    check_values(project.table(pdo_table()),
                 {{"cobid", cobid_verdict}, {"id_dev_orig", node_id_rule()}}, findings);
    check_duplicates(project.table(pdo_table()), findings);
}

}  // namespace fenwarp
