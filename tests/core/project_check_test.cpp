/*
 * Tests the project check against a small sound project that every case starts from. Documents
 * holds the six XML documents as strings and writes them into a temporary project. Each Mistake
 * seeds one fault and names the single finding check_project must report: document, place, field,
 * severity and part of the reason. Each Sound case sets a value just inside a rule and expects no
 * finding. Further tests run all compatible mistakes at once, read missing and broken documents,
 * and walk the poscomp nibbles. The last tests drive FindingsList and update_device, whose compile
 * goes ahead only when the CheckAnswer given covers the severities found.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <stdexcept>

#include "bank_test_project.h"
#include "core/banks/update_device.h"
#include "core/check/findings_list.h"
#include "core/check/project_checker.h"
#include "core/documents/table/table_catalogue.h"
#include "core/error.h"
#include "core/shell/project_seed.h"
#include "core/shell/session.h"

namespace fenwarp {
namespace {

using test::Attributes;
using test::row;

// Builds one sdo.xml row with SubindexB and mnemonico fixed. The defaults (device 5, 2 bytes,
// IndexB 0x6000) pass every rule, as the sound edges show, so a case changes only the field it
// tests.
std::string sdo(const std::string& conf, const std::string& index, const std::string& sub,
                const std::string& dev = "5", const std::string& nbyte = "2",
                const std::string& index_b = "0x6000") {
    return row({{"conf", conf},
                {"IndexA", index},
                {"SubindexA", sub},
                {"devIDB", dev},
                {"IndexB", index_b},
                {"SubindexB", "2"},
                {"nbyteB", nbyte},
                {"mnemonico", "m"}});
}

// Builds one rpdodef.xml row with posind 0 and n_tpdo 1. In the expected places below, rows with
// en_bypass 2 are counted on the page of PDOs from Can0 to Can1, and rows with 0 on the page from
// Can1 to Can0.
std::string pdo(const std::string& cobid, const std::string& en_bypass,
                const std::string& dev = "1") {
    return row({{"cobid", cobid},
                {"id_dev_orig", dev},
                {"en_bypass", en_bypass},
                {"posind", "0"},
                {"n_tpdo", "1"}});
}

// Builds one sdopdo.xml entry. In the cases, an nrpdo below 128 is placed on tab Can0 and one from
// 128 up on tab Can1 as 128 plus n, so 130 is the second PDO of Can1 and 128 names none. The
// default poscomp 18 is 0x12: by the nibble test further down, that takes the object's high byte
// from PDO byte 1 and its low byte from byte 2.
std::string stored(const std::string& index, const std::string& sub, const std::string& nrpdo,
                   const std::string& poscomp = "18") {
    return row({{"index", index}, {"subindex", sub}, {"nrpdo", nrpdo}, {"poscomp", poscomp}});
}

// Builds one emcydef.xml row in which every mask except mask_eq_ec and mask_eq_er is 0xFF. In the
// expected places, bypass_set 32 and 33 land under From CAN 1, while 0, 1 and 19 land under From
// CAN 0. The cases treat mask_eq_er as one byte: 0xFF passes, but 0x100 and -1 do not.
std::string emcy(const std::string& id, const std::string& bypass_set,
                 const std::string& mask_er = "0") {
    Attributes a = {{"id_dev", id}, {"mask_eq_ec", "0x1000"}, {"mask_eq_er", mask_er}};
    for (const char* name : {"mask_eq_m1", "mask_eq_m2", "mask_eq_m3", "enmask_eq_ec",
                             "enmask_eq_er", "enmask_eq_m1", "enmask_eq_m2", "enmask_eq_m3"}) {
        a.emplace_back(name, "0xFF");
    }
    a.emplace_back("bypass_set", bypass_set);
    return row(a);
}

// A bit definition: mask byte 1, mask byte 2, the EMCY byte pair.
struct Bit {
    // A default Bit leaves all three attributes empty, and the sound word on page 1 shows that the
    // check accepts this.
    std::string b0, b1, poscomp;
};

// Builds one emcyword.xml row with all sixteen bits, each written as three attributes, so any bit
// not in `bits` still appears with empty strings. extdata picks the page: 0 gives Can0 and 1 gives
// Can1, while 2 and -1 are errors in the cases.
std::string word(const std::string& index, const std::string& extdata, const std::string& devid,
                 std::map<int, Bit> bits) {
    Attributes a = {
        {"index_addrm", index}, {"subindex", "1"}, {"extdata", extdata}, {"devid", devid}};
    for (int n = 0; n < 16; ++n) {
        // bits is a by-value copy and operator[] runs only after count finds the key, so nothing
        // is inserted.
        const Bit bit = bits.count(n) ? bits[n] : Bit{};
        const std::string name = "bit" + std::to_string(n);
        a.emplace_back(name + "_b0", bit.b0);
        a.emplace_back(name + "_b1", bit.b1);
        a.emplace_back(name + "_poscomp", bit.poscomp);
    }
    return row(a);
}

// Builds pargen.xml with a node id and bit rate per CAN line and the SDO timeout; the remaining
// elements are 0. Each element appears once, so a case replaces the whole string rather than
// adding to it.
std::string pargen(const std::string& id_a, const std::string& baud_a, const std::string& id_b,
                   const std::string& timeout, const std::string& baud_b = "500") {
    return "<ParametriGenerali><idA>" + id_a + "</idA><BoudA>" + baud_a + "</BoudA><idB>" + id_b +
           "</idB><BoudB>" + baud_b + "</BoudB><timeoutsdo>" + timeout +
           "</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity><ser>0</ser><devid>0</devid>"
           "</ParametriGenerali>";
}

// Bits 0 and 3 test the same EMCY bytes through masks apart.
const std::map<int, Bit> word_bits = {
    {0, {"0x0F", "0", "18"}}, {1, {"0x0F", "0", "19"}}, {3, {"0xF0", "0", "18"}}};

// A sound project of every table, both directions, each record a seed may
// collide with; the cases add one mistake to it. Whatever a rule keeps apart
// by direction is found in both: the virtual object 0x2000 sub 1, COB-ID
// 0x202 (with bit 30 set on the second page), EMCY device 5, the word at
// 0x2300 sub 1 and the stored object 0x2200 sub 1. The PDO pages differ in
// size, so the stored map's tab Can0 (PDOs from CAN 1 to CAN 0) lists one PDO
// and tab Can1 two; a Can1 entry stores 0x2001 sub 0, a virtual object of the
// other direction only.
struct Documents {
    // CAN 0 is node 5 at 250, CAN 1 is node 1 at the default 500, and the timeout is 1000.
    std::string pargen_xml = pargen("5", "250", "1", "1000");
    // These four records count 9 × 4 = 36 bytes of bank 1 in fill_bank1.
    std::vector<std::string> sdo_rows = {sdo("16", "0x2000", "1"), sdo("0", "0x2001", "0"),
                                         sdo("17", "0x2100", "0", "3", "4", "0x1000"),
                                         sdo("1", "0x2000", "1")};
    std::vector<std::string> pdo_rows = {pdo("0x181", "3"), pdo("0x202", "2", "2"),
                                         pdo("0x40000202", "1", "2")};
    // The three entries count 5 × 3 = 15 bytes of bank 1. Because there are three, an added entry
    // whose PDO cannot be resolved is placed at document row 4 in the cases.
    std::vector<std::string> stored_rows = {
        stored("0x2200", "1", "1"), stored("0x2200", "1", "129"), stored("0x2001", "0", "130")};
    // Going by the places the EMCY cases expect, bypass_set 1 and 33 put the two device-5 rows
    // under From CAN 0 and From CAN 1.
    std::vector<std::string> emcy_rows = {emcy("5", "1"), emcy("5", "33")};
    std::vector<std::string> word_rows = {word("0x2300", "0", "4", word_bits),
                                          word("0x2300", "1", "4", {})};

    // These six file names are the ones check_project reads; a missing one is a warning, as the
    // missing-documents test counts.
    void write(const std::filesystem::path& dir) const {
        test::write_file(dir / "pargen.xml", pargen_xml);
        test::write_file(dir / "sdo.xml", test::document("sdo", sdo_rows));
        test::write_file(dir / "rpdodef.xml", test::document("rpdodef", pdo_rows));
        test::write_file(dir / "sdopdo.xml", test::document("sdopdo", stored_rows));
        test::write_file(dir / "emcydef.xml", test::document("emcydef", emcy_rows));
        test::write_file(dir / "emcyword.xml", test::document("emcyword", word_rows));
    }
};

// Adds SDO records and stored entries until bank 1 holds exactly `bytes`: an
// SDO record packs into 9 bytes, a stored entry into 5.
void fill_bank1(Documents& d, std::size_t bytes) {
    // With the default Documents this is 36 + 15 = 51.
    const std::size_t used = 9 * d.sdo_rows.size() + 5 * d.stored_rows.size();
    std::size_t entries = 0;
    while ((bytes - used - 5 * entries) % 9 != 0) ++entries;
    for (std::size_t i = 0; i < entries; ++i) {
        // The indexes are distinct, all on PDO 1 of tab Can0 with sub 0, so the added entries
        // repeat nothing and only their size counts.
        d.stored_rows.push_back(stored(std::to_string(0x5000 + i), "0", "1"));
    }
    for (std::size_t i = 0; i < (bytes - used - 5 * entries) / 9; ++i) {
        // Alternating conf 0 and 1 spreads the records over both SDO pages. Indexes from 0x3000
        // upward stay clear of the sound objects and of the profile area 0x1000 to 0x1FFF.
        d.sdo_rows.push_back(sdo(i % 2 ? "1" : "0", std::to_string(0x3000 + i), "0"));
    }
}

// Bank 1 capacity in bytes, as the bank cases' reasons state it.
constexpr std::size_t bank1_size = 16384;

// One faulty case: seed adds the fault to a sound Documents, and the other fields describe the
// single finding expected.
struct Mistake {
    const char* name;
    std::function<void(Documents&)> seed;
    // A file name, or "bank 1" / "bank 2" for a size finding, which has neither page nor field.
    const char* document;
    const char* place;  // page and record as the dialog shows them
    const char* field;
    Severity severity;
    const char* reason = nullptr;  // part of the finding's reason, when it matters
};

// Lets gtest print a parameter by its name instead of its bytes when a case fails.
void PrintTo(const Mistake& m, std::ostream* os) {
    *os << m.name;
}

// Joins page and record as the dialog shows them, for example "Can0, W1". Without a record only
// the page is left, and a bank finding, which has neither, gives the empty place its case expects.
std::string place_of(const Finding& f) {
    return f.record.empty() ? f.page : f.page + ", " + f.record;
}

const auto E = Severity::Error;
const auto W = Severity::Warning;

const std::vector<Mistake>& mistakes() {
    // In the pargen cases, node ids 1 and 127 pass while 0 and 128 do not: on CAN 0 these are
    // errors and on CAN 1 only warnings. Bit rates 10 and 1000 pass, 333 and 1001 do not. A
    // timeout of " 0 " is expected as a warning, while 65536, one past 16 bits, is an error.
    const char* sdo0 = "SDO from CAN 0 request to CAN 1, N\u00b0 2";  // after the sound records
    // In the sdo.xml cases, devIDB 1 to 127, nbyteB 1 to 4 and IndexB up to 0xFFFF pass, and conf
    // 32 and 2 are errors. IndexA from 0x1000 to 0x1FFF is only a warning, and only on the CAN 1
    // page.
    const char* sdo1 = "SDO from CAN 1 request to CAN 0, N\u00b0 2";
    // Cases that repeat a sound record write its numbers in another base, 8192 for 0x2000, 385 for
    // 0x181 and 8704 for 0x2200. Duplicates are therefore found by value, not by text, and
    // 0x80000202 collides with 0x202 once the flag bits are set aside.
    const char* pdo0 = "PDO From Can0 to Can1, N\u00b0 2";
    // PDO cases with en_bypass 0 are expected as N° 1 of this page, those with en_bypass 2 as N° 2
    // of the other.
    const char* pdo1 = "PDO From Can1 to Can0, N\u00b0 1";
    // COB-IDs are tested at the edges of the well-known CANopen ranges the check rejects: NMT 0,
    // SYNC 0x80, TIME 0x100, SDO responses 0x581 to 0x5FF, SDO requests 0x601 to 0x67F, heartbeats
    // 0x701 to 0x77F, and LSS 0x7E4 and 0x7E5. Anything above 0x7FF, or with bit 28 set, is also
    // an error, while bits 29 to 31 are allowed.
    static const std::vector<Mistake> list = {
        {"NodeIdCan0", [](Documents& d) { d.pargen_xml = pargen("0", "250", "1", "1000"); },
         "pargen.xml", "CAN 0", "idA", E},
        {"NodeIdCan0Is128", [](Documents& d) { d.pargen_xml = pargen("128", "250", "1", "1000"); },
         "pargen.xml", "CAN 0", "idA", E},
        {"NodeIdCan1", [](Documents& d) { d.pargen_xml = pargen("5", "250", "128", "1000"); },
         "pargen.xml", "CAN 1", "idB", W},
        {"NodeIdCan1Is0", [](Documents& d) { d.pargen_xml = pargen("5", "250", "0", "1000"); },
         "pargen.xml", "CAN 1", "idB", W},
        {"BitRate", [](Documents& d) { d.pargen_xml = pargen("5", "333", "1", "1000"); },
         "pargen.xml", "CAN 0", "BoudA", E},
        {"BitRateCan1",
         [](Documents& d) { d.pargen_xml = pargen("5", "250", "1", "1000", "1001"); }, "pargen.xml",
         "CAN 1", "BoudB", E},
        {"SdoTimeout0", [](Documents& d) { d.pargen_xml = pargen("5", "250", "1", " 0 "); },
         "pargen.xml", "", "timeoutsdo", W},
        {"SdoTimeoutWide", [](Documents& d) { d.pargen_xml = pargen("5", "250", "1", "65536"); },
         "pargen.xml", "", "timeoutsdo", E},
        {"SdoNodeId", [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2002", "0", "200")); },
         "sdo.xml", sdo0, "devIDB", E},
        {"SdoNodeId0", [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2007", "0", "0")); },
         "sdo.xml", sdo0, "devIDB", E},
        {"SdoNodeId128", [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2008", "0", "128")); },
         "sdo.xml", sdo0, "devIDB", E},
        {"SdoTwiceByValue", [](Documents& d) { d.sdo_rows.push_back(sdo("16", "8192", "0x1")); },
         "sdo.xml", sdo0, "IndexA", E},
        {"SdoProfileArea", [](Documents& d) { d.sdo_rows.push_back(sdo("1", "0x1018", "1")); },
         "sdo.xml", sdo1, "IndexA", W},
        {"SdoProfileAreaFirst", [](Documents& d) { d.sdo_rows.push_back(sdo("1", "0x1000", "0")); },
         "sdo.xml", sdo1, "IndexA", W},
        {"SdoProfileAreaLast", [](Documents& d) { d.sdo_rows.push_back(sdo("1", "0x1FFF", "0")); },
         "sdo.xml", sdo1, "IndexA", W},
        {"SdoByteCount",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2003", "0", "5", "5")); }, "sdo.xml",
         sdo0, "nbyteB", E},
        {"SdoByteCount0",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2009", "0", "5", "0")); }, "sdo.xml",
         sdo0, "nbyteB", E},
        {"SdoRwCode", [](Documents& d) { d.sdo_rows.push_back(sdo("32", "0x2004", "0")); },
         "sdo.xml", sdo0, "conf", E},
        {"SdoConfBit1", [](Documents& d) { d.sdo_rows.push_back(sdo("2", "0x200A", "0")); },
         "sdo.xml", sdo0, "conf", E},
        {"SdoNotANumber",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2005", "0", "5", "2", "7x")); },
         "sdo.xml", sdo0, "IndexB", E},
        {"SdoEmptyField",
         [](Documents& d) { d.sdo_rows.push_back(sdo("1", "0x2006", "0", "5", "2", "")); },
         "sdo.xml", sdo1, "IndexB", E},
        {"SdoIndexWide",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x200B", "0", "5", "2", "0x10000")); },
         "sdo.xml", sdo0, "IndexB", E},
        {"SdoIndexNegative",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x200C", "0", "5", "2", "-1")); },
         "sdo.xml", sdo0, "IndexB", E},
        {"PdoTwice", [](Documents& d) { d.pdo_rows.push_back(pdo("385", "2")); }, "rpdodef.xml",
         pdo0, "cobid", E},
        {"PdoTwiceFlagsAside", [](Documents& d) { d.pdo_rows.push_back(pdo("0x80000202", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoBeyond11Bits", [](Documents& d) { d.pdo_rows.push_back(pdo("0x800", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoBit28", [](Documents& d) { d.pdo_rows.push_back(pdo("0x10000185", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoNmt", [](Documents& d) { d.pdo_rows.push_back(pdo("0", "0")); }, "rpdodef.xml", pdo1,
         "cobid", E},
        {"PdoSync", [](Documents& d) { d.pdo_rows.push_back(pdo("0x80", "0")); }, "rpdodef.xml",
         pdo1, "cobid", E},
        {"PdoTime", [](Documents& d) { d.pdo_rows.push_back(pdo("0x100", "0")); }, "rpdodef.xml",
         pdo1, "cobid", E},
        {"PdoSdoResponseFirst", [](Documents& d) { d.pdo_rows.push_back(pdo("0x581", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoSdoResponse", [](Documents& d) { d.pdo_rows.push_back(pdo("0x5FF", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoSdoRequestFirst", [](Documents& d) { d.pdo_rows.push_back(pdo("0x601", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoSdoRequestLast", [](Documents& d) { d.pdo_rows.push_back(pdo("0x67F", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoHeartbeatFirst", [](Documents& d) { d.pdo_rows.push_back(pdo("0x701", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoHeartbeat", [](Documents& d) { d.pdo_rows.push_back(pdo("0x705", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoHeartbeatLast", [](Documents& d) { d.pdo_rows.push_back(pdo("0x77F", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoLssFirst", [](Documents& d) { d.pdo_rows.push_back(pdo("0x7E4", "0")); },
         "rpdodef.xml", pdo1, "cobid", E},
        {"PdoLss", [](Documents& d) { d.pdo_rows.push_back(pdo("0x7E5", "0")); }, "rpdodef.xml",
         pdo1, "cobid", E},
        {"PdoNodeId", [](Documents& d) { d.pdo_rows.push_back(pdo("0x182", "2", "")); },
         "rpdodef.xml", pdo0, "id_dev_orig", E},
        {"PdoNodeId0", [](Documents& d) { d.pdo_rows.push_back(pdo("0x183", "0", "0")); },
         "rpdodef.xml", pdo1, "id_dev_orig", E},
        {"PdoNodeId128", [](Documents& d) { d.pdo_rows.push_back(pdo("0x184", "2", "128")); },
         "rpdodef.xml", pdo0, "id_dev_orig", E},
        {"EmcyDeviceTwice", [](Documents& d) { d.emcy_rows.push_back(emcy("0x5", "1")); },
         "emcydef.xml", "From CAN 0, entry 1 (ID 0x5)", "id_dev", E},
        {"EmcyMaskWide", [](Documents& d) { d.emcy_rows.push_back(emcy("7", "33", "0x100")); },
         "emcydef.xml", "From CAN 1, entry 1 (ID 7)", "mask_eq_er", E},
        {"EmcyMaskNegative", [](Documents& d) { d.emcy_rows.push_back(emcy("8", "33", "-1")); },
         "emcydef.xml", "From CAN 1, entry 1 (ID 8)", "mask_eq_er", E},
        {"EmcyAlias9", [](Documents& d) { d.emcy_rows.push_back(emcy("7", "19")); }, "emcydef.xml",
         "From CAN 0, entry 1 (ID 7)", "bypass_set", E},
        {"EmcyNodeId", [](Documents& d) { d.emcy_rows.push_back(emcy("128", "0")); }, "emcydef.xml",
         "From CAN 0, entry 1 (ID 128)", "id_dev", E},
        {"EmcyNodeId0", [](Documents& d) { d.emcy_rows.push_back(emcy("0", "32")); }, "emcydef.xml",
         "From CAN 1, entry 1 (ID 0)", "id_dev", E},
        {"WordNodeId", [](Documents& d) { d.word_rows.push_back(word("0x2301", "1", "0", {})); },
         "emcyword.xml", "Can1, W1", "devid", E},
        {"WordNodeId128",
         [](Documents& d) { d.word_rows.push_back(word("0x2303", "1", "128", {})); },
         "emcyword.xml", "Can1, W1", "devid", E},
        {"WordObjectTwice", [](Documents& d) { d.word_rows.push_back(word("8960", "0", "9", {})); },
         "emcyword.xml", "Can0, W1", "index_addrm", E},
        {"WordMaskWide",
         [](Documents& d) {
             // 0x1FF needs nine bits, one more than the one-byte mask field holds.
             d.word_rows.push_back(word("0x2301", "0", "4", {{3, {"0x1FF", "0", "0x34"}}}));
         },
         "emcyword.xml", "Can0, W1", "bit3_b0", E},
        {"WordBitsOverlap",
         [](Documents& d) {
             // This replaces the first word rather than adding one, so the overlap lies among the
             // bits of W0 on page Can0.
             auto bits = word_bits;
             bits[2] = {"0x01", "0", "18"};
             d.word_rows[0] = word("0x2300", "0", "4", bits);
         },
         "emcyword.xml", "Can0, W0 Bit 2", "bit2_poscomp", W},
        {"StoredNoSuchPdo",
         [](Documents& d) { d.stored_rows.push_back(stored("0x2201", "1", "100")); }, "sdopdo.xml",
         "Can0, document row 4", "nrpdo", E},
        {"StoredPdo0", [](Documents& d) { d.stored_rows.push_back(stored("0x2203", "1", "0")); },
         "sdopdo.xml", "Can0, document row 4", "nrpdo", E},
        {"StoredPastTheLastPdoOfCan0",
         [](Documents& d) { d.stored_rows.push_back(stored("0x2204", "1", "2")); }, "sdopdo.xml",
         "Can0, document row 4", "nrpdo", E},
        {"StoredPdo0OfCan1",
         [](Documents& d) { d.stored_rows.push_back(stored("0x2205", "1", "128")); }, "sdopdo.xml",
         "Can1, document row 4", "nrpdo", E},
        {"StoredPastTheLastPdoOfCan1",
         [](Documents& d) { d.stored_rows.push_back(stored("0x2206", "1", "131")); }, "sdopdo.xml",
         "Can1, document row 4", "nrpdo", E},
        {"StoredRepeatsSdoObject",
         [](Documents& d) { d.stored_rows.push_back(stored("8193", "0", "1")); }, "sdopdo.xml",
         "Can0, PDO 1, Sdo1", "index", E},
        {"StoredRepeatsSdoObjectOfCan1",
         [](Documents& d) { d.stored_rows.push_back(stored("0x2100", "0", "129")); }, "sdopdo.xml",
         "Can1, PDO 1, Sdo1", "index", E},
        {"StoredTwiceOnATab",
         [](Documents& d) { d.stored_rows.push_back(stored("8704", "0x1", "1")); }, "sdopdo.xml",
         "Can0, PDO 1, Sdo1", "index", E},
        {"StoredPoscompNibble9",
         [](Documents& d) { d.stored_rows.push_back(stored("0x2202", "1", "1", "159")); },
         "sdopdo.xml", "Can0, PDO 1, Sdo1", "poscomp", E},
        {"WordPageUnknown",
         [](Documents& d) { d.word_rows.push_back(word("0x2302", "2", "4", {})); }, "emcyword.xml",
         "Can0, W1", "extdata", E},
        {"WordPageNegative",
         [](Documents& d) { d.word_rows.push_back(word("0x2304", "-1", "4", {})); }, "emcyword.xml",
         "Can1, W1", "extdata", E},
        {"Bank1Under5Percent", [](Documents& d) { fill_bank1(d, 15565); }, "bank 1", "", "", W,
         "the tables need 15565 bytes of the 16384 the bank has, 5.0 % left"},
        {"Bank1Full", [](Documents& d) { fill_bank1(d, bank1_size); }, "bank 1", "", "", W,
         "the tables need 16384 bytes of the 16384 the bank has, 0.0 % left"},
        {"Bank1OneByteOver", [](Documents& d) { fill_bank1(d, bank1_size + 1); }, "bank 1", "", "",
         E, "the tables need 16385 bytes of the 16384 the bank has; the compile stops"},
        {"Bank2Full",
         [](Documents& d) {
             // The 310 page-1 words at distinct objects from 0x4000 overflow bank 2; this case
             // checks no reason text.
             for (int i = 0; i < 310; ++i) {
                 d.word_rows.push_back(word(std::to_string(0x4000 + i), "1", "4", {}));
             }
         },
         "bank 2", "", "", E},
    };
    return list;
}

// Each instance starts from a fresh sound Documents in its own temporary directory, so no case
// sees another's fault.
class ProjectCheckTest : public ::testing::TestWithParam<Mistake> {};

TEST_P(ProjectCheckTest, OneMistakeGivesOneFindingNamingItsRecord) {
    const Mistake& m = GetParam();
    test::TempDir dir;
    Documents documents;
    m.seed(documents);
    documents.write(dir.path());
    const CheckReport report = check_project(dir.path());
    // Exactly one finding is expected: a fault that also trips a second rule, or a sound record
    // that trips one, fails here with the first finding printed.
    ASSERT_EQ(report.findings.size(), 1u) << finding_line(report.findings.at(0));
    const Finding& f = report.findings[0];
    EXPECT_EQ(f.document, m.document);
    EXPECT_EQ(place_of(f), m.place);
    EXPECT_EQ(f.field, m.field);
    EXPECT_EQ(f.severity, m.severity) << f.reason;
    EXPECT_FALSE(f.reason.empty());
    if (m.reason != nullptr) {
        // Only part of the reason is compared, as a substring, so the wording around it may
        // change.
        EXPECT_NE(f.reason.find(m.reason), std::string::npos) << f.reason;
    }
}

// Test names come from Mistake::name, so each name must stay unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Check, ProjectCheckTest, ::testing::ValuesIn(mistakes()),
                         [](const auto& info) { return std::string(info.param.name); });

// A value on the sound side of a rule's edge, next to the mistakes above.
struct Sound {
    const char* name;
    std::function<void(Documents&)> seed;
};

void PrintTo(const Sound& s, std::ostream* os) {
    *os << s.name;
}

const std::vector<Sound>& sound_edges() {
    // Bank1Just5PercentLeft leaves 16384 − 15564 = 820 bytes, just over 5 % (819.2) of the bank,
    // and passes. Bank1Under5Percent's 15565 leaves 819, which its reason rounds to 5.0 %, yet it
    // gets the warning.
    static const std::vector<Sound> list = {
        {"NodeIdCan0Is1", [](Documents& d) { d.pargen_xml = pargen("1", "250", "1", "1000"); }},
        {"NodeIdCan0Is127", [](Documents& d) { d.pargen_xml = pargen("127", "250", "1", "1000"); }},
        {"NodeIdCan1Is127", [](Documents& d) { d.pargen_xml = pargen("5", "250", "127", "1000"); }},
        {"BitRatesFirstAndLast",
         [](Documents& d) { d.pargen_xml = pargen("5", "10", "1", "1000", "1000"); }},
        {"SdoTimeout1", [](Documents& d) { d.pargen_xml = pargen("5", "250", "1", "1"); }},
        {"SdoTimeoutWidest", [](Documents& d) { d.pargen_xml = pargen("5", "250", "1", "65535"); }},
        {"SdoNodeId1", [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2007", "0", "1")); }},
        {"SdoNodeId127",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2008", "0", "127")); }},
        {"SdoByteCount1",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x2009", "0", "5", "1")); }},
        {"SdoByteCount4",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x200A", "0", "5", "4")); }},
        {"SdoBelowProfileArea", [](Documents& d) { d.sdo_rows.push_back(sdo("1", "0xFFF", "0")); }},
        {"SdoAboveProfileArea",
         [](Documents& d) { d.sdo_rows.push_back(sdo("1", "0x2000", "2")); }},
        {"SdoIndexWidest",
         [](Documents& d) { d.sdo_rows.push_back(sdo("0", "0x200B", "0", "5", "2", "0xFFFF")); }},
        {"PdoBelowSdoResponses", [](Documents& d) { d.pdo_rows.push_back(pdo("0x580", "0")); }},
        {"PdoBetweenSdoResponsesAndRequests",
         [](Documents& d) { d.pdo_rows.push_back(pdo("0x600", "0")); }},
        {"PdoAboveSdoRequests", [](Documents& d) { d.pdo_rows.push_back(pdo("0x680", "0")); }},
        {"PdoBelowHeartbeats", [](Documents& d) { d.pdo_rows.push_back(pdo("0x700", "0")); }},
        {"PdoAboveHeartbeats", [](Documents& d) { d.pdo_rows.push_back(pdo("0x780", "0")); }},
        {"PdoBelowLss", [](Documents& d) { d.pdo_rows.push_back(pdo("0x7E3", "0")); }},
        {"PdoAboveLss", [](Documents& d) { d.pdo_rows.push_back(pdo("0x7E6", "0")); }},
        {"PdoLast11BitId", [](Documents& d) { d.pdo_rows.push_back(pdo("0x7FF", "0")); }},
        {"PdoAllFlagsSet", [](Documents& d) { d.pdo_rows.push_back(pdo("0xE0000185", "0")); }},
        {"PdoNodeId127", [](Documents& d) { d.pdo_rows.push_back(pdo("0x183", "0", "127")); }},
        {"StoredLastPdoOfEachTab",
         [](Documents& d) {
             // nrpdo 1 and 130 are the last PDO of tab Can0 and of tab Can1 (128 + 2), the
             // neighbours of the 2 and 131 that StoredPastTheLastPdo rejects.
             d.stored_rows.push_back(stored("0x2201", "0", "1"));
             d.stored_rows.push_back(stored("0x2201", "0", "130"));
         }},
        {"EmcyAlias8",
         [](Documents& d) {
             // bypass_set 16 and 49 with device 7 both pass, next to 19, which is an error.
             d.emcy_rows.push_back(emcy("7", "16"));
             d.emcy_rows.push_back(emcy("7", "49"));
         }},
        {"EmcyNodeIds1And127",
         [](Documents& d) {
             d.emcy_rows.push_back(emcy("1", "0"));
             d.emcy_rows.push_back(emcy("127", "32"));
         }},
        {"EmcyMaskWidest", [](Documents& d) { d.emcy_rows.push_back(emcy("8", "33", "0xFF")); }},
        {"WordNodeIds1And127",
         [](Documents& d) {
             // The same object, 0x2301 sub 1, on page 0 and page 1 does not collide, because the
             // pages are kept apart.
             d.word_rows.push_back(word("0x2301", "0", "1", {}));
             d.word_rows.push_back(word("0x2301", "1", "127", {}));
         }},
        {"Bank1Just5PercentLeft", [](Documents& d) { fill_bank1(d, 15564); }},
    };
    return list;
}

class SoundEdgeTest : public ::testing::TestWithParam<Sound> {};

TEST_P(SoundEdgeTest, AValueJustInsideARuleGivesNoFinding) {
    test::TempDir dir;
    Documents documents;
    GetParam().seed(documents);
    documents.write(dir.path());
    const CheckReport report = check_project(dir.path());
    // Each finding becomes its own failure, so all of them are listed rather than just counted.
    for (const Finding& f : report.findings) ADD_FAILURE() << finding_line(f);
}

INSTANTIATE_TEST_SUITE_P(Check, SoundEdgeTest, ::testing::ValuesIn(sound_edges()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every mistake at once: one finding each, nothing more.
TEST(ProjectCheck, AllMistakesTogetherGiveOneFindingEach) {
    // Left out: each bank case fills a bank on its own, pargen.xml holds one
    // value of each element, and an entry just past a tab's last PDO is one no
    // longer once the PDO cases add theirs.
    auto together = [](const Mistake& m) {
        // Here rfind(x, 0) == 0 asks whether the string starts with x, which catches both bank
        // documents and both StoredPastTheLastPdo cases.
        const std::string doc = m.document;
        return doc != "pargen.xml" && doc.rfind("bank", 0) != 0 &&
               std::string(m.name).rfind("StoredPastTheLastPdo", 0) != 0;
    };
    test::TempDir dir;
    Documents documents;
    std::size_t bank_cases = 0;
    std::size_t expected = 0;
    // All the kept seeds go into one Documents. They append rows, except WordBitsOverlap, which
    // rewrites word_rows[0] in place, so every seed's rows survive.
    for (const Mistake& m : mistakes()) {
        bank_cases += std::string(m.document).rfind("bank", 0) == 0 ? 1 : 0;
        if (!together(m)) continue;
        m.seed(documents);
        ++expected;
    }
    documents.write(dir.path());
    const CheckReport report = check_project(dir.path());
    // Only the count is compared, because places such as N° 2 shift once several faults share a
    // page.
    EXPECT_EQ(report.findings.size(), expected);
    if (report.findings.size() != expected) {
        for (const Finding& f : report.findings) ADD_FAILURE() << finding_line(f);
    }
    // This guards the filter: bank cases exist, so the same prefix test that drops them is
    // matching something.
    EXPECT_GT(bank_cases, 0u);
}

TEST(ProjectCheck, ASoundProjectTheDemoAndANewProjectGiveNone) {
    test::TempDir dir;
    Documents().write(dir.path());
    EXPECT_TRUE(check_project(dir.path()).findings.empty());

    // The demo project, located relative to the test source directory.
    const auto demo =
        std::filesystem::path(FENWARP_TEST_SOURCE_DIR) / ".." / "demo" / "PROJECTS" / "Example";
    const CheckReport report = check_project(demo);
    for (const Finding& f : report.findings) ADD_FAILURE() << finding_line(f);

    test::TempDir fresh;
    ProjectContext context;
    context.project_dir = fresh.path();
    context.derive_document_paths();
    seed_project(context);
    const CheckReport seeded = check_project(fresh.path());
    EXPECT_TRUE(seeded.findings.empty());
    EXPECT_EQ(seeded.banks[0].needed, 0u);
    EXPECT_EQ(seeded.banks[1].available, 16284u);
}

// What keeps a document from the rules is a finding of its own, named as
// every reader names it: a missing document a warning, an unreadable one or a
// record that lacks an attribute an error.
TEST(ProjectCheck, DocumentsTheRulesCannotSeeAreFindings) {
    test::TempDir dir;
    // With no documents at all, each of the six files gives one warning and nothing else.
    const CheckReport empty = check_project(dir.path());
    ASSERT_EQ(empty.warnings(), 6u);
    EXPECT_EQ(empty.errors(), 0u);
    EXPECT_EQ(empty.findings[0].document, "pargen.xml");
    EXPECT_EQ(empty.findings[0].reason, "no such file");
    // sdo.xml now parses, but its record lacks IndexA, and emcydef.xml ends inside the "<row" of
    // its second line. The other four documents stay missing warnings.
    test::write_file(dir / "sdo.xml", "<sdo><row conf=\"0\"/></sdo>");
    test::write_file(dir / "emcydef.xml", "<emcydef>\n<row");
    const CheckReport broken = check_project(dir.path());
    ASSERT_EQ(broken.errors(), 2u);
    // Returns the n-th error finding in report order, or an empty Finding when there are fewer, so
    // a short report fails the checks below instead of reading past the end.
    const auto error = [&](std::size_t n) {
        std::size_t seen = 0;
        for (const Finding& f : broken.findings) {
            if (f.severity == Severity::Error && seen++ == n) return f;
        }
        return Finding{};
    };
    EXPECT_EQ(error(0).document, "sdo.xml");
    EXPECT_EQ(error(0).record, "record 1");
    EXPECT_EQ(error(0).field, "IndexA");
    EXPECT_EQ(error(0).reason, "missing attribute");
    EXPECT_EQ(error(1).document, "emcydef.xml");
    EXPECT_EQ(error(1).record, "line 2, column 4");
}

// Each nibble of poscomp names a PDO byte: 0 none, 1 to 8 B1 to B8.
TEST(ProjectCheck, APoscompNibbleAbove8NamesNoPdoByte) {
    struct Case {
        const char* poscomp;
        const char* reason;  // part of the finding's reason; nullptr: no finding
    };
    // Each nibble stands for one byte of the object: the high nibble gives the PDO byte of its
    // high byte and the low nibble that of its low byte, as 0x98 and 0x89 show. 0 means none, so
    // 0x80 and 8 pass. 159 is 0x9F, nibbles 9 and 15. Values outside 0 to 255 are reported as not
    // fitting one byte.
    const Case cases[] = {
        {"0", nullptr},
        {"0x88", nullptr},
        {"0x80", nullptr},
        {"8", nullptr},
        {"0x89", "the object's low byte from PDO byte 9;"},
        {"0x98", "the object's high byte from PDO byte 9;"},
        {"0xF0", "the object's high byte from PDO byte 15;"},
        {"159", "the object's high byte from PDO byte 9 and its low byte from PDO byte 15;"},
        {"255", "the object's high byte from PDO byte 15 and its low byte from PDO byte 15;"},
        {"256", "does not fit the 1-byte field"},
        {"-15", "does not fit the 1-byte field"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        Documents documents;
        // One entry on nrpdo 129, PDO 1 of tab Can1. Replacing the list drops the other entries,
        // so this one is the PDO's first, named Sdo0, since entries count from 0.
        documents.stored_rows = {stored("0x2200", "1", "129", c.poscomp)};
        documents.write(dir.path());
        const CheckReport report = check_project(dir.path());
        if (c.reason == nullptr) {
            EXPECT_TRUE(report.findings.empty()) << c.poscomp;
            continue;
        }
        ASSERT_EQ(report.findings.size(), 1u) << c.poscomp;
        const Finding& f = report.findings[0];
        EXPECT_EQ(place_of(f), "Can1, PDO 1, Sdo0") << c.poscomp;
        EXPECT_EQ(f.field, "poscomp");
        EXPECT_EQ(f.severity, E);
        EXPECT_NE(f.reason.find(c.reason), std::string::npos) << f.reason;
    }
}

const Mistake& mistake(const std::string& name) {
    for (const Mistake& m : mistakes()) {
        if (name == m.name) return m;
    }
    // An unknown name throws, so a misspelt case name fails the test instead of seeding nothing.
    throw std::logic_error("no mistake " + name);
}

// The list Update Device shows: one row a finding, where each opens, and the
// choice offered; after a mend the list is checked again.
TEST(FindingsList, RowsTargetsAndTheChoiceOffered) {
    test::TempDir dir;
    Documents documents;
    mistake("WordBitsOverlap").seed(documents);
    documents.write(dir.path());
    FindingsList list;
    // recheck below reads the documents rewritten into the same directory, so show keeps the
    // directory it was given.
    list.show(dir.path(), check_project(dir.path()));
    ASSERT_EQ(list.size(), 1u);
    // The row columns are severity in words, document, place, field and reason.
    EXPECT_EQ(list.row(0),
              (std::array<std::string, 5>{"warning", "emcyword.xml", "Can0, W0 Bit 2",
                                          "bit2_poscomp", list.report().findings[0].reason}));
    // page 0 is tab Can0, position 0 the word W0 and sub_position 2 the bit within it, matching
    // the place "Can0, W0 Bit 2".
    FindingTarget word = list.target(0);
    EXPECT_EQ(word.table, &emcy_word_table());
    EXPECT_EQ(word.field, "bit2_poscomp");
    EXPECT_EQ(word.page, 0);
    EXPECT_EQ(word.position, 0u);
    EXPECT_EQ(word.sub_position, 2u);
    // With warnings only, the button reads Update and answers PastWarnings.
    EXPECT_EQ(std::string(list.update_caption()), "Update");
    EXPECT_EQ(list.update_answer(), CheckAnswer::PastWarnings);

    // These two seeds add one error each on top of the overlap warning, which documents still
    // holds.
    mistake("StoredRepeatsSdoObject").seed(documents);
    mistake("NodeIdCan0").seed(documents);
    documents.write(dir.path());
    list.recheck();
    ASSERT_EQ(list.size(), 3u);
    // pargen.xml has no table, so its target has a null table and a position counted among its
    // elements.
    EXPECT_EQ(list.target(0).document, "pargen.xml");
    EXPECT_EQ(list.target(0).table, nullptr);
    EXPECT_EQ(list.target(0).position, 0u);  // idA, the first field
    const FindingTarget entry = list.target(1);
    EXPECT_EQ(entry.table, &stored_pdo_table());
    EXPECT_EQ(entry.page, 0);
    EXPECT_EQ(entry.position, 0u);      // the tab's first PDO
    EXPECT_EQ(entry.sub_position, 1u);  // its second entry, "Sdo1"
    // Any error turns the offer into Update anyway, whose answer is the one that compiles past
    // errors.
    EXPECT_EQ(std::string(list.update_caption()), "Update anyway");
    EXPECT_EQ(list.update_answer(), CheckAnswer::UpdateAnyway);
    EXPECT_EQ(list.summary().rfind("2 error(s), 1 warning(s).", 0), 0u) << list.summary();

    // A sound project written over the same files empties the list on recheck.
    Documents().write(dir.path());
    list.recheck();
    EXPECT_EQ(list.size(), 0u);
}

// "Check project" shows the same list under its own caption and offers no
// update; the next Update Device offers it again.
TEST(FindingsList, CheckProjectOnlyShows) {
    test::TempDir dir;
    FindingsList list;
    EXPECT_STREQ(list.caption(), "Check before update");
    // An empty directory still gives findings (six missing documents), so the list has something
    // to show under Review.
    list.show(dir.path(), check_project(dir.path()), FindingsList::Use::Review);
    EXPECT_STREQ(list.caption(), "Check project");
    EXPECT_FALSE(list.offers_update());
    // recheck keeps the use it was shown with, so Review still offers no update.
    list.recheck();
    EXPECT_FALSE(list.offers_update());
    // show without a use goes back to the check before update.
    list.show(dir.path(), check_project(dir.path()));
    EXPECT_STREQ(list.caption(), "Check before update");
    EXPECT_TRUE(list.offers_update());
}

// Update Device compiles only when the answer covers what the check found.
TEST(ProjectCheck, UpdateDeviceStopsUnlessTheAnswerCoversTheFindings) {
    struct Case {
        const char* mistake;
        CheckAnswer answer;
        bool compiled;
    };
    // NotAsked stops on even a single warning, PastWarnings covers warnings but not an error, and
    // UpdateAnyway covers an error. A sound project compiles without being asked.
    const Case cases[] = {
        {"SdoProfileArea", CheckAnswer::NotAsked, false},
        {"SdoProfileArea", CheckAnswer::PastWarnings, true},
        {"SdoByteCount", CheckAnswer::PastWarnings, false},
        {"SdoByteCount", CheckAnswer::UpdateAnyway, true},
        {nullptr, CheckAnswer::NotAsked, true},
    };
    for (const Case& c : cases) {
        test::BankProject project;
        Documents documents;
        // Picks the named mistake's seed; a null name leaves the project sound.
        for (const Mistake& m : mistakes()) {
            if (c.mistake != nullptr && std::string(m.name) == c.mistake) m.seed(documents);
        }
        documents.write(project.path());
        BankImages images;
        MessageRecorder messages;
        const UpdateDeviceResult result = update_device(project.path(), images, messages, c.answer);
        EXPECT_EQ(result.compiled, c.compiled) << (c.mistake ? c.mistake : "sound");
        EXPECT_EQ(result.stopped_by_check, !c.compiled);
        EXPECT_EQ(result.check.findings.size(), c.mistake ? 1u : 0u);
        // Only a compile writes bank1.bin under bin, so whether it exists must match compiled.
        EXPECT_EQ(std::filesystem::exists(project.path() / "bin" / "bank1.bin"), c.compiled);
    }
}

// A document the check cannot read, though the compile takes it (an SDO
// record with an empty conf and nothing else is skipped by the compile), is
// an error finding: such a project never passes as checked.
TEST(ProjectCheck, ARecordTheCheckCannotReadIsAnErrorFinding) {
    test::BankProject project;
    Documents().write(project.path());
    // Overwrites the sound sdo.xml with one record that holds only an empty conf.
    test::write_file(project.path() / "sdo.xml", "<sdo><row conf=\"\"/></sdo>");
    BankImages images;
    MessageRecorder messages;
    UpdateDeviceResult result =
        update_device(project.path(), images, messages, CheckAnswer::PastWarnings);
    // PastWarnings does not cover an error, so the check stops the update.
    EXPECT_TRUE(result.stopped_by_check);
    ASSERT_EQ(result.check.errors(), 1u);
    EXPECT_EQ(result.check.findings[0].document, "sdo.xml");
    EXPECT_EQ(result.check.findings[0].field, "IndexA");
    EXPECT_EQ(result.check.findings[0].reason, "missing attribute");
    // UpdateAnyway compiles the same project, with the compile skipping that record.
    result = update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway);
    EXPECT_TRUE(result.compiled);
}

}  // namespace
}  // namespace fenwarp
