/*
 * Dialog over the session's findings list: a read-only table with one selectable row per finding,
 * a summary, and Update and Cancel buttons that accept and reject the dialog. fill() rebuilds the
 * captions, the buttons and the rows from session_.findings on every showing. A double click, or
 * an Enter caught by the event filter on the table, reaches LFindingsActivate. That method hands
 * the finding to the opener and, when a dialog was shown, rechecks the project and refills the
 * table.
 */
#include "gui/check/TFcheck.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/qt_messages.h"
#include "gui/widgets/fbutton.h"

TFcheck::TFcheck(fenwarp::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("TFcheck");
    // Replaced by the findings' own caption in fill(), before the dialog is first seen.
    setWindowTitle(fenwarp::FindingsList::update_title);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName("Summary");
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    list_ = new QTableWidget(this);
    list_->setObjectName("LFindings");
    list_->setColumnCount(static_cast<int>(fenwarp::FindingsList::headings.size()));
    QStringList headings;
    for (const char* heading : fenwarp::FindingsList::headings) headings << heading;
    list_->setHorizontalHeaderLabels(headings);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    // A double click or Enter on a finding opens its record; the list keeps
    // Enter from also pressing the dialog's default button.
    connect(list_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { LFindingsActivate(index.row()); });
    list_->installEventFilter(this);
    layout->addWidget(list_, 1);
    auto* hint =
        new QLabel("Double-click a finding, or press Enter on it, to open its record.", this);
    hint->setObjectName("Hint");
    layout->addWidget(hint);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    update_ = new FButton("Update", "Update", this);
    cancel_ = new FButton("Cancel", "Cancel", this);
    // Enter never updates by accident: Cancel is the default.
    update_->setAutoDefault(false);
    cancel_->setDefault(true);
    connect(update_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(update_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    resize(900, 420);
}

bool TFcheck::eventFilter(QObject* watched, QEvent* event) {
    // Enter is taken only when the table has a current row; otherwise the key goes on as usual.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list_->currentIndex().isValid()) {
            LFindingsActivate(list_->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Refilled before every showing, so findings changed since the last showing are the ones listed.
void TFcheck::showEvent(QShowEvent* event) {
    fill();
    QDialog::showEvent(event);
}

void TFcheck::fill() {
    const fenwarp::FindingsList& findings = session_.findings;
    setWindowTitle(findings.caption());
    summary_->setText(qstr(findings.summary()));
    update_->setText(findings.update_caption());
    // "Check project" only shows: Cancel closes it.
    update_->setVisible(findings.offers_update());
    cancel_->setText(findings.offers_update() ? "Cancel" : "Close");
    // Setting the row count first drops the rows of an earlier, longer list; each cell then gets a
    // new item that the table owns.
    list_->setRowCount(static_cast<int>(findings.size()));
    for (std::size_t r = 0; r < findings.size(); ++r) {
        const auto cells = findings.row(r);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(qstr(cells[c]));
            item->setToolTip(qstr(cells[c]));
            list_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    list_->resizeColumnsToContents();
    // Set again after the columns are sized to their contents, so the last column still takes the
    // remaining width.
    list_->horizontalHeader()->setStretchLastSection(true);
    if (findings.size() > 0) list_->selectRow(0);
    list_->setFocus();
}

// After the document's dialog closes, the project is checked again: what the
// user mended there leaves the list.
void TFcheck::LFindingsActivate(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= session_.findings.size() || !opener_) return;
    const fenwarp::FindingTarget target = session_.findings.target(static_cast<std::size_t>(row));
    // When no dialog shows the document, the list is left as it is, without a recheck.
    if (!opener_(target)) return;
    session_.findings.recheck();
    fill();
    // Keeps the place in the list: activating row 4 when the recheck leaves three findings selects
    // row 2, the last.
    list_->selectRow(std::min(row, list_->rowCount() - 1));
}
