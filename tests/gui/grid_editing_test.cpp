// Editing in the SDO and PDO grids as a technician does it: keys, the
// clipboard, the gaps OK asks about, undo.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "core/documents/sdo/sdo_editor.h"
#include "gui/documents/TFsdo.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/widgets/grid.h"
#include "gui_test_support.h"

class GridEditingTest : public QObject {
    Q_OBJECT
  private slots:
    void aPastedSpreadsheetBlockIsSavedAsTyped();
    void aPasteLargerThanThePageAsksFirst();
    void aGapRowIsNotLostWithoutTheQuestion();
    void ctrlTabAndTabFromTheLastCellLeaveTheGrid();
    void rowCommandsAndClearGoThroughTheEditorAndUndo();
    void headingsTellWhatEachColumnHolds();
    void theContextMenuActsOnTheRowClicked();

  private:
    void open(GuiFixture& f, std::function<void(QDialog*)> action) {
        whenModal(std::move(action));
        child<QPushButton>(f.windows->main.get(), "btn_Sdo")->click();
    }
    // The first page's grid with the focus, in the active dialog: the
    // keys reach it as they reach a user's.
    static Grid* firstPage(QDialog* d) {
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        auto* grid = child<Grid>(d, "sga");
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d)) qFatal("the dialog does not become active");
        grid->setFocus();
        return grid;
    }
    static void select(Grid* grid, int row, int column) {
        grid->selectBlock({row, column, row, column});
    }
    static fenwarp::SdoEditor& editor(GuiFixture& f) {
        return f.session->table<fenwarp::SdoEditor>();
    }
};

// A block as LibreOffice Calc puts it on the clipboard: quoted fields,
// "\r\n" line ends, a trailing line end.
void GridEditingTest::aPastedSpreadsheetBlockIsSavedAsTyped() {
    GuiFixture f;
    const QString doc = f.path("PROJECTS/sdo.xml");
    open(f, [&](QDialog* d) {
        Grid* grid = firstPage(d);
        select(grid, 0, 1);
        QGuiApplication::clipboard()->setText(
            "1\t0x2001\t1\t5\t0x6000\t1\t2\t\"speed, \"\"max\"\"\"\r\n"
            "0\t0x2000\t0\t5\t0x6001\t0\t4\tcount\r\n");
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(grid, 1, 2), QString("0x2000"));
        QCOMPARE(cell(grid, 0, 8), QString("speed, \"max\""));
        const auto pasted = grid->selectedBlock();  // the pasted cells are selected
        QVERIFY(pasted && pasted->top == 0 && pasted->bottom == 1 && pasted->right == 8);
        // Copying the block back gives the same cells.
        grid->selectBlock({0, 1, 1, 8});
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("1\t0x2001\t1\t5\t0x6000\t1\t2\t\"speed, \"\"max\"\"\"\n"
                         "0\t0x2000\t0\t5\t0x6001\t0\t4\tcount\n"));
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(readFile(doc),
             QByteArray("<sdo><row conf=\"0\" IndexA=\"0x2000\" SubindexA=\"0\" devIDB=\"5\" "
                        "IndexB=\"0x6001\" SubindexB=\"0\" nbyteB=\"4\" mnemonico=\"count\"/>"
                        "<row conf=\"16\" IndexA=\"0x2001\" SubindexA=\"1\" devIDB=\"5\" "
                        "IndexB=\"0x6000\" SubindexB=\"1\" nbyteB=\"2\" "
                        "mnemonico=\"speed, &quot;max&quot;\"/></sdo>\r\n"));
}

void GridEditingTest::aPasteLargerThanThePageAsksFirst() {
    GuiFixture f;
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        Grid* grid = firstPage(d);
        select(grid, 1498, 1);
        QGuiApplication::clipboard()->setText("1\t0x1\n1\t0x2\n1\t0x3\n");
        answerNextBox(seen, "Do not paste");
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(grid, 1498, 2), QString());
        firstPage(d);  // the focus back from the box
        answerNextBox(seen, "Paste what fits");
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(grid, 1499, 2), QString("0x2"));
    });
    QCOMPARE(seen.size(), std::size_t{2});
    QVERIFY2(seen[0].text.contains("the last 1 row runs past"), qPrintable(seen[0].text));
}

void GridEditingTest::aGapRowIsNotLostWithoutTheQuestion() {
    GuiFixture f;
    const QString doc = f.path("PROJECTS/sdo.xml");
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        Grid* grid = firstPage(d);
        auto* model = grid->model();
        model->setData(model->index(0, 1), "1");
        model->setData(model->index(0, 2), "0x2000");
        model->setData(model->index(3, 1), "0");  // rows 1 and 2 stay empty
        model->setData(model->index(3, 2), "0x2003");
        answerNextBox(seen, "Go back");
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(d->isVisible());
        QVERIFY(!QFile::exists(doc));
        answerNextBox(seen, "Close the gaps and save");
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(seen.size(), std::size_t{2});
    QVERIFY2(seen[0].text.contains("row N° 3 follows a row with an empty RW cell"),
             qPrintable(seen[0].text));
    const QByteArray xml = readFile(doc);
    QVERIFY(xml.contains("IndexA=\"0x2000\""));
    QVERIFY(xml.contains("IndexA=\"0x2003\""));
}

void GridEditingTest::ctrlTabAndTabFromTheLastCellLeaveTheGrid() {
    GuiFixture f;
    open(f, [&](QDialog* d) {
        Grid* grid = firstPage(d);
        select(grid, 5, 3);
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != nullptr);
        QVERIFY(QApplication::focusWidget() != grid &&
                !grid->isAncestorOf(QApplication::focusWidget()));
        QVERIFY2(qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr,
                 QApplication::focusWidget()->metaObject()->className());
        // Ctrl+Shift+Tab from the grid goes the other way, out of it too.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != grid &&
                !grid->isAncestorOf(QApplication::focusWidget()));
        // Tab moves from cell to cell, and from the last one out of the grid.
        grid->setFocus();
        select(grid, 0, 1);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QCOMPARE(grid->currentIndex().column(), 2);
        select(grid, 1499, 8);
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
    });
}

// Typed cells, cleared ones and row commands are undo steps of the editor;
// the grid shows the undone state.
void GridEditingTest::rowCommandsAndClearGoThroughTheEditorAndUndo() {
    GuiFixture f;
    open(f, [&](QDialog* d) {
        Grid* grid = firstPage(d);
        auto* model = grid->model();
        model->setData(model->index(0, 2), "0x2000");
        model->setData(model->index(1, 2), "0x2001");
        QVERIFY(editor(f).can_undo());
        QCOMPARE(editor(f).undo_label(), std::string("Edit cell"));
        // Insert above row 1, then move row 2 (0x2001) back up.
        select(grid, 1, 2);
        QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(cell(grid, 2, 2), QString("0x2001"));
        QCOMPARE(cell(grid, 1, 2), QString());
        select(grid, 2, 2);
        QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(cell(grid, 1, 2), QString("0x2001"));
        QCOMPARE(grid->currentIndex().row(), 1);   // the selection follows the row
        QCOMPARE(cell(grid, 1, 0), QString("1"));  // the numbers stay
        // Delete clears the selected cells; Ctrl+Minus deletes the row.
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(cell(grid, 1, 2), QString());
        select(grid, 0, 2);
        QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(cell(grid, 0, 2), QString());
        // Undo through the editor, then the dialog shows it where it was.
        static_cast<QAbstractItemView*>(grid)->scrollTo(model->index(800, 2));
        const int scrolled = grid->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        for (int step = 0; step < 2; ++step) QVERIFY(editor(f).undo());
        qobject_cast<GridTableDialog*>(d)->refreshEditor();
        QCOMPARE(cell(grid, 1, 2), QString("0x2001"));
        QCOMPARE(cell(grid, 0, 2), QString("0x2000"));
        QCOMPARE(grid->verticalScrollBar()->value(), scrolled);
    });
}

// A right click on a row the selection does not hold selects that row, the
// one the menu's commands then act on.
void GridEditingTest::theContextMenuActsOnTheRowClicked() {
    GuiFixture f;
    open(f, [&](QDialog* d) {
        Grid* grid = firstPage(d);
        select(grid, 0, 2);
        for (const int row : {1, 4}) {
            const QPoint at = grid->visualRect(grid->model()->index(row, 2)).center();
            QTimer::singleShot(0, [] {
                if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
            });
            QContextMenuEvent click(QContextMenuEvent::Mouse, at,
                                    grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(grid->viewport(), &click);
            QCOMPARE(grid->currentIndex().row(), row);
        }
    });
}

void GridEditingTest::headingsTellWhatEachColumnHolds() {
    GuiFixture f;
    open(f, [&](QDialog* d) {
        auto* model = child<Grid>(d, "sgb")->model();
        QVERIFY(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith("RW"));
        QVERIFY(
            model->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString().contains("1..127"));
    });
}

int main(int argc, char** argv) {
    return runGuiTest<GridEditingTest>(argc, argv);
}

#include "grid_editing_test.moc"
