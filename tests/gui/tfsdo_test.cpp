/*
 * Tests the SDO access dialog, which a click on the main window's btn_Sdo button opens inside a
 * fresh GuiFixture. Each test hands open() an action that receives the shown dialog and drives its
 * two grid pages, sga and sgb, through the tab widget and buttons. Checks run inside the action,
 * and then against the project files, the session's SdoEditor and the messages and boxes the
 * fixture records. Together they cover first-show layout, loading and saving PROJECTS/sdo.xml,
 * cancel and discard, the remembered page, column and bar geometry, CSV and workbook export and
 * import, the fixed row-number column, scroll reset on load, and the question OK asks before
 * dropping rows a page could not hold.
 */
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "core/documents/sdo/sdo_editor.h"
#include "fixtures/workbook_fixtures.h"
#include "gui/documents/TFsdo.h"
#include "gui/fenwarp_application.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/open_excel.h"
#include "gui/widgets/grid.h"
#include "gui_test_support.h"

namespace {

// Built on the first call and kept for the rest of the run, as a function-local static, so every
// test shares one set of workbook files.
const fenwarp::test::TestWorkbooks& workbooks() {
    static const fenwarp::test::TestWorkbooks made;
    return made;
}

// One sdo.xml <row> with the given conf and IndexA written in decimal, since QByteArray::number
// uses base 10. The other attributes are fixed and mnemonico is empty; for example, sdoRow("0",
// 0x2000) carries IndexA="8192", which is the value eachLoadShowsTheFirstRows reads back from
// column 2.
QByteArray sdoRow(const char* conf, int index) {
    return QByteArray("<row conf=\"") + conf + "\" IndexA=\"" + QByteArray::number(index) +
           "\" SubindexA=\"1\" devIDB=\"2\" IndexB=\"0x6000\" SubindexB=\"0\" nbyteB=\"2\" "
           "mnemonico=\"\"/>";
}

}  // namespace

class TFsdoTest : public QObject {
    Q_OBJECT
  private slots:
    void showsBothPagesWithTheirCaptionsAndHeadings();
    void loadsEditsInPlaceAndOkWritesTheDocument();
    void cancelWritesNothingAndTheNextShowReloads();
    void keepsTheActivePageBetweenShowings();
    void columnsTakeATenthOfTheGridAndTheBarsFollow();
    void exportWritesTheCsvIntoTheProject();
    void importAsksForAWorkbookInTheProjectFolder();
    void rowNumbersStayAndBarsKeepTheirColumnsWhenScrolledOrResized();
    void eachLoadShowsTheFirstRows();
    void okAsksBeforeItDropsRowsTheLoadLeftOut();

  private:
    // The action is registered before the click because the click is what shows the dialog; the
    // action then works on the open dialog.
    void open(GuiFixture& f, std::function<void(QDialog*)> action) {
        whenModal(std::move(action));
        child<QPushButton>(f.windows->main.get(), "btn_Sdo")->click();
    }
};

// A first show with no sdo.xml: both grids hold 1500 rows of 9 columns, column 0 numbers the rows
// from 0 and cannot be edited, and the other columns can.
void TFsdoTest::showsBothPagesWithTheirCaptionsAndHeadings() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Set SDO Access"));
        auto* notebook = child<QTabWidget>(d, "PageControl1");
        QCOMPARE(notebook->count(), 2);
        QCOMPARE(notebook->tabText(0), QString("SDO from CAN 0 request to CAN 1"));
        QCOMPARE(notebook->tabText(1), QString("SDO from CAN 1 request to CAN 0"));
        // On a first show the second page, "CAN 1 request to CAN 0", is the current one.
        QCOMPARE(notebook->currentIndex(), 1);
        const QStringList headings = {"N°",    "RW",       "Index", "SubIndex", "devID",
                                      "Index", "SubIndex", "nbyte", "mnemonico"};
        for (const char* name : {"sga", "sgb"}) {
            auto* grid = child<Grid>(d, name);
            QCOMPARE(grid->model()->rowCount(), 1500);
            QCOMPARE(grid->model()->columnCount(), 9);
            for (int c = 0; c < 9; ++c) {
                QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
            }
            QCOMPARE(cell(grid, 0, 0), QString("0"));
            QCOMPARE(cell(grid, 1499, 0), QString("1499"));
            QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));
            QVERIFY(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
        }
        // Each caption bar is matched by object name to the text of its first QLabel child.
        const char* bars[][2] = {{"Panel1", "Define virtual index SDO in CAN 0"},
                                 {"Panel2", "Input index address SDO in CAN 1"},
                                 {"Panel3", "Define virtual index SDO in CAN 1"},
                                 {"Panel4", "Input index address SDO in CAN 0"}};
        for (const auto& bar : bars) {
            QCOMPARE(child<QWidget>(d, bar[0])->findChild<QLabel*>()->text(), QString(bar[1]));
        }
    });
    // A missing sdo.xml produces no message for this dialog.
    QVERIFY(f.messages.texts.empty());
}

void TFsdoTest::loadsEditsInPlaceAndOkWritesTheDocument() {
    GuiFixture f;
    const QString doc = f.path("PROJECTS/sdo.xml");
    // The conf 17 row loads onto sgb row 0 and the conf 48 row onto sga row 0, as the three checks
    // below show.
    writeFile(doc,
              "<sdo><row conf=\"17\" IndexA=\"0x3000\" SubindexA=\"1\" devIDB=\"2\" "
              "IndexB=\"0x6000\" SubindexB=\"0\" nbyteB=\"2\"/>"
              "<row conf=\"48\" IndexA=\"0x2000\" SubindexA=\"1\" devIDB=\"2\" IndexB=\"0x6000\" "
              "SubindexB=\"0\" nbyteB=\"2\" mnemonico=\"m\"/></sdo>");
    open(f, [](QDialog* d) {
        auto* sga = child<Grid>(d, "sga");
        auto* sgb = child<Grid>(d, "sgb");
        QCOMPARE(cell(sga, 0, 1), QString("1"));
        QCOMPARE(cell(sga, 0, 8), QString("m"));
        QCOMPARE(cell(sgb, 0, 2), QString("0x3000"));
        // sga lives on page 0, which must be current for the keyboard to reach it.
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        // A key starts editing the cell; Return writes it.
        sga->setFocus();
        sga->setCurrentIndex(sga->model()->index(1, 1));
        QTest::keyClicks(sga, "0");
        QWidget* editor = sga->indexWidget(sga->currentIndex());
        QVERIFY(editor != nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the delegate commits on a queued call
        QCOMPARE(cell(sga, 1, 1), QString("0"));
        // A cell still being edited is taken by OK.
        sga->setCurrentIndex(sga->model()->index(1, 2));
        // The first key opens the editor, and the rest goes into that editor, so "0x1000" is still
        // uncommitted when OK is clicked.
        QTest::keyClicks(sga, "0");
        QTest::keyClicks(sga->indexWidget(sga->currentIndex()), "x1000");
        child<QPushButton>(d, "BitBtn1")->click();
        // OK closes the dialog once it has taken the pending edit.
        QVERIFY(!d->isVisible());
    });
    QVERIFY(f.messages.texts.empty());
    const QByteArray saved = readFile(doc);
    // The row typed into sga row 1 (RW 0, Index 0x1000) comes first with conf 0, the loaded sga
    // row follows with conf 16, and the sgb row is last with an empty mnemonico written out and a
    // CR LF after </sdo>.
    QVERIFY2(saved.startsWith("<sdo><row conf=\"0\" IndexA=\"0x1000\""), saved.constData());
    QVERIFY(saved.contains("<row conf=\"16\" IndexA=\"0x2000\""));
    QVERIFY(saved.endsWith(
        "<row conf=\"17\" IndexA=\"0x3000\" SubindexA=\"1\" devIDB=\"2\" "
        "IndexB=\"0x6000\" SubindexB=\"0\" nbyteB=\"2\" mnemonico=\"\"/></sdo>\r\n"));
}

void TFsdoTest::cancelWritesNothingAndTheNextShowReloads() {
    GuiFixture f;
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        auto* sga = child<Grid>(d, "sga");
        // An edit made through the model is enough to make Cancel ask.
        sga->model()->setData(sga->model()->index(0, 1), "1");
        // Answering "Discard changes" lets Cancel close without writing anything.
        answerNextBox(seen, "Discard changes");
        child<QPushButton>(d, "BitBtn2")->click();
        QVERIFY(!d->isVisible());
    });
    // Exactly one question is asked: the discard box.
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY(!QFile::exists(f.path("PROJECTS/sdo.xml")));
    // Discarded: the editor holds nothing of it either.
    QCOMPARE(f.session->table<fenwarp::SdoEditor>().sga.cell(1, 1), std::string());
    // The next show loads from the empty editor again, so the cell edited before the discard is
    // blank.
    open(f, [](QDialog* d) { QCOMPARE(cell(child<Grid>(d, "sga"), 0, 1), QString()); });
}

// The page chosen on one show is current again on the next show.
void TFsdoTest::keepsTheActivePageBetweenShowings() {
    GuiFixture f;
    open(f, [](QDialog* d) { child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0); });
    open(f, [](QDialog* d) { QCOMPARE(child<QTabWidget>(d, "PageControl1")->currentIndex(), 0); });
}

// After a 1000×600 resize, each of the 9 columns is grid width / 10, using integer division. For
// example, a grid 950 wide gives columns of 95 and a left bar of 380.
void TFsdoTest::columnsTakeATenthOfTheGridAndTheBarsFollow() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        d->resize(1000, 600);
        QCoreApplication::processEvents();
        auto* notebook = child<QTabWidget>(d, "PageControl1");
        // Each page is made current and events are processed before measuring, so its grid has its
        // laid-out width.
        for (int page = 1; page >= 0; --page) {
            notebook->setCurrentIndex(page);
            QCoreApplication::processEvents();
            auto* grid = child<Grid>(d, page == 0 ? "sga" : "sgb");
            const int column = grid->width() / 10;
            QVERIFY(column > 0);
            for (int c = 0; c < 9; ++c) QCOMPARE(grid->columnWidth(c), column);
            // The left bar spans exactly four columns.
            QCOMPARE(child<QWidget>(d, page == 0 ? "Panel1" : "Panel3")->width(), 4 * column);
        }
        // Columns stay user-resizable, even though they start at equal widths.
        QCOMPARE(child<Grid>(d, "sga")->horizontalHeader()->sectionResizeMode(1),
                 QHeaderView::Interactive);
    });
}

void TFsdoTest::exportWritesTheCsvIntoTheProject() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        auto* sgb = child<Grid>(d, "sgb");
        // RW "1" and a mnemonico holding a comma on sgb row 0.
        sgb->model()->setData(sgb->model()->index(0, 1), "1");
        sgb->model()->setData(sgb->model()->index(0, 8), "a,b");
        child<QPushButton>(d, "Button1")->click();
        // Export leaves the dialog open.
        QVERIFY(d->isVisible());
    });
    const QList<QByteArray> lines = readFile(f.path("PROJECTS/sdo.csv")).split('\n');
    QCOMPARE(lines.size(), 3003);  // the last CR LF leaves an empty piece
    QCOMPARE(lines[1501], QByteArray("1,Index,Subindex,devID,Index,Subindex,nbyte,mnemonico,\r"));
    // sgb row 0 is written as conf 17, and the mnemonico containing a comma is quoted.
    QCOMPARE(lines[1502], QByteArray("17,,,,,,,\"a,b\",\r"));
    QVERIFY(f.messages.texts.empty());
}

void TFsdoTest::importAsksForAWorkbookInTheProjectFolder() {
    GuiFixture f;
    OpenExcel& openExcel = f.windows->main->openExcel();
    QString offeredDir;
    std::optional<QString> answer;
    std::vector<SeenBox> seen;  // a table with records is replaced when the user says so
    // The file chooser is replaced: it records the folder it was offered and returns answer, and
    // an empty optional stands for a cancelled choice.
    openExcel.setChooser([&](QWidget*, const QString& dir) {
        offeredDir = dir;
        return answer;
    });
    open(f, [&](QDialog* d) {
        auto* sga = child<Grid>(d, "sga");
        auto* sgb = child<Grid>(d, "sgb");
        sga->model()->setData(sga->model()->index(5, 2), "typed");
        // answer is still empty here, so the import is cancelled.
        child<QPushButton>(d, "BitBtn4")->click();  // cancelled: nothing changes
        QCOMPARE(cell(sga, 5, 2), QString("typed"));
        answer = QString::fromStdString((workbooks() / "sdo_both.xls").string());
        child<QPushButton>(d, "BitBtn4")->click();
        // A successful import clears what was typed and fills both pages from the workbook,
        // including text cells such as "a,b".
        QCOMPARE(cell(sga, 5, 2), QString());
        QCOMPARE(cell(sga, 0, 2), QString("0x2000"));
        QCOMPARE(cell(sgb, 0, 3), QString("1.5"));
        QCOMPARE(cell(sgb, 1, 8), QString("a,b"));
        // A workbook that gives no record leaves the pages as they were.
        answer = QString::fromStdString((workbooks() / "sdo_suffix.xls").string());
        // The pages now hold records, so the import asks, and "Replace" is queued before the
        // click.
        answerNextBox(seen, "Replace");
        child<QPushButton>(d, "BitBtn4")->click();
        QCOMPARE(cell(sga, 0, 2), QString("0x2000"));
        // The second export choice writes a workbook the import reads back.
        QCOMPARE(child<QPushButton>(d, "ButtonXlsx")->text().remove('&'), QString("Export xlsx"));
        sga->model()->setData(sga->model()->index(0, 8), "typed, then exported");
        // Writes PROJECTS/sdo.xlsx, which is imported again below to check the round trip.
        child<QPushButton>(d, "ButtonXlsx")->click();
        sga->model()->setData(sga->model()->index(0, 8), "changed");
        answer = f.path("PROJECTS/sdo.xlsx");
        answerNextBox(seen, "Replace");
        child<QPushButton>(d, "BitBtn4")->click();
        // The value from the export time returns, and "changed" is gone.
        QCOMPARE(cell(sga, 0, 8), QString("typed, then exported"));
        QCOMPARE(cell(sgb, 0, 3), QString("1.5"));
    });
    // The chooser was offered the project's PROJECTS folder.
    QCOMPARE(QDir(offeredDir), QDir(f.path("PROJECTS")));
    // .xls is the first filter, and .xlsx and .ods are offered as well.
    QVERIFY(QString(OpenExcel::filter).startsWith("File EXCEL (*.xls);;"));
    for (const char* pattern : {"*.xlsx", "*.ods"})
        QVERIFY(QString(OpenExcel::filter).contains(pattern));
    QVERIFY(f.messages.texts.empty());
}

// Where a widget's left and right edges stand in the page's coordinates.
std::pair<int, int> edges(QWidget* widget, QWidget* page) {
    const int left = widget->mapTo(page, QPoint(0, 0)).x();
    return {left, left + widget->width()};
}

// A QTableView named FixedColumns sits over column 0 to keep the row numbers in view. Panel1 and
// Panel2 split the width at the start of column 4, and this must hold after column resizes and
// scrolling.
void TFsdoTest::rowNumbersStayAndBarsKeepTheirColumnsWhenScrolledOrResized() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        d->resize(1000, 600);
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        QCoreApplication::processEvents();
        auto* grid = child<Grid>(d, "sga");
        QWidget* page = grid->parentWidget();
        auto* header = grid->horizontalHeader();
        auto* fixed = child<QTableView>(grid, "FixedColumns");
        // where a column of the grid stands in the page's coordinates
        auto columnLeft = [&](int c) {
            // sectionViewportPosition is relative to the viewport and goes negative once the
            // column has scrolled off to the left.
            return grid->viewport()->mapTo(page, QPoint(header->sectionViewportPosition(c), 0)).x();
        };
        auto check = [&](const char* when) {
            QCoreApplication::processEvents();
            // column 0 stands at the grid's left, showing the row numbers
            const int viewLeft = grid->viewport()->mapTo(page, QPoint(0, 0)).x();
            QVERIFY2(fixed->isVisible(), when);
            QCOMPARE(edges(fixed, page), std::make_pair(viewLeft, viewLeft + grid->columnWidth(0)));
            QCOMPARE(fixed->model()->headerData(0, Qt::Horizontal).toString(), QString("N°"));
            for (int c = 1; c < 9; ++c) QVERIFY2(fixed->isColumnHidden(c), when);
            // The overlay scrolls vertically in step with the grid.
            QCOMPARE(fixed->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
            // the left bar from the grid's left to the end of column 3, the
            // right one from there on, never over the row numbers
            const auto left = edges(child<QWidget>(d, "Panel1"), page);
            const auto right = edges(child<QWidget>(d, "Panel2"), page);
            const int fixedRight = viewLeft + grid->columnWidth(0);
            QCOMPARE(left.first, viewLeft);
            // The left bar ends where column 4 begins, but never left of the row-number overlay.
            // Scrolled to the end, column 4 can lie left of the overlay, and the max then picks
            // fixedRight.
            QCOMPARE(left.second, std::max(fixedRight, columnLeft(4)));
            QCOMPARE(right.first, left.second);
            // The right bar ends at the viewport's right edge, not at the last column.
            QCOMPARE(right.second, viewLeft + grid->viewport()->width());
        };
        check("at first");
        grid->setColumnWidth(2, 300);
        // Widening column 2 to 300 moves column 4 right, and column 0 at 60 widens the overlay.
        grid->setColumnWidth(0, 60);
        check("after resizing columns");
        grid->horizontalScrollBar()->setValue(150);
        grid->verticalScrollBar()->setValue(40);
        check("scrolled a little");
        // The row at the overlay's top-left shows its own number, so the numbers follow the
        // vertical scroll.
        QCOMPARE(fixed->model()->index(fixed->indexAt(QPoint(5, 5)).row(), 0).data().toString(),
                 QString::number(fixed->indexAt(QPoint(5, 5)).row()));
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        check("scrolled to the end");
    });
}

// A load shows the first rows and columns of both grids, whatever was scrolled
// to before.
void TFsdoTest::eachLoadShowsTheFirstRows() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        auto* sga = child<Grid>(d, "sga");
        sga->setFocus();
        sga->setCurrentIndex(sga->model()->index(0, 1));
        // Ctrl+End jumps to the last row, so the top visible row lies past 1000.
        QTest::keyClick(sga, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(sga->rowAt(0) > 1000);
        // A 3000-wide column gives the grid a horizontal scroll range to move to.
        sga->setColumnWidth(2, 3000);
        QCoreApplication::processEvents();  // the scroll range follows on a queued layout
        sga->horizontalScrollBar()->setValue(sga->horizontalScrollBar()->maximum());
        QVERIFY(sga->horizontalScrollBar()->value() > 0);
        auto* sgb = child<Grid>(d, "sgb");
        sgb->verticalScrollBar()->setValue(sgb->verticalScrollBar()->maximum());
        QVERIFY(sgb->verticalScrollBar()->value() > 0);
        // Closes the dialog; nothing was edited.
        child<QPushButton>(d, "BitBtn2")->click();
    });
    // The reload needs a document; its one row puts IndexA 8192 on sga row 0.
    writeFile(f.path("PROJECTS/sdo.xml"), "<sdo>" + sdoRow("0", 0x2000) + "</sdo>");
    open(f, [](QDialog* d) {
        for (const char* name : {"sga", "sgb"}) {
            auto* grid = child<Grid>(d, name);
            QCOMPARE(grid->verticalScrollBar()->value(), 0);
            QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        }
        auto* sga = child<Grid>(d, "sga");
        QCOMPARE(sga->rowAt(0), 0);
        // The cell two pixels inside column 2 of the top row shows the loaded index, which proves
        // row 0 and column 2 are in view.
        QCOMPARE(sga->indexAt(QPoint(sga->columnViewportX(2) + 2, 2)).data().toString(),
                 QString("8192"));
    });
}

// Rows beyond a page are not loaded: the message says OK drops them, and OK
// asks first. "No" writes nothing and leaves the dialog open.
void TFsdoTest::okAsksBeforeItDropsRowsTheLoadLeftOut() {
    // Fills one page past its 1500 rows with 1502 conf-0 rows and adds a conf-1 row, so the load
    // leaves exactly 2 rows out.
    GuiFixture f;
    const QString doc = f.path("PROJECTS/sdo.xml");
    QByteArray xml = "<sdo>";
    for (int i = 0; i < 1502; ++i) xml += sdoRow("0", 0x2000 + i);
    xml += sdoRow("1", 0x3000) + "</sdo>";
    writeFile(doc, xml);
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        // The loss is reported once, at load time, before any button is pressed.
        QCOMPARE(f.messages.texts.size(), std::size_t{1});
        const QString message = QString::fromStdString(f.messages.texts[0]);
        QVERIFY2(message.contains("2 rows") && message.contains("OK will drop them"),
                 qPrintable(message));
        answerNextBox(seen, "No");
        child<QPushButton>(d, "BitBtn1")->click();
        // Answering "No" keeps the dialog open, and the file stays byte-for-byte as it was
        // written.
        QVERIFY(d->isVisible());
        QCOMPARE(readFile(doc), xml);
        answerNextBox(seen, "Yes");
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(seen.size(), std::size_t{2});
    for (const SeenBox& box : seen) {
        QCOMPARE(box.title, QString("Firmware Fenwarp"));
        QVERIFY2(box.text.contains("2 rows of sdo.xml"), qPrintable(box.text));
        // Both questions have as parent the table window registered for sdo_table, not the dialog.
        QCOMPARE(box.parent, static_cast<QWidget*>(f.windows->table(fenwarp::sdo_table())));
    }
    const QByteArray saved = readFile(doc);
    // The saved document holds 1500 conf-0 rows plus the conf-1 row, which is 1501. The last kept
    // row is 0x2000 + 1499, and the rows from 0x2000 + 1500 on are gone.
    QCOMPARE(saved.count("<row "), 1501);
    QVERIFY(saved.contains(sdoRow("0", 0x2000 + 1499)));
    QVERIFY(!saved.contains(sdoRow("0", 0x2000 + 1500)));

    // Shown again on the saved document, nothing is left out and OK asks nothing.
    f.messages.clear();
    // The saved document fits its pages, so OK should close without asking.
    seen.clear();
    open(f, [&](QDialog* d) {
        answerNextBox(seen, "No");
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    QCoreApplication::processEvents();  // the answer finds no box
    QVERIFY(f.messages.texts.empty());
    QCOMPARE(seen.size(), std::size_t{1});
    // The unused "No" is recorded with the title "no box", which shows that OK asked nothing.
    QCOMPARE(seen[0].title, QString("no box"));
}

int main(int argc, char** argv) {
    return runGuiTest<TFsdoTest>(argc, argv);
}

#include "tfsdo_test.moc"
