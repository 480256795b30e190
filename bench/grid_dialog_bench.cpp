// Showing the SDO dialog on a full table (1500 rows on each page) and its OK,
// and the same for the PDO dialog at its largest (ten rows on each page), on
// the offscreen platform: each is to take at most 100 ms. dialog_ratios.sh
// runs this and prints each time against that goal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
    auto& editor = dynamic_cast<fenwarp::GridTableEditor&>(program().session->table(table));
    return !editor.page(1).cell(table.page_records, 1).empty();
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
