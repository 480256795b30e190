#include "gui/shell/TFFenwarpFirmWare.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>

#include "core/banks/update_device.h"
#include "core/check/project_checker.h"
#include "core/documents/table/table_catalogue.h"
#include "core/shell/project_check.h"
#include "gui/documents/TFpargen.h"
#include "gui/documents/table_dialog.h"
#include "gui/qt_messages.h"
#include "gui/shell/TFCompare.h"
#include "gui/shell/TFsaveproj.h"
#include "gui/shell/folder_picker.h"
#include "gui/widgets/bordered_panel.h"
#include "gui/widgets/fbutton.h"

TFFenwarpFirmWare::TFFenwarpFirmWare(fenwarp::Session& session, fenwarp::Messages& messages,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      session_(session),
      messages_(messages),
      openExcel_(new OpenExcel(this)),
      folderPicker_(pickFolderUnder) {
    setObjectName("TFFenwarpFirmWare");
    auto* layout = new QVBoxLayout(this);
    // The window has no frame, so no system caption buttons: its caption stands
    // in a bar of its own, which also moves the window. The window's title is
    // the application's, the text of its task-bar entry.
    setWindowTitle(QtMessages::title);
    captionBar_ = new QLabel(this);
    captionBar_->setObjectName("CaptionBar");
    captionBar_->setAlignment(Qt::AlignCenter);
    captionBar_->setStyleSheet(
        "background: #1d3246; color: white; font-weight: bold; padding: 6px;");
    captionBar_->installEventFilter(this);
    layout->addWidget(captionBar_);
    auto* panel = new BorderedPanel("Panel1", this);
    auto* buttons = new QVBoxLayout(panel);
    layout->addWidget(panel);

    auto add = [&](const char* name, const char* caption, bool shown) {
        FButton* button = addButton(name, caption, shown);
        buttons->addWidget(button);
        return button;
    };
    connect(add("New", "New project", true), &QPushButton::clicked, this,
            &TFFenwarpFirmWare::NewaClick);
    connect(add("open", "Open project", true), &QPushButton::clicked, this,
            &TFFenwarpFirmWare::OpenaClick);
    // The editor buttons, each with the table whose dialog it opens (none:
    // the communication dialog).
    struct EditorButton {
        const char* name;
        const char* caption;
        const fenwarp::TableDescription* table;
        bool shown;
    };
    const EditorButton editors[] = {
        {"btn_Prm_Gen", "Set Communication", nullptr, true},
        {"btn_Sdo", "Set SDO Access", &fenwarp::sdo_table(), true},
        {"btn_Pdo", "Set Translate PDO", &fenwarp::pdo_table(), true},
        {"btn_Emcy", "Set Translate EMCY", &fenwarp::emcy_table(), true},
        {"btn_Emcy_Wd", "Define EMCY Word", &fenwarp::emcy_word_table(), true},
        {"btn_Info_Pdo", "Define store PDO", &fenwarp::stored_pdo_table(), true}};
    for (const EditorButton& editor : editors) {
        connect(add(editor.name, editor.caption, editor.shown), &QPushButton::clicked, this,
                [this, table = editor.table] {
                    btn_str_lng1aClick(table != nullptr ? tableDialog(*table) : dialogs_.pargen);
                });
    }
    connect(add("btn_Check", "Check project", true), &QPushButton::clicked, this,
            &TFFenwarpFirmWare::CheckClick);
    connect(add("CreateBin", "Update Device", true), &QPushButton::clicked, this,
            &TFFenwarpFirmWare::CreateBinaClick);
    connect(add("btn_History", "History", true), &QPushButton::clicked, this,
            &TFFenwarpFirmWare::HistoryClick);
    connect(add("btn_Compare", "Compare with image", true), &QPushButton::clicked, this,
            &TFFenwarpFirmWare::CompareClick);
    connect(add("CreateSx", "Generate Firmware", false), &QPushButton::clicked, this,
            [this] { showDialog(dialogs_.firmware); });
    connect(add("about", "About", true), &QPushButton::clicked, this,
            [this] { showDialog(dialogs_.about); });
    connect(add("LbButton1", "X", true), &QPushButton::clicked, this, &QWidget::close);

    labelstate_ = new QLabel("---", this);
    labelstate_->setObjectName("Labelstate");
    labelstate_->setAlignment(Qt::AlignCenter);
    layout->addWidget(labelstate_);

    // F1 opens the help, which no button of the window offers.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { showDialog(dialogs_.help); });

    refreshProject();
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

FButton* TFFenwarpFirmWare::addButton(const char* name, const char* caption, bool shown) {
    auto* button = new FButton(name, caption, this);
    button->setVisible(shown);
    // Return presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    return button;
}

void TFFenwarpFirmWare::refreshProject() {
    captionBar_->setText(qstr(session_.workspace.caption()));
    openExcel_->setInitialDir(fromPath(session_.context().project_dir));
}

void TFFenwarpFirmWare::showDialog(QDialog* dialog) {
    if (dialog != nullptr) dialog->exec();
}

void TFFenwarpFirmWare::btn_str_lng1aClick(QDialog* dialog) {
    if (!session_.workspace.project_valid()) {
        messages_.show("Project not valid");
        return;
    }
    showDialog(dialog);
}

void TFFenwarpFirmWare::NewaClick() {
    if (dialogs_.newProject == nullptr) return;
    dialogs_.newProject->setMode(TFsaveproj::Mode::NewProject);
    session_.new_project.destination = session_.context().projects_dir;
    // On OK the dialog has made the new project current; otherwise the
    // project stays and only the caption loses its name.
    if (dialogs_.newProject->exec() != QDialog::Accepted) session_.workspace.show_bare_prefix();
    refreshProject();
}

void TFFenwarpFirmWare::OpenaClick() {
    const QString preselect = fromPath(session_.workspace.prepare_open());
    const QString root = fromPath(session_.context().projects_dir);
    std::optional<QString> chosen =
        folderPicker_(this, "Select directory of project", root, preselect);
    session_.workspace.open_project(chosen ? std::optional<std::filesystem::path>(toPath(*chosen))
                                           : std::nullopt);
    refreshProject();
}

namespace {

// The busy cursor stays while the compile blocks the window, however it ends.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The status label says the update stopped, however the compile ends, unless
// it went through to the firmware dialog: "--" after a failure would read as
// success.
class UpdateState {
  public:
    explicit UpdateState(QLabel* label) : label_(label) { label_->setText("Wait.."); }
    ~UpdateState() { label_->setText(done_ ? "--" : "Update stopped"); }
    UpdateState(const UpdateState&) = delete;
    UpdateState& operator=(const UpdateState&) = delete;
    void done() { done_ = true; }

  private:
    QLabel* label_;
    bool done_ = false;
};

}  // namespace

// The firmware dialog opens only when every bank file and the listing hold
// this compile: an old bank must never be patched into the image. Before the
// compile the check's findings are shown, and the update goes on only by the
// user's answer; what the user mends meanwhile is checked again.
void TFFenwarpFirmWare::CreateBinaClick() {
    const std::filesystem::path& project = session_.context().project_dir;
    // Only the banks of this click may go into the image.
    session_.firmware.compiled.reset();
    if (!fenwarp::require_project(project, messages_)) return;
    if (fenwarp::ProjectContext::board_variant == 2) {
        UpdateState state(labelstate_);
        QCoreApplication::processEvents();
        fenwarp::CheckAnswer answer = fenwarp::CheckAnswer::NotAsked;
        fenwarp::UpdateDeviceResult result;
        for (;;) {
            {
                BusyCursor busy;
                result = fenwarp::update_device(project, session_.banks, messages_, answer);
            }
            if (!result.stopped_by_check) break;
            if (!askAboutFindings(result)) return;
            answer = session_.findings.update_answer();
        }
        if (!result.every_file_written()) return;
        session_.firmware.compiled = fenwarp::VerifiedBanks{session_.banks, *result.set};
        state.done();
    }
    showDialog(dialogs_.firmware);
}

// The findings alone: nothing is compiled or written.
void TFFenwarpFirmWare::CheckClick() {
    const std::filesystem::path& project = session_.context().project_dir;
    if (dialogs_.check == nullptr || !fenwarp::require_project(project, messages_)) return;
    {
        BusyCursor busy;
        session_.findings.show(project, fenwarp::check_project(project),
                               fenwarp::FindingsList::Use::Review);
    }
    showDialog(dialogs_.check);
}

void TFFenwarpFirmWare::HistoryClick() {
    btn_str_lng1aClick(dialogs_.history);
}

void TFFenwarpFirmWare::CompareClick() {
    if (dialogs_.compare == nullptr ||
        !fenwarp::require_project(session_.context().project_dir, messages_))
        return;
    dialogs_.compare->chooseAndShow();
}

bool TFFenwarpFirmWare::askAboutFindings(const fenwarp::UpdateDeviceResult& result) {
    if (dialogs_.check == nullptr) return false;
    session_.findings.show(session_.context().project_dir, result.check);
    return dialogs_.check->exec() == QDialog::Accepted;
}

QDialog* TFFenwarpFirmWare::tableDialog(const fenwarp::TableDescription& table) const {
    for (TableDialog* dialog : dialogs_.tables) {
        if (&dialog->table() == &table) return dialog;
    }
    return nullptr;
}

std::vector<FindingView*> TFFenwarpFirmWare::findingViews() const {
    std::vector<FindingView*> views(dialogs_.tables.begin(), dialogs_.tables.end());
    if (dialogs_.pargen != nullptr) views.push_back(dialogs_.pargen);
    return views;
}

bool TFFenwarpFirmWare::openFinding(const fenwarp::FindingTarget& target) {
    for (FindingView* view : findingViews()) {
        if (!view->shows(target)) continue;
        QDialog* dialog = view->dialog();
        // Once the dialog is up and has loaded its document.
        QTimer::singleShot(0, dialog, [view, target] { view->locate(target); });
        showDialog(dialog);
        return true;
    }
    return false;
}

void TFFenwarpFirmWare::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

QString TFFenwarpFirmWare::caption() const {
    return captionBar_->text();
}

bool TFFenwarpFirmWare::eventFilter(QObject* watched, QEvent* event) {
    if (watched == captionBar_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFFenwarpFirmWare::closeEvent(QCloseEvent* event) {
    // A project name that cannot be remembered is said, and the program ends
    // all the same: closing the main window always ends it.
    fenwarp::present(session_.workspace.close(), messages_);
    event->accept();
    QCoreApplication::quit();
}
