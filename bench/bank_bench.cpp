// Update Device's bank half for the largest project that fits: bank 1 full
// of SDO and stored PDO records, bank 2 full up to the parameter block.
// "Floor" reads the six documents and writes the six files without compiling.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "core/banks/bank_compiler.h"
#include "core/banks/bank_files.h"
#include "core/banks/bank_listing.h"
#include "core/documents/xml_document.h"
#include "core/messages.h"

namespace {

namespace fs = std::filesystem;

// Truncates and writes the text byte for byte; binary mode keeps newlines untranslated.
void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Builds "<root><row …/>…</root>" with the callback supplying each row's attributes, e.g.
// rows("sdo", 2, f) gives "<sdo><row f(0)/><row f(1)/></sdo>"; a count of 0 leaves "<sdo></sdo>".
std::string rows(const char* root, int count, const std::function<std::string(int)>& row) {
    std::string text = std::string("<") + root + ">";
    for (int i = 0; i < count; ++i) text += "<row " + row(i) + "/>";
    return text + "</" + root + ">";
}

// Lowercase digits with no padding: hex(0x2000 + 10) gives "0x200a".
std::string hex(int value) {
    return "0x" + (std::ostringstream() << std::hex << value).str();
}

// 1000 SDO + 1476 stored PDO = 16380 bytes; 300 EMCY + 100 words + 930 PDO = 16280.
class FullProject {
  public:
    FullProject() {
        // A random suffix gives each project object its own folder in the temporary directory.
        dir_ = fs::temp_directory_path() /
               ("fenwarp-bank-bench-" + std::to_string(std::random_device()()));
        // The bin subfolder must exist before BM_Floor opens its bank files there.
        fs::create_directories(dir_ / "bin");
        write(dir_ / "pargen.xml",
              "<ParametriGenerali><idA>1</idA><BoudA>10</BoudA><idB>1</idB><BoudB>250</BoudB>"
              "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity>"
              "<ser>0</ser><devid>0</devid></ParametriGenerali>");
        // The first 500 rows take conf 16 and the other 500 take 17, so the table is split evenly
        // between the two values.
        write(dir_ / "sdo.xml", rows("sdo", 1000, [](int i) {
                  return "conf=\"" + std::to_string(i < 500 ? 16 : 17) + "\" IndexA=\"" +
                         hex(0x2000 + i) + "\" SubindexA=\"1\" devIDB=\"5\" IndexB=\"" +
                         hex(0x6000 + i) + "\" SubindexB=\"2\" nbyteB=\"2\" mnemonico=\"m\"";
              }));
        // As with the SDO rows, nrpdo is 1 for the first 738 rows and 129 for the other 738.
        write(dir_ / "sdopdo.xml", rows("sdopdo", 1476, [](int i) {
                  return "index=\"" + hex(0x2100 + i) + "\" subindex=\"1\" nrpdo=\"" +
                         std::to_string(i < 738 ? 1 : 129) + "\" poscomp=\"3\"";
              }));
        // i % 127 keeps id_dev within 0 to 126; bypass_set is 1 for the first half and 33 for the
        // second.
        write(dir_ / "emcydef.xml", rows("emcydef", 300, [](int i) {
                  return "id_dev=\"" + std::to_string(i % 127) +
                         "\" mask_eq_ec=\"0x8130\" mask_eq_er=\"0x5A\" mask_eq_m1=\"0\" "
                         "mask_eq_m2=\"0\" mask_eq_m3=\"0\" enmask_eq_ec=\"0xFFFF\" "
                         "enmask_eq_er=\"0xFF\" enmask_eq_m1=\"0\" enmask_eq_m2=\"0\" "
                         "enmask_eq_m3=\"0\" bypass_set=\"" +
                         std::to_string(i < 150 ? 1 : 33) + "\"";
              }));
        // Each word row carries 16 bit triplets, and each bit's poscomp equals its own bit number.
        write(dir_ / "emcyword.xml", rows("emcyword", 100, [](int i) {
                  std::string row = "index_addrm=\"" + hex(0x2200 + i) +
                                    "\" subindex=\"1\" extdata=\"" +
                                    std::to_string(i < 50 ? 0 : 1) + "\" devid=\"4\"";
                  for (int bit = 0; bit < 16; ++bit) {
                      const std::string b = " bit" + std::to_string(bit);
                      row += b + "_b0=\"1\"" + b + "_b1=\"2\"" + b + "_poscomp=\"" +
                             std::to_string(bit) + "\"";
                  }
                  return row;
              }));
        // COB-IDs rise from 0x181; en_bypass is 3 for the first 465 rows and 1 for the other 465.
        write(dir_ / "rpdodef.xml", rows("rpdodef", 930, [](int i) {
                  return "cobid=\"" + hex(0x181 + i) + "\" id_dev_orig=\"3\" en_bypass=\"" +
                         std::to_string(i < 465 ? 3 : 1) + "\" posind=\"1\" n_tpdo=\"2\"";
              }));
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~FullProject() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& path() const { return dir_; }

  private:
    fs::path dir_;
};

// The project is built once, outside the timed loop, so each iteration times only reading,
// compiling and writing.
void BM_CompileAndFiles(benchmark::State& state) {
    FullProject project;
    fenwarp::BankImages images;
    for (auto _ : state) {
        // The plain path: read the documents, compile, write.
        const fenwarp::CompileOutcome outcome =
            fenwarp::compile_banks(fenwarp::read_project(project.path()), images);
        // A warning also marks the run as failed, because the benchmark's figure is meant for a
        // fully clean compile.
        if (!outcome.outcome.clean() || !outcome.outcome.warnings.empty()) {
            state.SkipWithError("compile incomplete or with problems");
        }
        // The bank files and the listing go into the same project folder that the documents were
        // read from.
        fenwarp::write_bank_files(images, project.path());
        fenwarp::write_bank_listing(images, project.path());
    }
}
BENCHMARK(BM_CompileAndFiles)->Unit(benchmark::kMillisecond);

// The images are never compiled, and the listing is rendered once before the loop, so the loop
// times only parsing and raw file output.
void BM_Floor(benchmark::State& state) {
    FullProject project;
    const fenwarp::BankImages images;
    const std::string listing = fenwarp::bank_listing(images);
    for (auto _ : state) {
        // DoNotOptimize on the root's name keeps each load from being optimised away.
        for (const char* name : {"sdo.xml", "sdopdo.xml", "emcydef.xml", "emcyword.xml",
                                 "rpdodef.xml", "pargen.xml"}) {
            fenwarp::XmlDocument document = fenwarp::XmlDocument::load(project.path() / name);
            benchmark::DoNotOptimize(document.root().name());
        }
        // Banks 1 to 5 here plus bankg.c below make the six files.
        for (int n = 1; n <= 5; ++n) {
            std::ofstream out(project.path() / "bin" / ("bank" + std::to_string(n) + ".bin"),
                              std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(images.bank(n).data()),
                      static_cast<std::streamsize>(images.bank(n).size()));
        }
        std::ofstream(project.path() / "bin" / "bankg.c", std::ios::binary | std::ios::trunc)
            .write(listing.data(), static_cast<std::streamsize>(listing.size()));
    }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
