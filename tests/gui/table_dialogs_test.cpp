// Every table dialog over its catalogue entry: what it shows of the entry,
// what a broken document makes it say, and an exported workbook that imports
// back into the same document.
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <optional>

#include "core/documents/document_messages.h"
#include "core/documents/project/project_documents.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "gui/documents/table_dialog.h"
#include "gui/qt_messages.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/open_excel.h"
#include "gui_test_support.h"

namespace {

using fenwarp::TableDescription;

// A record with every field "1" but the direction field, which holds
// `direction`; `without` leaves that field's attribute out.
QByteArray row(const TableDescription& table, const char* direction,
               std::optional<std::size_t> without = std::nullopt) {
    QByteArray text = "<row";
    for (std::size_t f = 0; f < table.field_count(); ++f) {
        if (f == without) continue;
        text += " " + QByteArray(table.attributes[f].c_str()) + "=\"" +
                (f == table.direction_field ? direction : "1") + "\"";
    }
    return text + "/>";
}

QByteArray document(const TableDescription& table, const QByteArray& rows) {
    return "<" + QByteArray(table.base_name) + ">" + rows + "</" + table.base_name + ">";
}

// The stored PDO dialog reads three documents and names the one at fault;
// the others say "File XML".
const char* notFoundHeadline(const TableDescription& table) {
    return &table == &fenwarp::stored_pdo_table() ? fenwarp::StoredPdoEditor::sdopdo_not_found
                                                  : fenwarp::document_messages::not_found;
}

const char* readErrorHeadline(const TableDescription& table) {
    return &table == &fenwarp::stored_pdo_table() ? fenwarp::StoredPdoEditor::sdopdo_read_error
                                                  : fenwarp::document_messages::read_error;
}

// Shows the dialog and closes it once it has loaded its document.
void showAndClose(QDialog* dialog) {
    whenModal([](QDialog*) {});
    dialog->exec();
}

}  // namespace

class TableDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void eachDialogShowsItsEntry();
    void aBrokenDocumentIsNamedAsEveryReaderNamesIt();
    void anExportedWorkbookImportsBackIntoTheSameDocument();
    void anExportThatCannotBeWrittenSaysWhy();
};

void TableDialogsTest::eachDialogShowsItsEntry() {
    GuiFixture f;
    QCOMPARE(f.windows->tables.size(), fenwarp::table_catalogue().size());
    for (std::size_t i = 0; i < fenwarp::table_catalogue().size(); ++i) {
        const TableDescription& table = *fenwarp::table_catalogue()[i];
        TableDialog* dialog = f.windows->tables[i];
        QCOMPARE(&dialog->table(), &table);
        QCOMPARE(dialog, f.windows->table(table));
        QCOMPARE(dialog->objectName(), QString(table.dialog));
        QCOMPARE(dialog->windowTitle(), QString(table.dialog_caption));
        auto* notebook = child<QTabWidget>(dialog, "PageControl1");
        QCOMPARE(notebook->count(), 2);
        for (int page = 0; page < 2; ++page) {
            QCOMPARE(notebook->tabText(page), QString(table.page_captions.at(page)));
            QWidget* view = child<QWidget>(dialog, table.page_views.at(page));
            QVERIFY2(notebook->widget(page)->isAncestorOf(view), table.page_views.at(page));
        }
        const char* buttons[][2] = {{"Button1", "Export"},
                                    {"ButtonXlsx", "Export xlsx"},
                                    {"BitBtn4", "Import"},
                                    {"BitBtn1", "OK"},
                                    {"BitBtn2", "Cancel"}};
        for (const auto& b : buttons) {
            QCOMPARE(child<QPushButton>(dialog, b[0])->text().remove('&'), QString(b[1]));
        }
    }
}

// A missing attribute, a direction that does not convert, a file that does
// not parse and a file that is not there: the dialog names the document,
// record, field and reason as every reader of the project does, after the
// message it has always shown.
void TableDialogsTest::aBrokenDocumentIsNamedAsEveryReaderNamesIt() {
    GuiFixture f;
    for (const TableDescription* t : fenwarp::table_catalogue()) {
        const TableDescription& table = *t;
        const QString path = f.path("PROJECTS/") + table.document;
        const std::string name = table.document;
        const std::string direction = table.attributes[table.direction_field];
        const std::size_t lacking = table.direction_field == 0 ? 1 : 0;
        struct Case {
            const char* name;
            QByteArray content;  // nothing written when empty
            std::optional<fenwarp::Problem> problem;
        };
        const Case cases[] = {
            {"missing attribute", document(table, row(table, "1", lacking)),
             fenwarp::reading::missing_attribute(name, 1, table.attributes[lacking])},
            {"direction not a number", document(table, row(table, "1") + row(table, "x")),
             fenwarp::reading::not_a_number(name, 2, direction, "x")},
            {"unparsable", document(table, row(table, "1")).chopped(3), std::nullopt},
            {"missing", {}, fenwarp::reading::missing_document(name)},
        };
        for (const Case& c : cases) {
            const QByteArray what = QByteArray(table.base_name) + ": " + c.name;
            // The stored PDO dialog reads these as well: empty tables say nothing.
            for (const char* other : {"sdo", "rpdodef"}) {
                if (other != std::string(table.base_name)) {
                    writeFile(f.path("PROJECTS/") + other + ".xml", QByteArray("<") + other + "/>");
                }
            }
            QFile::remove(path);
            if (!c.content.isEmpty()) writeFile(path, c.content);
            // The unparsable file as the project's one reader names it, at the
            // line and column where the parser stopped.
            std::optional<fenwarp::Problem> problem = c.problem;
            if (!problem) {
                problem = fenwarp::read_document(toPath(path), name, &table).problem;
                QVERIFY2(problem && problem->place.line > 0, what.constData());
            }
            const bool missing = c.content.isEmpty();
            std::vector<std::string> expected;
            // sdo.xml alone loads silently when it is not there.
            if (!missing || &table != &fenwarp::sdo_table()) {
                expected.push_back(
                    shown(*problem, missing ? notFoundHeadline(table) : readErrorHeadline(table)));
            }
            f.messages.clear();
            showAndClose(f.windows->table(table));
            const std::string said = f.messages.texts.empty() ? "nothing" : f.messages.texts[0];
            QVERIFY2(f.messages.texts == expected, (what + ": " + said.c_str()).constData());
        }
    }
}

// Export xlsx, then Import of that workbook and OK: the document is written
// back as it was, each table through its own dialog.
void TableDialogsTest::anExportedWorkbookImportsBackIntoTheSameDocument() {
    GuiFixture f;
    const QDir fixtures(FENWARP_TEST_SOURCE_DIR "/fixtures/workbooks/project");
    for (const QString& name : fixtures.entryList(QDir::Files)) {
        QVERIFY(QFile::copy(fixtures.filePath(name), f.path("PROJECTS/" + name)));
    }
    QString workbook;
    std::vector<SeenBox> seen;
    f.windows->main->openExcel().setChooser(
        [&](QWidget*, const QString&) { return std::optional<QString>(workbook); });
    for (const TableDescription* table : fenwarp::table_catalogue()) {
        const QString path = f.path("PROJECTS/") + table->document;
        const QByteArray before = readFile(path);
        workbook = f.path("PROJECTS/") + table->base_name + ".xlsx";
        bool closed = false;
        whenModal([&](QDialog* d) {
            child<QPushButton>(d, "ButtonXlsx")->click();
            writeFile(path, document(*table, {}));  // the import alone brings the records back
            answerNextBox(seen, "Replace");
            child<QPushButton>(d, "BitBtn4")->click();
            child<QPushButton>(d, "BitBtn1")->click();
            closed = !d->isVisible();
        });
        f.windows->table(*table)->exec();
        QVERIFY2(closed, table->base_name);
        QCOMPARE(readFile(path), before);
        QVERIFY2(QFile::exists(workbook), table->base_name);
    }
    QVERIFY(f.messages.texts.empty());
}

// A CSV or workbook file that cannot be written: the export says so, naming
// the file, and the dialog stays open.
void TableDialogsTest::anExportThatCannotBeWrittenSaysWhy() {
    GuiFixture f;
    for (const TableDescription* table : fenwarp::table_catalogue()) {
        writeFile(f.path("PROJECTS/") + table->document, document(*table, {}));
    }
    for (const TableDescription* table : fenwarp::table_catalogue()) {
        for (const char* button : {"Button1", "ButtonXlsx"}) {
            const QString file = f.path("PROJECTS/") + table->base_name +
                                 (button == QString("Button1") ? ".csv" : ".xlsx");
            QVERIFY(QDir().mkpath(file));  // a folder in its place
            f.messages.clear();
            bool open = false;
            whenModal([&](QDialog* d) {
                child<QPushButton>(d, button)->click();
                open = d->isVisible();
            });
            f.windows->table(*table)->exec();
            QVERIFY2(open, table->base_name);
            QVERIFY2(f.messages.texts.size() == 1,
                     f.messages.texts.empty() ? "nothing" : f.messages.texts.back().c_str());
            QVERIFY2(
                QString::fromStdString(f.messages.texts[0]).contains(QFileInfo(file).fileName()),
                f.messages.texts[0].c_str());
            QCOMPARE(f.messages.kinds[0], fenwarp::MessageKind::Error);
            QVERIFY(QDir(file).removeRecursively());
        }
    }
}

int main(int argc, char** argv) {
    return runGuiTest<TableDialogsTest>(argc, argv);
}

#include "table_dialogs_test.moc"
