/*
 * Checks the help dialog opened by F1 from the main window and by exec on the help window: the
 * help file is read from help2.dat in the program folder each time the dialog shows. RTF is shown
 * formatted, other text is shown as it stands, and a missing file leaves the viewer empty and
 * records one message.
 */
#include <QFile>
#include <QTextEdit>
#include <QtTest>

#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/TFHelp.h"
#include "gui_test_support.h"

namespace {

// Writes the help file with Truncate, so each call replaces the whole previous content.
void writeHelp(const GuiFixture& f, const QByteArray& bytes) {
    QFile file(f.path("help2.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

class HelpDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void f1OpensTheHelpFormattedAndItReloadsAtEachShowing();
    void aMissingFileShowsTheMessageOverAnEmptyViewer();
};

void HelpDialogTest::f1OpensTheHelpFormattedAndItReloadsAtEachShowing() {
    GuiFixture f;
    writeHelp(f, R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Press {\b Update Device}\par})");
    // The main window must be exposed before the key is sent, or F1 has no window to reach.
    f.windows->main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.windows->main.get()));
    QString shown, html;
    // Scheduled before the key press: F1 opens the help as a modal dialog, and the action runs
    // inside that dialog's own event loop.
    whenModal([&](QDialog* d) {
        QCOMPARE(d->objectName(), QString("TFHelp"));
        QCOMPARE(d->windowTitle(), QString("Help"));
        auto* viewer = d->findChild<QTextEdit*>("RichEdit1");
        QVERIFY(viewer->isReadOnly());
        shown = viewer->toPlainText();
        html = viewer->toHtml();
    });
    QTest::keyClick(f.windows->main.get(), Qt::Key_F1);
    QCOMPARE(shown, QString("Press Update Device"));
    // Qt may report bold as weight 700 or 600, so either counts; the HTML is printed on failure.
    QVERIFY2(html.contains("font-weight:700") || html.contains("font-weight:600"),
             qPrintable(html));

    // Text without an RTF header, written after the first showing: it appears unchanged, so each
    // showing rereads the file.
    writeHelp(f, "Plain {\\b help}");
    whenModal([&](QDialog* d) { shown = d->findChild<QTextEdit*>("RichEdit1")->toPlainText(); });
    f.windows->help->exec();
    QCOMPARE(shown, QString("Plain {\\b help}"));
    QVERIFY(f.messages.texts.empty());
}

void HelpDialogTest::aMissingFileShowsTheMessageOverAnEmptyViewer() {
    GuiFixture f;
    writeHelp(f, "first");
    // The first showing reads the file; it is then removed, and the second showing must clear the
    // earlier text.
    whenModal([](QDialog*) {});
    f.windows->help->exec();
    QFile::remove(f.path("help2.dat"));
    QString shown = "not read";
    whenModal([&](QDialog* d) { shown = d->findChild<QTextEdit*>("RichEdit1")->toPlainText(); });
    f.windows->help->exec();
    QCOMPARE(shown, QString());
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{"Impossible to read file Help: " +
                                      f.path("help2.dat").toStdString() + ": no such file"});
}

int main(int argc, char** argv) {
    return runGuiTest<HelpDialogTest>(argc, argv);
}

#include "help_dialog_test.moc"
