/*
 * Describes the five table documents and lists them for the rest of the program. Each description
 * accessor holds one function-local static, built on its first call, so every caller gets a
 * reference to the same object, and table_catalogue keeps pointers to those. tables_in_bank,
 * packing_order and directory_tables reorder the catalogue by packing bank, place and slot, and
 * find_table looks a table up by base name. The anonymous-namespace helpers supply the record
 * label functions the descriptions point to, and build the EMCY word's attribute names, hints and
 * widths in one shared order.
 */
#include "core/documents/table/table_catalogue.h"

#include <algorithm>

#include "core/documents/emcy/emcy_editor.h"
#include "core/documents/emcyword/emcy_word_editor.h"
#include "core/documents/pdo/pdo_editor.h"
#include "core/documents/sdo/sdo_editor.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "core/shell/project_context.h"

namespace fenwarp {

namespace {

// Four head names, then 16 bits times 3 suffixes, 52 names in all, ordered bit0_b0, bit0_b1,
// bit0_poscomp, bit1_b0 and so on; emcy_word_hints and emcy_word_widths rely on this same order
// and count, so the three change together.
std::vector<std::string> emcy_word_attributes() {
    std::vector<std::string> names = {"index_addrm", "subindex", "extdata", "devid"};
    for (int bit = 0; bit < 16; ++bit) {
        for (const char* suffix : {"_b0", "_b1", "_poscomp"}) {
            names.push_back("bit" + std::to_string(bit) + suffix);
        }
    }
    return names;
}

// One instantiation per editor type gives make_editor a plain function to point at, returning a
// default-constructed editor as a TableEditor.
template <typename Editor>
std::unique_ptr<TableEditor> make() {
    return std::make_unique<Editor>();
}

// Ignores the table and the fields: position 3 gives "N° 3", the escape being the degree sign.
std::string grid_row_label(const TableDescription&, const std::vector<std::string>&,
                           std::size_t position) {
    return "N\u00b0 " + std::to_string(position);
}

// Position 0 gives "W0".
std::string word_label(const TableDescription&, const std::vector<std::string>&,
                       std::size_t position) {
    return "W" + std::to_string(position);
}

// Reads the id_dev field's text as it stands: position 2 with id_dev "5" gives "entry 2 (ID 5)".
// field_of throws Error for a table without id_dev, and at() throws std::out_of_range for a record
// shorter than that field.
std::string emcy_label(const TableDescription& table, const std::vector<std::string>& fields,
                       std::size_t position) {
    return "entry " + std::to_string(position) + " (ID " + fields.at(table.field_of("id_dev")) +
           ")";
}

// The position of the PDO a stored entry belongs to, from its nrpdo.
std::string stored_label(const TableDescription& table, const std::vector<std::string>& fields,
                         std::size_t position) {
    // item_of dereferences the table's nesting, so this label fits only a table that sets one, as
    // stored_pdo_table does. With nrpdo converting to 130 and mask 0x7F, 130 & 0x7F = 2, so
    // position 1 gives "PDO 2, Sdo1".
    return "PDO " + std::to_string(table.item_of(fields)) + ", Sdo" + std::to_string(position);
}

// The word's head, then for each bit its two mask bytes and the EMCY byte
// numbers they apply to.
std::vector<std::string> emcy_word_hints() {
    // hint() picks a hint by its attribute's position, so the four head hints follow the attribute
    // order of emcy_word_attributes.
    std::vector<std::string> hints = {
        "index_addrm: SDO index at which the word is read on the other port (0x0000..0xFFFF)",
        "subindex: SDO subindex of the word (0..255)",
        "extdata: the page, 0 Can0 (EMCYs from CAN 0), 1 Can1",
        "devid: node ID of the device whose EMCYs feed the word (1..127)"};
    // Mirrors the loop of emcy_word_attributes, three hints per bit in the same suffix order, so
    // hint 4 + 3 x bit + k describes the matching attribute.
    for (int bit = 0; bit < 16; ++bit) {
        const std::string name = "bit" + std::to_string(bit);
        hints.push_back(name + "_b0: bit " + std::to_string(bit) +
                        ", mask byte paired with Emcy byte 1 (0..255)");
        hints.push_back(name + "_b1: bit " + std::to_string(bit) +
                        ", mask byte paired with Emcy Byte 2 (0..255)");
        hints.push_back(name + "_poscomp: bit " + std::to_string(bit) +
                        ", the two EMCY byte numbers, Emcy byte 1 x 16 + Emcy Byte 2 (0..255)");
    }
    return hints;
}

// The comparison values and enable masks of the EMCY's five fields, then the
// packed flags.
std::vector<std::string> emcy_hints() {
    // Twelve hints, one per emcy_table attribute in the same order, since hint() indexes them by
    // attribute position.
    return {"id_dev: node ID of the device that produces the EMCY (1..127)",
            "mask_eq_ec: value the error code is compared with (0..65535)",
            "mask_eq_er: value the error register is compared with (0..255)",
            "mask_eq_m1: value Manu1 is compared with (0..65535)",
            "mask_eq_m2: value Manu2 is compared with (0..65535)",
            "mask_eq_m3: value Manu3 is compared with (0..255)",
            "enmask_eq_ec: bits of the error code that are compared (0..65535)",
            "enmask_eq_er: bits of the error register that are compared (0..255)",
            "enmask_eq_m1: bits of Manu1 that are compared (0..65535)",
            "enmask_eq_m2: bits of Manu2 that are compared (0..65535)",
            "enmask_eq_m3: bits of Manu3 that are compared (0..255)",
            "bypass_set: bit 0 translation enabled; bits 1 to 4 the alias position, where the "
            "forwarded EMCY carries the producer's node ID (0 none, 1..8 the byte); bit 5 the "
            "direction (32: from CAN 1)"};
}

// index_addrm takes two bytes, every other of the 52 attributes one.
std::vector<std::size_t> emcy_word_widths() {
    // One byte for each of the 52 attributes, so record_size comes to 53 once index_addrm is
    // widened.
    std::vector<std::size_t> widths(emcy_word_attributes().size(), 1);
    // Position 0 is index_addrm because emcy_word_attributes lists it first.
    widths[0] = 2;
    return widths;
}

}  // namespace

// conf: bit 0 the direction (clear: the request arrives on CAN 0), bit 4 RW.
const TableDescription& sdo_table() {
    // Designated initializers must follow TableDescription's member order; members not named keep
    // their defaults. With PageRule {0x01, false}, conf 17 has bit 0 set and goes to page 1 (sgb),
    // while conf 16 goes to page 0. The seven packed widths cover all attributes but mnemonico,
    // giving a record size of 9 bytes.
    static const TableDescription table{
        .base_name = "sdo",
        .document = "sdo.xml",
        .attributes = {"conf", "IndexA", "SubindexA", "devIDB", "IndexB", "SubindexB", "nbyteB",
                       "mnemonico"},
        .headings = {"conf", "Index", "Subindex", "devID", "Index", "Subindex", "nbyte",
                     "mnemonico"},
        .direction_field = 0,
        .optional = {"mnemonico"},
        .pages_in_export = true,
        .page_records = 1500,
        .pages = {0x01, false},
        .page_captions = {"SDO from CAN 0 request to CAN 1", "SDO from CAN 1 request to CAN 0"},
        .page_views = {"sga", "sgb"},
        .record_label = grid_row_label,
        .dialog = "TFsdo",
        .dialog_caption = "Set SDO Access",
        // The mnemonic is not packed.
        .packing = {.widths = {1, 2, 1, 1, 2, 1, 1},
                    .bank = 1,
                    .place = 0,
                    .slot = 0,
                    .first_group_page = 0,
                    .key_field = 1,  // IndexA
                    .skip_when_first_empty = true,
                    .missing_message = "File SDO xml not found",
                    .name = "SDO"},
        .make_editor = make<SdoEditor>,
        .hints = {"RW: the RW flag, 1 or 0 (conf bit 4); a row whose RW cell is empty is not "
                  "saved",
                  "Index: virtual index the requesting port addresses (0x0000..0xFFFF)",
                  "SubIndex: virtual subindex (0..255)",
                  "devID: node ID of the device on the other port (1..127)",
                  "Index: index of the real object on the other port (0x0000..0xFFFF)",
                  "SubIndex: subindex of the real object (0..255)",
                  "nbyte: byte count of the object (1..4)",
                  "mnemonico: free text naming the object; not sent to the device"},
        .find_fields = {"IndexA", "devIDB", "IndexB", "mnemonico"}};
    // The static outlives every call, so the returned reference stays valid for the program's run.
    return table;
}

// en_bypass: bit 1 the direction (set: from CAN 0 to CAN 1), bit 0 translate.
// The sheet's third column reverses the direction bit.
const TableDescription& pdo_table() {
    // With PageRule {0x02, true}, en_bypass 2 or 3 (bit 1 set) lands on page 0 and 0 or 1 on page
    // 1, the reverse of the other tables' rules. Widths sum to 6 bytes, and each page holds at
    // most 10 records.
    static const TableDescription table{
        .base_name = "rpdodef",
        .document = "rpdodef.xml",
        .attributes = {"cobid", "id_dev_orig", "en_bypass", "posind", "n_tpdo"},
        .headings = {"cobid", "id_dev_orig", "en_bypass", "posind", "n_tpdo"},
        .direction_field = 2,
        .optional = {},
        .pages_in_export = true,
        .page_records = 10,
        // 0 or 1 from CAN 0 to CAN 1, 10 or 11 the other way, the last digit
        // the translate flag: the document's en_bypass 3 typed here would
        // import into the other direction.
        .sheet_headings = {"cobid", "id_dev_orig", "direction_translate", "posind", "n_tpdo"},
        .pages = {0x02, true},
        .page_captions = {"PDO From Can0 to Can1", "PDO From Can1 to Can0"},
        .page_views = {"sga", "sgb"},
        .record_label = grid_row_label,
        .dialog = "TFpdo",
        .dialog_caption = "Define Translate PDO",
        .packing = {.widths = {2, 1, 1, 1, 1},
                    .bank = 2,
                    .place = 2,
                    .slot = 3,
                    .first_group_page = 0,
                    .key_field = 0,  // cobid
                    .skip_when_first_empty = false,
                    .missing_message = "File reader PDO xml not found",
                    .name = "PDO"},
        .make_editor = make<PdoEditor>,
        .hints =
            {"cobid: COB-ID of the PDO (0x001..0x7FF); a row whose cobid is empty is not saved",
             "id_dev_orig: node ID of the device that sends the PDO (1..127)",
             "en_translate: 1 the PDO is translated, 0 passed on as it is (en_bypass bit 0)",
             "posid: posind, a number the gateway takes as one byte (0..255)",
             "n_tPDO: n_tpdo, the transmit PDO number, one byte (0..255)"},
        .find_fields = {"cobid", "id_dev_orig"}};
    // Returns the single static description.
    return table;
}

// nrpdo: bit 7 the tab (clear: "Can0"), bits 0 to 6 the PDO's position.
// cobid records the PDO an entry belongs to: the compile does not pack it,
// and older documents lack it.
const TableDescription& stored_pdo_table() {
    // The same name list serves as attributes and headings; cobid is fifth and outside the four
    // packed widths, so it never reaches the bank (record size 6).
    static const std::vector<std::string> names = {"index", "subindex", "nrpdo", "poscomp",
                                                   "cobid"};
    // nrpdo (field 2) both picks the page, bit 7 clear giving page 0 "Can0", and through Nesting's
    // 0x7F mask picks the PDO item the entry is listed under. missing_entry_zero makes a missing
    // document leave this table's directory entry all zero.
    static const TableDescription table{
        .base_name = "sdopdo",
        .document = "sdopdo.xml",
        .attributes = names,
        .headings = names,
        .direction_field = 2,
        .optional = {"cobid"},
        .pages = {0x80, false},
        .page_captions = {"Can0", "Can1"},
        .page_views = {"LPdoCanA", "LPdoCanB"},
        .nesting = Nesting{2, 0x7F},  // nrpdo
        .record_label = stored_label,
        .dialog = "TFInfopdo",
        .dialog_caption = "Define Store PDO",
        .packing = {.widths = {2, 1, 1, 1},
                    .bank = 1,
                    .place = 1,
                    .slot = 4,
                    .first_group_page = 0,
                    .key_field = std::nullopt,
                    .skip_when_first_empty = false,
                    .missing_message = "File SDO PDO xml not found",
                    .missing_entry_zero = true,
                    .name = "stored PDO"},
        .make_editor = make<StoredPdoEditor>,
        .hints = {"index: SDO index stored from the PDO "
                  "(0x0000..0xFFFF)",
                  "subindex: SDO subindex (0..255)",
                  "nrpdo: position of the PDO among its direction's "
                  "rows of rpdodef.xml (1..127), + 128 on tab Can1",
                  "poscomp: PDO bytes into the object, high byte choice "
                  "x 16 + low byte choice, each 0 (none) or 1..8 "
                  "(B1..B8)",
                  "cobid: COB-ID of the PDO the entry belongs to, written "
                  "on save; not packed"},
        .find_fields = {"index"}};
    // Returns the single static description.
    return table;
}

// bypass_set: bit 0 enable, bits 1 to 4 the alias, bit 5 the direction.
const TableDescription& emcy_table() {
    // Twelve attributes, each with a packed width, summing to 18 bytes a record.
    static const std::vector<std::string> names = {"id_dev",       "mask_eq_ec",   "mask_eq_er",
                                                   "mask_eq_m1",   "mask_eq_m2",   "mask_eq_m3",
                                                   "enmask_eq_ec", "enmask_eq_er", "enmask_eq_m1",
                                                   "enmask_eq_m2", "enmask_eq_m3", "bypass_set"};
    // bypass_set (field 11) with mask 0x20: bit 5 clear puts a record on page 0 "From CAN 0", set
    // (for instance 33) on page 1.
    static const TableDescription table{.base_name = "emcydef",
                                        .document = "emcydef.xml",
                                        .attributes = names,
                                        .headings = names,
                                        .direction_field = 11,
                                        .optional = {},
                                        .pages = {0x20, false},
                                        .page_captions = {"From CAN 0", "From CAN 1"},
                                        .page_views = {"LBCanA", "LBCanB"},
                                        .record_label = emcy_label,
                                        .dialog = "TFemcy",
                                        .dialog_caption = "Set Translate EMCY",
                                        .packing = {.widths = {1, 2, 1, 2, 2, 1, 2, 1, 2, 2, 1, 1},
                                                    .bank = 2,
                                                    .place = 0,
                                                    .slot = 1,
                                                    .first_group_page = 0,
                                                    .key_field = std::nullopt,
                                                    .skip_when_first_empty = false,
                                                    .missing_message = "File EMCY xml not found",
                                                    .name = "EMCY"},
                                        .make_editor = make<EmcyEditor>,
                                        .hints = emcy_hints(),
                                        .find_fields = {"id_dev"}};
    // Returns the single static description.
    return table;
}

// extdata: 0 the Can0 page, 1 the Can1 page.
const TableDescription& emcy_word_table() {
    // Built once from the shared helper, so attributes, headings, hints and widths all follow the
    // same 52-name order.
    static const std::vector<std::string> names = emcy_word_attributes();
    // extdata (field 2) with mask 0x01: 0 gives page 0 "Can0", 1 page 1; first_group_page 1 makes
    // page 1's records the first group packed.
    static const TableDescription table{
        .base_name = "emcyword",
        .document = "emcyword.xml",
        .attributes = names,
        .headings = names,
        .direction_field = 2,
        .optional = {},
        .pages = {0x01, false},
        .page_captions = {"Can0", "Can1"},
        .page_views = {"TWCanA", "TWCanB"},
        .record_label = word_label,
        .dialog = "TFWemcy",
        .dialog_caption = "Define EMCY Word",
        // The gateway takes the Can1 page's words
        // (extdata bit 0 set) as its first group.
        .packing = {.widths = emcy_word_widths(),
                    .bank = 2,
                    .place = 1,
                    .slot = 2,
                    .first_group_page = 1,
                    .key_field = 0,  // index_addrm
                    .skip_when_first_empty = false,
                    .missing_message = "File EMCY Word xml not found",
                    .name = "EMCY word"},
        .make_editor = make<EmcyWordEditor>,
        .hints = emcy_word_hints(),
        .find_fields = {"index_addrm", "devid"}};
    // Returns the single static description.
    return table;
}

// Order sdo, rpdodef, sdopdo, emcydef, emcyword; building the list calls each accessor, so all
// five descriptions exist once this returns.
const std::vector<const TableDescription*>& table_catalogue() {
    static const std::vector<const TableDescription*> list = {
        &sdo_table(), &pdo_table(), &stored_pdo_table(), &emcy_table(), &emcy_word_table()};
    return list;
}

// Filters, then sorts by place. std::sort is not stable, so two tables with equal places would
// come in no fixed order; the current places differ. Bank 2 holds rpdodef at place 2, emcydef at 0
// and emcyword at 1, so it returns emcydef, emcyword, rpdodef.
std::vector<const TableDescription*> tables_in_bank(int bank) {
    std::vector<const TableDescription*> tables;
    for (const TableDescription* table : table_catalogue()) {
        if (table->packing.bank == bank) tables.push_back(table);
    }
    std::sort(tables.begin(), tables.end(),
              [](const auto* a, const auto* b) { return a->packing.place < b->packing.place; });
    return tables;
}

// Gives sdo, sdopdo, emcydef, emcyword, rpdodef; a table whose bank is neither 1 nor 2 would be
// left out.
std::vector<const TableDescription*> packing_order() {
    std::vector<const TableDescription*> tables = tables_in_bank(1);
    for (const TableDescription* table : tables_in_bank(2)) tables.push_back(table);
    return tables;
}

// Sorts a copy of the catalogue by slot: sdo (0), emcydef (1), emcyword (2), rpdodef (3), sdopdo
// (4).
std::vector<const TableDescription*> directory_tables() {
    std::vector<const TableDescription*> tables = table_catalogue();
    std::sort(tables.begin(), tables.end(),
              [](const auto* a, const auto* b) { return a->packing.slot < b->packing.slot; });
    return tables;
}

// Six names: pargen_document_name first, then the five table documents in catalogue order.
std::vector<std::string> project_document_names() {
    std::vector<std::string> names = {pargen_document_name};
    for (const TableDescription* table : table_catalogue()) names.push_back(table->document);
    return names;
}

// Linear search by exact comparison of base names; callers must handle nullptr for an unknown
// name.
const TableDescription* find_table(std::string_view base_name) {
    for (const TableDescription* table : table_catalogue()) {
        if (base_name == table->base_name) return table;
    }
    return nullptr;
}

}  // namespace fenwarp
