/*
 * Drives the main window's New project flow through its real dialogs and checks the files and
 * state that flow leaves behind. Each test makes a fresh GuiFixture and registers a whenModal
 * handler before the click that opens a dialog, because the dialog's exec blocks until that
 * handler has closed it. OK in the name dialog creates the project folder and makes it the current
 * project. A refused name followed by Cancel leaves PROJECTS as the project. The last test edits
 * and cancels in the SDO dialog, then makes a new project, in two rounds.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "gui/qt_messages.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/TFsaveproj.h"
#include "gui_test_support.h"

namespace {

// Fills Edit1 with the name and clicks bitbtn1, the name dialog's OK. The name field must have the
// focus whenever the dialog is the active window; when the platform leaves it inactive, focus
// cannot be checked and the helper goes on. A failing QVERIFY here returns from this helper only.
void typeAndOk(QDialog* d, const QString& name) {
    auto* edit = d->findChild<QLineEdit*>("Edit1");
    QVERIFY(edit->hasFocus() || !d->isActiveWindow());
    edit->setText(name);
    d->findChild<QPushButton*>("bitbtn1")->click();
}

}  // namespace

class NewProjectTest : public QObject {
    Q_OBJECT
  private slots:
    void okCreatesSeedsAndNamesTheProject();
    void aRefusedOkKeepsTheDialogOpenAndCancelKeepsTheProject();
    void aCancelledRowNeverReachesANewProject();
};

void NewProjectTest::okCreatesSeedsAndNamesTheProject() {
    GuiFixture f;
    QString caption;
    whenModal([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("New project"));
        QVERIFY(d->findChild<QWidget*>("Label1")->isVisible());
        QCOMPARE(d->findChild<QLineEdit*>("Edit1")->text(), QString());
        typeAndOk(d, "Plant1");
        QVERIFY(!d->isVisible());
    });
    f.windows->main->findChild<QPushButton*>("New")->click();
    // The project name follows the colon in the caption; when no project is made, as in the next
    // test, nothing follows it. The Excel opener then starts in the new project's folder.
    QCOMPARE(f.windows->main->caption(), QString("Velmora Fenwarp KR40583 Tandrel :Plant1"));
    QCOMPARE(f.windows->main->openExcel().initialDir(), f.path("PROJECTS/Plant1"));
    const QDir project(f.path("PROJECTS/Plant1"));
    QVERIFY(project.exists("bin"));
    QVERIFY(project.exists("pargen.xml"));
    QVERIFY(project.exists("sdo.xml"));
    QVERIFY(f.messages.texts.empty());
}

void NewProjectTest::aRefusedOkKeepsTheDialogOpenAndCancelKeepsTheProject() {
    GuiFixture f;
    whenModal([&](QDialog* d) {
        // A name with a parent-folder step is refused: the message is shown and the dialog stays
        // up, so only Cancel (bitbtn2) closes it.
        typeAndOk(d, "../x");
        QVERIFY(d->isVisible());
        d->findChild<QPushButton*>("bitbtn2")->click();
        QVERIFY(!d->isVisible());
    });
    f.windows->main->findChild<QPushButton*>("New")->click();
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{"Name project not valid: ../x: not one folder name"});
    QCOMPARE(f.windows->main->caption(), QString("Velmora Fenwarp KR40583 Tandrel :"));
    QCOMPARE(QString::fromStdString(f.session->context().project_dir.string()), f.path("PROJECTS"));
    // PROJECTS/../x would land in the program folder as x, so that folder must not exist.
    QVERIFY(!QDir(f.programDir.path()).exists("x"));
}

// A row typed in the SDO dialog and cancelled: a new project gets it neither
// from a clean slate nor when it copies the tables of the current project,
// which copies the saved sdo.xml as it stands.
void NewProjectTest::aCancelledRowNeverReachesANewProject() {
    GuiFixture f;
    const QByteArray saved =
        "<sdo><row conf=\"0\" IndexA=\"4660\" SubindexA=\"1\" devIDB=\"2\" IndexB=\"0x6000\" "
        "SubindexB=\"0\" nbyteB=\"2\" mnemonico=\"saved\"/></sdo>";
    writeFile(f.path("PROJECTS/sdo.xml"), saved);
    // Round one ticks CheckBoxCopy and names the project Copied; round two leaves it clear and
    // names it Clean. Both rounds start from the same saved sdo.xml.
    for (const bool copy : {true, false}) {
        const QString name = copy ? "Copied" : "Clean";
        std::vector<SeenBox> seen;
        whenModal([&](QDialog* d) {
            auto* grid = d->findChild<QAbstractItemView*>("sga");
            // Types into the row after the single saved record, in columns 1 and 2; the cancel
            // that follows must throw this row away.
            grid->model()->setData(grid->model()->index(1, 1), "1");
            grid->model()->setData(grid->model()->index(1, 2), "0x7777");
            answerNextBox(seen, "Discard changes");  // asked when the typing is a change
            d->findChild<QPushButton*>("BitBtn2")->click();
            QVERIFY(!d->isVisible());
        });
        f.windows->main->findChild<QPushButton*>("btn_Sdo")->click();
        whenModal([&](QDialog* d) {
            auto* box = d->findChild<QCheckBox*>("CheckBoxCopy");
            QVERIFY(box->isVisible());
            QVERIFY(box->isEnabled());
            QVERIFY(!box->isChecked());  // each new project asks again
            box->setChecked(copy);
            typeAndOk(d, name);
        });
        f.windows->main->findChild<QPushButton*>("New")->click();
        const QByteArray sdo = readFile(f.path("PROJECTS/" + name + "/sdo.xml"));
        QVERIFY2(!sdo.contains("7777"), sdo.constData());
        // Copying takes the saved file byte for byte, which shows the cancelled 0x7777 never
        // reached it; a clean project starts from an empty sdo element ending in CRLF.
        QCOMPARE(sdo, copy ? saved : QByteArray("<sdo/>\r\n"));
        // The next round starts from the first project again.
        f.session->workspace.open_project(toPath(f.path("PROJECTS")));
    }
}

int main(int argc, char** argv) {
    return runGuiTest<NewProjectTest>(argc, argv);
}

#include "new_project_test.moc"
