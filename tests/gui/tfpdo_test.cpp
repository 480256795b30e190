/*
 * Exercises the "Define Translate PDO" dialog, the pdo_table window opened from the main window's
 * btn_Pdo button, with its two ten-row grids sga and sgb. Each test writes rpdodef.xml into a
 * GuiFixture and registers the steps to run inside the modal dialog through open(). Afterwards it
 * checks the written document, the PdoEditor in the session or the collected messages. The tests
 * cover creation order, saving in cobid order, column sizing, import and export, scrolling back on
 * load, rows beyond a page, and a save that fails.
 */
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <cmath>

#include "core/documents/document_messages.h"
#include "core/documents/pdo/pdo_editor.h"
#include "fixtures/workbook_fixtures.h"
#include "gui/documents/TFpdo.h"
#include "gui/documents/TFsdo.h"
#include "gui/fenwarp_application.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/open_excel.h"
#include "gui/widgets/grid.h"
#include "gui_test_support.h"

namespace {

// posind and n_tpdo are 2 and 3 here, so their columns can be told apart in the grid and the CSV.
QByteArray pdoRow(const char* cobid, const char* enBypass) {
    return QByteArray("<row cobid=\"") + cobid + "\" id_dev_orig=\"1\" en_bypass=\"" + enBypass +
           "\" posind=\"2\" n_tpdo=\"3\"/>";
}

}  // namespace

class TFpdoTest : public QObject {
    Q_OBJECT
  private slots:
    void isCreatedOnceAfterTheSdoDialogAndOpenedBySetTranslatePdo();
    void loadsEditsAndOkWritesTheDocumentInCobidOrder();
    void keepsThePageAndSizesColumnsByTheResizeRule();
    void importsAndExportsThroughTheSharedPicker();
    void eachLoadShowsTheFirstRows();
    void okAsksBeforeItDropsRowsTheLoadLeftOut();
    void anOkThatCannotSaveSaysWhyAndKeepsTheDialogOpen();

  private:
    // The action must be registered before the click, as the click does not return until the modal
    // dialog closes.
    void open(GuiFixture& f, std::function<void(QDialog*)> action) {
        whenModal(std::move(action));
        child<QPushButton>(f.windows->main.get(), "btn_Pdo")->click();
    }
};

void TFpdoTest::isCreatedOnceAfterTheSdoDialogAndOpenedBySetTranslatePdo() {
    GuiFixture f;
    // A QObject's children list keeps insertion order, so comparing indexes shows the SDO dialog
    // was created before the PDO dialog.
    const QObjectList windows = f.windows->main->children();
    QVERIFY(windows.indexOf(f.windows->table(fenwarp::sdo_table())) <
            windows.indexOf(f.windows->table(fenwarp::pdo_table())));
    QCOMPARE(child<QPushButton>(f.windows->main.get(), "btn_Pdo")->text().remove('&'),
             QString("Set Translate PDO"));
    open(f, [&](QDialog* d) {
        // The dialog shown is the object the window registry holds for pdo_table, so it is created
        // once and reused.
        QCOMPARE(d, static_cast<QDialog*>(f.windows->table(fenwarp::pdo_table())));
        QCOMPARE(d->objectName(), QString("TFpdo"));
        QCOMPARE(d->windowTitle(), QString("Define Translate PDO"));
        auto* notebook = child<QTabWidget>(d, "PageControl1");
        QCOMPARE(notebook->tabText(0), QString("PDO From Can0 to Can1"));
        QCOMPARE(notebook->tabText(1), QString("PDO From Can1 to Can0"));
        QCOMPARE(notebook->currentIndex(), 1);
        const QStringList headings = {"N°",           "cobid", "id_dev_orig",
                                      "en_translate", "posid", "n_tPDO"};
        for (const char* name : {"sga", "sgb"}) {
            auto* grid = child<Grid>(d, name);
            // Each grid has ten fixed rows whose first column numbers them from 0, so row 9 shows
            // "9".
            QCOMPARE(grid->model()->rowCount(), 10);
            QCOMPARE(grid->model()->columnCount(), 6);
            for (int c = 0; c < 6; ++c) {
                QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
            }
            QCOMPARE(cell(grid, 9, 0), QString("9"));
        }
    });
    // Without rpdodef.xml, opening reports exactly one not-found message.
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{shown(fenwarp::reading::missing_document("rpdodef.xml"),
                                            fenwarp::document_messages::not_found)});
}

void TFpdoTest::loadsEditsAndOkWritesTheDocumentInCobidOrder() {
    GuiFixture f;
    const QString doc = f.path("PROJECTS/rpdodef.xml");
    // en_bypass 2 and 3 go to sga and 0 goes to sgb; the 3 shows as en_translate 1 in the second
    // row of sga.
    writeFile(doc, "<rpdodef>" + pdoRow("0x181", "2") + pdoRow("0x201", "0") +
                       pdoRow("0x182", "3") + "</rpdodef>");
    open(f, [&](QDialog* d) {
        auto* sga = child<Grid>(d, "sga");
        QCOMPARE(cell(sga, 0, 1), QString("0x181"));
        QCOMPARE(cell(sga, 1, 3), QString("1"));
        QCOMPARE(cell(child<Grid>(d, "sgb"), 0, 1), QString("0x201"));
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        // Typed into the third row of sga: a cobid below the others.
        sga->setFocus();
        // The first key starts editing the cell and the rest go to its editor widget, giving
        // "384".
        sga->setCurrentIndex(sga->model()->index(2, 1));
        QTest::keyClicks(sga, "3");
        QTest::keyClicks(sga->indexWidget(sga->currentIndex()), "84");
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(f.session->table<fenwarp::PdoEditor>().sga.cell(3, 1), std::string("384"));
    const QByteArray saved = readFile(doc);
    // 384 is 0x180, below 0x181, so its row is written first; the new row has an empty id_dev_orig
    // and en_bypass 2.
    QVERIFY2(saved.startsWith("<rpdodef><row cobid=\"384\" id_dev_orig=\"\" en_bypass=\"2\""),
             saved.constData());
    // The loaded rows follow unchanged in cobid order: 0x181 and 0x182 from sga, then 0x201 from
    // sgb.
    QVERIFY(saved.contains(pdoRow("0x181", "2") + pdoRow("0x182", "3") + pdoRow("0x201", "0")));
    QVERIFY(f.messages.texts.empty());
}

void TFpdoTest::keepsThePageAndSizesColumnsByTheResizeRule() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/rpdodef.xml"), "<rpdodef/>");
    open(f, [](QDialog* d) {
        // Resizing and switching tabs trigger the resize rule; events are processed so the layout
        // settles before widths are read.
        d->resize(700, 400);
        QCoreApplication::processEvents();
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        QCoreApplication::processEvents();
        auto* grid = child<Grid>(d, "sga");
        // Every column gets the grid width over six, rounded, minus 5: a 600 pixel grid gives 100
        // - 5 = 95.
        const int width = static_cast<int>(std::lround(grid->width() / 6.0)) - 5;
        for (int c = 0; c < 6; ++c) QCOMPARE(grid->columnWidth(c), width);
    });
    // A second open keeps the tab last shown instead of returning to the second tab.
    open(f, [](QDialog* d) { QCOMPARE(child<QTabWidget>(d, "PageControl1")->currentIndex(), 0); });
}

void TFpdoTest::importsAndExportsThroughTheSharedPicker() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/rpdodef.xml"), "<rpdodef/>");
    fenwarp::test::TestWorkbooks workbooks;
    // The shared picker always answers with the test workbook, so importing reads it without
    // showing a file dialog.
    f.windows->main->openExcel().setChooser([&](QWidget*, const QString&) {
        return std::optional<QString>(QString::fromStdString((workbooks / "rpdodef.xls").string()));
    });
    open(f, [](QDialog* d) {
        // BitBtn4 imports the workbook into both grids, which puts 0x181 in sgb and 384 in sga.
        child<QPushButton>(d, "BitBtn4")->click();
        auto* sga = child<Grid>(d, "sga");
        auto* sgb = child<Grid>(d, "sgb");
        QCOMPARE(cell(sgb, 0, 1), QString("0x181"));
        QCOMPARE(cell(sgb, 0, 3), QString("1"));
        QCOMPARE(cell(sga, 0, 1), QString("384"));
        QCOMPARE(cell(sga, 1, 3), QString("1"));
        QCOMPARE(cell(sga, 2, 1), QString());
        // Button1 exports both grids to rpdodef.csv and leaves the dialog open.
        child<QPushButton>(d, "Button1")->click();
        QVERIFY(d->isVisible());
    });
    const QList<QByteArray> lines = readFile(f.path("PROJECTS/rpdodef.csv")).split('\n');
    QCOMPARE(lines.size(), 23);  // the last CR LF leaves an empty piece
    QCOMPARE(lines[1], QByteArray("384,2,00,0,1,\r"));
    QCOMPARE(lines[12], QByteArray("0x181,1,11,2,3,\r"));
    QVERIFY(f.messages.texts.empty());
}

// A load shows the first rows, whatever was scrolled to before.
void TFpdoTest::eachLoadShowsTheFirstRows() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/rpdodef.xml"), "<rpdodef/>");
    open(f, [](QDialog* d) {
        d->resize(620, 200);
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        QCoreApplication::processEvents();
        auto* sga = child<Grid>(d, "sga");
        // The short dialog makes the grid scroll, so moving to the end gives a nonzero position.
        sga->verticalScrollBar()->setValue(sga->verticalScrollBar()->maximum());
        QVERIFY(sga->verticalScrollBar()->value() > 0);
        // BitBtn2 leaves the dialog while the grid is still scrolled down.
        child<QPushButton>(d, "BitBtn2")->click();
    });
    writeFile(f.path("PROJECTS/rpdodef.xml"), "<rpdodef>" + pdoRow("0x181", "2") + "</rpdodef>");
    open(f, [](QDialog* d) {
        auto* sga = child<Grid>(d, "sga");
        // The next load starts at the top: position 0, with row 0 first in view.
        QCOMPARE(sga->verticalScrollBar()->value(), 0);
        QCOMPARE(sga->rowAt(0), 0);
    });
}

// Rows beyond a page are not loaded: the message says OK drops them, and OK
// asks first.
void TFpdoTest::okAsksBeforeItDropsRowsTheLoadLeftOut() {
    GuiFixture f;
    QByteArray xml = "<rpdodef>";
    // QByteArray::number writes decimal, so the cobids run from 385 to 395. That is eleven rows
    // for sga, one more than its ten rows.
    for (int i = 0; i < 11; ++i) xml += pdoRow(QByteArray::number(0x181 + i).constData(), "2");
    xml += "</rpdodef>";
    writeFile(f.path("PROJECTS/rpdodef.xml"), xml);
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        // Answering Yes lets OK drop the row that did not fit and save the rest.
        answerNextBox(seen, "Yes");
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    QCoreApplication::processEvents();  // the answer is given, or finds no box
    QCOMPARE(f.messages.texts.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(f.messages.texts[0]).contains("OK will drop it"));
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains("1 row of rpdodef.xml"), qPrintable(seen[0].text));
    // Only the ten loaded rows are written.
    QCOMPARE(readFile(f.path("PROJECTS/rpdodef.xml")).count("<row "), 10);
}

// A cobid that does not convert cannot be ordered: OK writes nothing, says
// where and why, and the dialog stays open with what was typed.
void TFpdoTest::anOkThatCannotSaveSaysWhyAndKeepsTheDialogOpen() {
    GuiFixture f;
    const QByteArray xml = "<rpdodef>" + pdoRow("0x181", "2") + "</rpdodef>";
    writeFile(f.path("PROJECTS/rpdodef.xml"), xml);
    bool stayed = false;
    QString typed;
    open(f, [&](QDialog* d) {
        auto* sga = child<Grid>(d, "sga");
        // "0x18g" has a non-hex digit, so the cobid cannot be converted for ordering.
        sga->model()->setData(sga->model()->index(1, 1), "0x18g");
        child<QPushButton>(d, "BitBtn1")->click();
        stayed = d->isVisible();
        typed = cell(sga, 1, 1);
    });
    QVERIFY(stayed);
    QCOMPARE(typed, QString("0x18g"));
    // The document stays byte for byte as it was written.
    QCOMPARE(readFile(f.path("PROJECTS/rpdodef.xml")), xml);
    // The error names the document, the column, the row and the grid, and it is the only message.
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{
                 "rpdodef.xml, cobid: row 1 of sga: '0x18g' is not a valid integer value"});
    QCOMPARE(f.messages.kinds, std::vector<fenwarp::MessageKind>{fenwarp::MessageKind::Error});
}

int main(int argc, char** argv) {
    return runGuiTest<TFpdoTest>(argc, argv);
}

#include "tfpdo_test.moc"
