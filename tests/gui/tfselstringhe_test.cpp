/*
 * Tests the string picker dialog held by the fixture's windows. PickerFixture finds its grid and
 * label and writes a strings document whose path it stores in the session. Each show reloads the
 * grid from that path, so the tests change the file between hide and show and check the grid, the
 * session's selected index and the reported messages.
 */
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "gui/qt_messages.h"
#include "gui/xml/TFSELstringhe.h"
#include "gui_test_support.h"

namespace {

struct PickerFixture : GuiFixture {
    TFSELstringhe* dialog = windows->selString;
    // sg holds a heading row, then one row per string index.
    QTableWidget* sg = dialog->findChild<QTableWidget*>("sg");
    QLabel* label = dialog->findChild<QLabel*>("Label1");

    // Hiding and showing again makes the dialog reload from strings_path.
    void showAgain() {
        dialog->hide();
        dialog->show();
    }
    QString cell(int row, int column) const {
        QTableWidgetItem* item = sg->item(row, column);
        return item == nullptr ? QString() : item->text();
    }
    // out is closed when it leaves scope at the end of this function, so the content is on disk
    // before the next show reads it.
    void writeStrings(const QByteArray& content) {
        const QString file = path("strings.xml");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write strings");
        out.write(content);
        session->strings.strings_path = toPath(file);
    }
};

}  // namespace

class TFSELstringheTest : public QObject {
    Q_OBJECT
  private slots:
    void withoutADocumentShowsTheNumberedGrid();
    void fillsTheRowsAndRemembersTheSelection();
    void columnsFollowTheWidth();
};

// With no strings file, the show reports the missing file and still draws 1001 rows: a heading row
// plus indexes 0 to 999, with row 1 current.
void TFSELstringheTest::withoutADocumentShowsTheNumberedGrid() {
    PickerFixture f;
    QCOMPARE(f.dialog->windowTitle(), QString("Select String"));
    QCOMPARE(f.label->text(), QString("Sel str:"));
    f.dialog->show();
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{"File strings XML not found: no such file"});
    QCOMPARE(f.sg->rowCount(), 1001);
    QCOMPARE(f.sg->columnCount(), 2);
    QCOMPARE(f.cell(0, 0), QString("Index"));
    QCOMPARE(f.cell(0, 1), QString("String"));
    QCOMPARE(f.cell(1, 0), QString("0"));
    QCOMPARE(f.cell(1000, 0), QString("999"));
    QCOMPARE(f.cell(1, 1), QString());
    QCOMPARE(f.sg->currentRow(), 1);
    f.dialog->hide();
}

void TFSELstringheTest::fillsTheRowsAndRemembersTheSelection() {
    PickerFixture f;
    // Every child element of the root fills the next row, whatever its tag, so <t> still lands at
    // row 3.
    f.writeStrings("<strings><s>first</s><s>second</s><t>third</t></strings>");
    f.dialog->show();
    QVERIFY(f.messages.texts.empty());
    QCOMPARE(f.cell(1, 1), QString("first"));
    QCOMPARE(f.cell(3, 1), QString("third"));
    QCOMPARE(f.cell(4, 1), QString());

    // Grid row r selects string index r - 1, and the label shows that index.
    f.sg->setCurrentCell(2, 1);
    QCOMPARE(f.session->strings.selected_index, 1);
    QCOMPARE(f.label->text(), QString("Sel str: 1"));
    f.sg->setCurrentCell(6, 1);
    f.showAgain();
    // The current row survives a hide and show.
    QCOMPARE(f.sg->currentRow(), 6);
    QCOMPARE(f.session->strings.selected_index, 5);

    // A shorter document leaves the rows it does not reach as they were.
    f.writeStrings("<strings><s>only</s></strings>");
    f.showAgain();
    QCOMPARE(f.cell(1, 1), QString("only"));
    QCOMPARE(f.cell(2, 1), QString("second"));
    // An unclosed <s> makes the document fail to parse: an error naming the file is reported, and
    // the rows loaded before are kept.
    f.writeStrings("<strings><s>broken</strings>");
    f.showAgain();
    QCOMPARE(f.messages.texts.size(), size_t(1));
    QVERIFY2(
        QString::fromStdString(f.messages.texts[0])
            .startsWith("Error in reading file XML: " + fromPath(f.session->strings.strings_path)),
        f.messages.texts[0].c_str());
    QCOMPARE(f.cell(1, 1), QString("only"));
    f.dialog->hide();
}

void TFSELstringheTest::columnsFollowTheWidth() {
    PickerFixture f;
    f.dialog->show();
    f.dialog->resize(500, 400);
    // Column 0 stays at 40 and column 1 takes the grid width less 70.
    QCOMPARE(f.sg->columnWidth(0), 40);
    QCOMPARE(f.sg->columnWidth(1), f.sg->width() - 70);
    f.dialog->hide();
}

int main(int argc, char** argv) {
    return runGuiTest<TFSELstringheTest>(argc, argv);
}

#include "tfselstringhe_test.moc"
