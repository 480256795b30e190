// Showing the SDO dialog on a full table (1500 rows on each page) and its OK,
// and the same for the PDO dialog at its largest (ten rows on each page) and
// the list dialogs (EMCY, EMCY word, stored PDO) with as many records as
// their bank holds, on the offscreen platform: each is to take at most
// 100 ms. dialog_ratios.sh runs this and prints each time against that goal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/banks/bank_capacity.h"
#include "core/documents/pdo/pdo_editor.h"
#include "core/documents/sdo/sdo_editor.h"
#include "core/documents/table/grid_table_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "core/messages.h"
#include "core/shell/session.h"
#include "gui/documents/table_dialog.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/windows.h"

namespace {

// A program folder with every window over it, the project's documents full.
struct Program {
    QTemporaryDir folder;
    fenwarp::MessageRecorder messages;
    std::unique_ptr<fenwarp::Session> session;
    std::unique_ptr<Windows> windows;

    Program() {
        session = std::make_unique<fenwarp::Session>(folder.path().toStdString());
        windows = std::make_unique<Windows>(*session, messages);
        writeFull(sdo_page_rows(), fenwarp::sdo_table());
        writeFull(pdo_page_rows(), fenwarp::pdo_table());
        for (const fenwarp::TableDescription* table :
             {&fenwarp::emcy_table(), &fenwarp::emcy_word_table(), &fenwarp::stored_pdo_table()}) {
            writeFull(list_rows(*table), *table);
        }
    }

    // As many records as the table's bank holds, half on each page, every
    // field a small number; a stored entry names one of the ten PDOs of its
    // tab.
    static std::size_t largest(const fenwarp::TableDescription& table) {
        return fenwarp::bank_room(table.packing.bank) / table.record_size() / 2 * 2;
    }
    static std::string list_rows(const fenwarp::TableDescription& table) {
        std::string xml = "<" + std::string(table.base_name) + ">";
        const std::size_t count = largest(table);
        for (std::size_t i = 0; i < count; ++i) {
            const bool second = i >= count / 2;
            // The direction field: the page rule's bit set for one page.
            const int code = (second != table.pages.first_page_when_set) ? table.pages.mask : 0;
            xml += "<row";
            for (std::size_t f = 0; f < table.attributes.size(); ++f) {
                std::string value = std::to_string(1 + i % 100);
                // Beside a one-bit page rule the field holds more (alias,
                // position); a rule of bit 0 is the whole value (extdata).
                const std::size_t more = table.pages.mask > 1 ? 1 + i % 10 : 0;
                if (f == table.direction_field) value = std::to_string(code + more);
                if (f == 0) value = std::to_string(i);
                // An optional field (a stored entry's recorded PDO) is left
                // unrecorded: OK then has nothing to ask.
                if (table.is_optional(table.attributes[f])) value.clear();
                xml += " " + table.attributes[f] + "=\"" + value + "\"";
            }
            xml += "/>";
        }
        return xml + "</" + table.base_name + ">";
    }

    static std::string sdo_page_rows() {
        std::string xml = "<sdo>";
        for (int direction = 0; direction < 2; ++direction) {
            for (int i = 0; i < 1500; ++i) {
                xml += "<row conf=\"" + std::to_string((i % 2) * 16 + direction) +
                       "\" IndexA=\"0x" + std::to_string(2000 + i / 4) + "\" SubindexA=\"" +
                       std::to_string(i % 4) + "\" devIDB=\"" + std::to_string(1 + i % 127) +
                       "\" IndexB=\"0x" + std::to_string(6000 + i) + "\" SubindexB=\"" +
                       std::to_string(i % 8) + "\" nbyteB=\"" + std::to_string(1 + i % 4) +
                       "\" mnemonico=\"object " + std::to_string(i) + "\"/>";
            }
        }
        return xml + "</sdo>";
    }

    static std::string pdo_page_rows() {
        std::string xml = "<rpdodef>";
        for (int en_bypass : {3, 1}) {
            for (int i = 0; i < 10; ++i) {
                xml += "<row cobid=\"" + std::to_string(0x181 + i) + "\" id_dev_orig=\"" +
                       std::to_string(1 + i) + "\" en_bypass=\"" + std::to_string(en_bypass) +
                       "\" posind=\"" + std::to_string(i) + "\" n_tpdo=\"" + std::to_string(i) +
                       "\"/>";
            }
        }
        return xml + "</rpdodef>";
    }

    void writeFull(const std::string& xml, const fenwarp::TableDescription& table) {
        std::ofstream(session->context().document_path(table), std::ios::binary) << xml;
    }

    TableDialog* dialog(const fenwarp::TableDescription& table) { return windows->table(table); }
};

// Made once, after the application, and gone before it.
std::unique_ptr<Program> made;

Program& program() {
    if (!made) made = std::make_unique<Program>();
    return *made;
}

// Whether the dialog's editor holds the full table the benchmark wrote.
bool holdsFullTable(const fenwarp::TableDescription& table) {
    fenwarp::TableEditor& editor = program().session->table(table);
    if (auto* grid = dynamic_cast<fenwarp::GridTableEditor*>(&editor)) {
        return !grid->page(1).cell(table.page_records, 1).empty();
    }
    return editor.document_records().size() == Program::largest(table);
}

// Shown as the main window shows it, up to the first paint.
void show(TableDialog* dialog) {
    dialog->show();
    QApplication::processEvents();
}

void hide(TableDialog* dialog) {
    dialog->hide();
    QApplication::processEvents();
}

void BM_Show(benchmark::State& state, const fenwarp::TableDescription* table) {
    TableDialog* dialog = program().dialog(*table);
    for (auto _ : state) {
        show(dialog);
        state.PauseTiming();
        hide(dialog);
        state.ResumeTiming();
    }
    if (!holdsFullTable(*table)) state.SkipWithError("the dialog did not load the full table");
}

// The first showing in a program just started: nothing laid out or cached.
void BM_FirstShow(benchmark::State& state, const fenwarp::TableDescription* table) {
    for (auto _ : state) {
        state.PauseTiming();
        made.reset();
        TableDialog* dialog = program().dialog(*table);
        QApplication::processEvents();
        state.ResumeTiming();
        show(dialog);
        state.PauseTiming();
        hide(dialog);
        state.ResumeTiming();
    }
    if (!holdsFullTable(*table)) state.SkipWithError("the dialog did not load the full table");
}

// OK on the full table: the questions, the save, the dialog closing.
void BM_Ok(benchmark::State& state, const fenwarp::TableDescription* table) {
    TableDialog* dialog = program().dialog(*table);
    auto* ok = dialog->findChild<QPushButton*>("BitBtn1");
    for (auto _ : state) {
        state.PauseTiming();
        show(dialog);
        state.ResumeTiming();
        ok->click();
        QApplication::processEvents();
    }
    if (dialog->isVisible()) state.SkipWithError("OK left the dialog open");
}

BENCHMARK_CAPTURE(BM_FirstShow, SdoDialog, &fenwarp::sdo_table())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_Show, SdoDialog, &fenwarp::sdo_table())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ok, SdoDialog, &fenwarp::sdo_table())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstShow, PdoDialog, &fenwarp::pdo_table())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_Show, PdoDialog, &fenwarp::pdo_table())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ok, PdoDialog, &fenwarp::pdo_table())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstShow, EmcyDialog, &fenwarp::emcy_table())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_Show, EmcyDialog, &fenwarp::emcy_table())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ok, EmcyDialog, &fenwarp::emcy_table())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstShow, EmcyWordDialog, &fenwarp::emcy_word_table())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_Show, EmcyWordDialog, &fenwarp::emcy_word_table())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ok, EmcyWordDialog, &fenwarp::emcy_word_table())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstShow, StoredPdoDialog, &fenwarp::stored_pdo_table())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_Show, StoredPdoDialog, &fenwarp::stored_pdo_table())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ok, StoredPdoDialog, &fenwarp::stored_pdo_table())
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    return 0;
}
